// What the web game's first menu frame waits for: the page opened RUNS times, each in a
// fresh browser (nothing cached) and, with --fresh-server, a fresh server too (as the
// browser tests start one), then each step's time after the page's start:
// the files in (the script, the wasm compiled as it streams, the packed content), the
// runtime up, the stored settings read back, the first scene loaded, the first frame.
// A measurement: it prints figures and asserts nothing.
//   NODE_PATH=build-web/npm/node_modules node platform/web/test/start.cjs build-web/dist [RUNS] [--fresh-server] [--profile]
// VELMORA_WEB_SERVER names another server script to compare.
"use strict";
const os = require("node:os");
const path = require("node:path");
const { spawn } = require("node:child_process");
const { launch } = require("./chromium.cjs");

const dist = path.resolve(process.argv[2] || "build-web/dist");
const runs = Number(process.argv[3] || 3);
const freshServer = process.argv.includes("--fresh-server");
const profile = process.argv.includes("--profile");  // the page's main thread sampled up to the first frame

function serve() {
  const server = spawn(process.execPath, [process.env.VELMORA_WEB_SERVER || path.join(__dirname, "../serve.mjs"), dist, "0"], { stdio: ["ignore", "pipe", "inherit"] });
  return new Promise((resolve) => server.stdout.on("data", (d) => {
    const m = /http:\/\/\S+/.exec(String(d));
    if (m) resolve({ server, base: m[0] });
  }));
}

(async () => {
  let served = freshServer ? null : await serve();
  for (let run = 0; run < runs; ++run) {
    if (!served) served = await serve();
    const browser = await launch();
    try {
      const page = await browser.newPage();
      await page.setViewport({ width: 1280, height: 720, hasTouch: true, deviceScaleFactor: 1 });
      const cdp = await page.createCDPSession();
      if (profile) {
        await cdp.send("Profiler.enable");
        await cdp.send("Profiler.setSamplingInterval", { interval: 500 });
        await cdp.send("Profiler.start");
      }
      await page.goto(served.base + "index.html?memory-mb=2048", { waitUntil: "load" });
      await page.waitForFunction(() => window.velmoraFirstFrameAt !== undefined, { timeout: 60000 });
      const t = await page.evaluate(() => {
        const out = {};
        for (const r of performance.getEntriesByType("resource")) {
          const name = r.name.split("/").pop().split("?")[0];
          if (!/^index\.(js|wasm|data)$/.test(name)) continue;
          out[name + " asked"] = r.requestStart;
          out[name + " first byte"] = r.responseStart;
          out[name + " in"] = r.responseEnd;
        }
        return { ...out, ...window.velmoraTimes };
      });
      const parts = Object.entries(t).sort((a, b) => a[1] - b[1]).map(([k, v]) => `${k} ${v.toFixed(0)}`);
      console.log(`run ${run + 1} (load ${os.loadavg()[0].toFixed(1)}): ${parts.join(", ")} ms`);
      if (profile) {
        // Self time by function, the first 25.
        const { profile: samples } = await cdp.send("Profiler.stop");
        const byId = new Map(samples.nodes.map((n) => [n.id, n]));
        const self = new Map();
        samples.samples.forEach((id, i) => {
          const f = byId.get(id).callFrame, dt = (samples.timeDeltas[i + 1] || 0) / 1000;
          const name = f.functionName || f.url.split("/").pop() || "(anonymous)";
          self.set(name, (self.get(name) || 0) + dt);
        });
        for (const [k, v] of [...self].sort((x, y) => y[1] - x[1]).slice(0, 25)) console.log(`  ${v.toFixed(0).padStart(6)} ms  ${k}`);
      }
    } finally {
      await browser.close();
      if (freshServer) { served.server.kill(); served = null; }
    }
  }
  if (served) served.server.kill();
})().catch((e) => { console.error(e); process.exit(1); });
