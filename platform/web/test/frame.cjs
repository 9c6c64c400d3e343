// Where the web game's frame goes, driving level 1 (the busiest) at 1280 x 720 in the
// lowest quality, after its intro: frames a second, the main thread's time in the game's
// frame (update, scene and interface draw calls), and the WebGL calls a frame by name.
// A measurement: it prints figures and asserts nothing.
//   NODE_PATH=build-web/npm/node_modules node platform/web/test/frame.cjs build-web/dist [SECONDS] [--profile]
//       [--quality N] [--screenshot FILE.png] [--trace [FILE.json]]
// --profile adds the page's main thread sampled (the DevTools profiler): its time by
// function, the game's wasm and the WebGL calls alike. --quality draws at another
// quality (0 by default); --screenshot keeps the page as it was at the end. --trace
// records the browser's own trace (DevTools tracing) over the first three seconds and
// prints each thread's busy time a frame and what it was busy with (the GPU process's
// main thread: the page's WebGL commands, and the compositor's paint of the frame, which
// waits for the rasteriser); the trace is kept in FILE.json for a trace viewer.
"use strict";
const os = require("node:os");
const { spawn, execFileSync } = require("node:child_process");
const path = require("node:path");
const { launch, chromiumArgs, cpuMs, threadMs } = require("./chromium.cjs");
const { startDriving, sleep } = require("./drive.cjs");

const dist = path.resolve(process.argv[2] || "build-web/dist");
const seconds = Number(process.argv[3] || 8);
const profile = process.argv.includes("--profile");
const option = (name) => { const i = process.argv.indexOf(name); return i > 0 ? process.argv[i + 1] : undefined; };
const quality = Number(option("--quality") || 0);
const screenshot = option("--screenshot");
const trace = process.argv.includes("--trace");
const traceFile = trace && option("--trace") && !option("--trace").startsWith("--") ? option("--trace") : "";

// Each thread's busy time a frame in a DevTools trace (the union of its events' spans)
// and its events by self time, for the busiest threads.
function printTrace(json, frames) {
  const events = json.traceEvents || json;
  const names = new Map(), processes = new Map(), spans = new Map(), open = new Map();
  for (const e of events) {
    const key = `${e.pid}/${e.tid}`;
    if (e.ph === "M" && e.name === "thread_name") names.set(key, e.args.name);
    else if (e.ph === "M" && e.name === "process_name") processes.set(e.pid, e.args.name);
    else if (e.ph === "X" && e.dur !== undefined) (spans.get(key) || spans.set(key, []).get(key)).push([e.ts, e.ts + e.dur, e.name]);
    else if (e.ph === "B") (open.get(key) || open.set(key, []).get(key)).push(e);
    else if (e.ph === "E" && (open.get(key) || []).length) {
      const b = open.get(key).pop();
      (spans.get(key) || spans.set(key, []).get(key)).push([b.ts, e.ts, b.name]);
    }
  }
  const rows = [];
  for (const [key, list] of spans) {
    list.sort((x, y) => x[0] - y[0] || y[1] - x[1]);
    let busy = 0, from = -1, to = -1;
    const self = new Map(), stack = [];
    for (const [s, e, name] of list) {
      if (s > to) { busy += to - from; from = s; to = e; } else to = Math.max(to, e);
      while (stack.length && stack[stack.length - 1][1] <= s) stack.pop();
      self.set(name, (self.get(name) || 0) + (e - s));
      const parent = stack[stack.length - 1];
      if (parent) self.set(parent[2], self.get(parent[2]) - (Math.min(e, parent[1]) - s));
      stack.push([s, e, name]);
    }
    busy += to - from;
    rows.push({ busy, where: `${processes.get(Number(key.split("/")[0])) || "?"} / ${names.get(key) || key}`, self });
  }
  rows.sort((x, y) => y.busy - x.busy);
  console.log(`traced ${frames} frames; each thread's busy time a frame (ms), and what with (self time):`);
  for (const r of rows.slice(0, 6)) {
    console.log(`  ${(r.busy / 1000 / frames).toFixed(2).padStart(6)}  ${r.where}`);
    for (const [name, t] of [...r.self].sort((x, y) => y[1] - x[1]).slice(0, 5))
      if (t / 1000 / frames >= 0.05) console.log(`          ${(t / 1000 / frames).toFixed(2).padStart(6)}  ${name}`);
  }
}

(async () => {
  const server = spawn(process.execPath, [path.join(__dirname, "../serve.mjs"), dist, "0"], { stdio: ["ignore", "pipe", "inherit"] });
  const base = await new Promise((resolve) => server.stdout.on("data", (d) => {
    const m = /http:\/\/\S+/.exec(String(d));
    if (m) resolve(m[0]);
  }));
  const browser = await launch();
  try {
    const page = await browser.newPage();
    const errors = [];
    page.on("pageerror", (e) => errors.push(String(e)));
    page.on("console", (m) => { if (m.type() === "error" || m.type() === "warning") errors.push(m.text()); });
    await page.setViewport({ width: 1280, height: 720, hasTouch: true, deviceScaleFactor: 1 });
    // A trial of other WebGL context attributes: VELMORA_WEB_CONTEXT='{"desynchronized":true}'.
    if (process.env.VELMORA_WEB_CONTEXT) {
      await page.evaluateOnNewDocument((extra) => {
        const getContext = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function (kind, attributes) {
          return getContext.call(this, kind, kind === "webgl2" ? { ...attributes, ...JSON.parse(extra) } : attributes);
        };
      }, process.env.VELMORA_WEB_CONTEXT);
    }
    await page.goto(base + `index.html?scene=Gameplay&level=1&memory-mb=2048&quality=${quality}&no-ads`, { waitUntil: "load" });
    await startDriving(page, 1);
    // Every WebGL call counted by name from here on.
    await page.evaluate(() => {
      const gl = Module.ctx;
      window.glCalls = {};
      for (const k in gl) {
        if (typeof gl[k] !== "function") continue;
        const f = gl[k].bind(gl);
        gl[k] = (...a) => { window.glCalls[k] = (window.glCalls[k] || 0) + 1; return f(...a); };
      }
      const info = gl.getExtension("WEBGL_debug_renderer_info");
      window.glAttributes = { ...gl.getContextAttributes(), renderer: info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : "" };
    });
    const take = () => page.evaluate(() => ({ frames: velmoraFrames(), ms: velmoraFrameMs(), calls: { ...window.glCalls },
                                              status: JSON.parse(Module.ccall("velmora_web_status", "string", [], [])) }));
    await sleep(1000);
    const cdp = await page.createCDPSession();
    if (profile) {
      await cdp.send("Profiler.enable");
      await cdp.send("Profiler.setSamplingInterval", { interval: 200 });
      await cdp.send("Profiler.start");
    }
    const types0 = {}, types1 = {};
    const a = await take(), t0 = Date.now(), c0 = cpuMs(browser, types0), g0 = threadMs(browser, "gpu-process");
    let traced = null;
    if (trace) {
      await page.tracing.start({ categories: ["toplevel", "gpu", "viz", "cc", "blink", "v8", "disabled-by-default-gpu.service"] });
      const f0 = await page.evaluate(() => velmoraFrames());
      await sleep(Math.min(3, seconds) * 1000);
      const data = await page.tracing.stop();
      traced = { data, frames: (await page.evaluate(() => velmoraFrames())) - f0 };
      if (traceFile) require("node:fs").writeFileSync(traceFile, data);
    }
    await sleep(Math.max(0, seconds * 1000 - (Date.now() - t0)));
    const b = await take(), s = (Date.now() - t0) / 1000, frames = b.frames - a.frames, cpu = cpuMs(browser, types1) - c0;
    const g1 = threadMs(browser, "gpu-process");
    if (screenshot) await page.screenshot({ path: screenshot });
    const samples = profile ? (await cdp.send("Profiler.stop")).profile : null;
    if (errors.length) console.log(`the page's errors and warnings (${errors.length}):\n  ` + [...new Set(errors)].slice(0, 10).join("\n  "));
    console.log(`chromium flags: ${chromiumArgs().join(" ")}`);
    console.log(`cores chromium may use: ${execFileSync("nproc", { encoding: "utf8" }).trim()}; load ${os.loadavg().map((l) => l.toFixed(1)).join(" ")}`);
    console.log(`WebGL: ${JSON.stringify(await page.evaluate(() => window.glAttributes))}`);
    console.log(`level 1 driving at quality ${quality}, ${b.status.speed.toFixed(1)} km/h: ${(frames / s).toFixed(1)} fps, ${(1000 * s / frames).toFixed(1)} ms a frame, ` +
                `of which the game's frame on the main thread ${((b.ms - a.ms) / frames).toFixed(1)} ms; ` +
                `the browser's CPU ${(cpu / frames).toFixed(0)} ms a frame over all its processes and threads`);
    console.log("  by process, ms a frame: " + Object.keys(types1).sort()
      .map((k) => `${k} ${((types1[k] - (types0[k] || 0)) / frames).toFixed(0)}`).join(", "));
    console.log("  the GPU process by thread, ms a frame: " + Object.keys(g1).map((k) => [k, (g1[k] - (g0[k] || 0)) / frames])
      .filter(([, v]) => v >= 0.5).sort((x, y) => y[1] - x[1]).map(([k, v]) => `${k} ${v.toFixed(1)}`).join(", "));
    const calls = Object.entries(b.calls).map(([k, v]) => [k, (v - (a.calls[k] || 0)) / frames]).filter(([, v]) => v > 0)
      .sort((x, y) => y[1] - x[1]);
    console.log(`WebGL calls a frame: ${calls.reduce((t, [, v]) => t + v, 0).toFixed(0)}`);
    for (const [k, v] of calls) console.log(`  ${k} ${v.toFixed(1)}`);
    if (traced) printTrace(JSON.parse(Buffer.from(traced.data).toString("utf8")), traced.frames);
    if (samples) {
      // Self time by function over the sampled span, a frame's share of it.
      const byId = new Map(samples.nodes.map((n) => [n.id, n]));
      const self = new Map();
      samples.samples.forEach((id, i) => {
        const f = byId.get(id).callFrame, dt = (samples.timeDeltas[i + 1] || 0) / 1000;
        const name = f.functionName || f.url.split("/").pop() || "(anonymous)";
        self.set(name, (self.get(name) || 0) + dt);
      });
      const total = [...self.values()].reduce((x, y) => x + y, 0);
      console.log(`main thread sampled: ${(total / frames).toFixed(1)} ms a frame, by function (self time a frame):`);
      for (const [k, v] of [...self].sort((x, y) => y[1] - x[1]).slice(0, 30))
        console.log(`  ${(v / frames).toFixed(2).padStart(7)} ms  ${k}`);
    }
  } finally {
    await browser.close();
    server.kill();
  }
})().catch((e) => { console.error(e); process.exit(1); });
