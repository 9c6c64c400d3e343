// What headless chromium's software WebGL can draw at all at 1280 x 720: a clear a frame,
// many small draws with and without state changes between them, and full-screen quads
// with a fragment shader of the game's weight. Prints frames a second and the script's
// own time a frame for each; a measurement, nothing is asserted.
//   NODE_PATH=build-web/npm/node_modules node platform/web/test/ceiling.cjs [SECONDS] [CASES]
// CASES: a regular expression that picks cases by name.
"use strict";
const path = require("node:path");
const { launch, chromiumArgs, cpuMs, threadMs } = require("./chromium.cjs");

const seconds = Number(process.argv[2] || 5);
const only = new RegExp(process.argv[3] || ".");
const cases = [
  ["empty page (a clear a frame)", "mode=clear"],
  ["100 draws, no state changes", "mode=draws&n=100"],
  ["100 draws, program + texture + blend changed between them", "mode=draws&n=100&state=1"],
  ["400 draws, no state changes", "mode=draws&n=400"],
  ["400 draws, program + texture + blend changed between them", "mode=draws&n=400&state=1"],
  ["full-screen quad, the game's fragment weight", "mode=screen&layers=1"],
  ["full-screen quad x3 (overdraw 3)", "mode=screen&layers=3"],
];
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

(async () => {
  const browser = await launch();
  console.log("chromium flags: " + chromiumArgs().join(" "));
  const url = "file://" + path.join(__dirname, "ceiling.html");
  for (const [name, query] of cases.filter(([n]) => only.test(n))) {
    const page = await browser.newPage();
    await page.setViewport({ width: 1280, height: 720 });
    await page.goto(url + "?" + query, { waitUntil: "load" });
    await sleep(1000);
    const a = await page.evaluate(() => window.ceiling());
    const t0 = Date.now(), c0 = cpuMs(browser), g0 = threadMs(browser, "gpu-process");
    await sleep(seconds * 1000);
    const b = await page.evaluate(() => window.ceiling()), cpu = cpuMs(browser) - c0, g1 = threadMs(browser, "gpu-process");
    const s = (Date.now() - t0) / 1000, frames = b.frames - a.frames;
    console.log(`${name}: ${(frames / s).toFixed(1)} fps, ${(1000 * s / frames).toFixed(1)} ms a frame, ` +
                `script ${((b.js_ms - a.js_ms) / frames).toFixed(2)} ms a frame, the browser's CPU ${(cpu / frames).toFixed(1)} ms a frame (${b.width}x${b.height}, ${b.renderer})`);
    console.log("  the GPU process by thread, ms a frame: " + Object.keys(g1).map((k) => [k, (g1[k] - (g0[k] || 0)) / frames])
      .filter(([, v]) => v >= 0.1).sort((x, y) => y[1] - x[1]).map(([k, v]) => `${k} ${v.toFixed(1)}`).join(", "));
    await page.close();
  }
  await browser.close();
})().catch((e) => { console.error(e); process.exit(1); });
