// Debian's chromium, headless, as the browser tests and the measurements start it, with
// software WebGL (there is no GPU here) and sound held until a gesture as a phone's
// browser holds it. WebGL goes through ANGLE to Mesa's llvmpipe (OpenGL ES over EGL,
// the rasteriser the window's tests use), with as many rasteriser threads as chromium
// has cores: the same frames drawn twice as fast as through SwiftShader (Vulkan on the
// CPU), chromium's own software WebGL, which is used where Mesa's EGL is missing.
// VELMORA_WEB_CHROMIUM_ARGS adds flags (space separated) for a trial.
"use strict";
const fs = require("node:fs");
const os = require("node:os");
const puppeteer = require("puppeteer-core");

const mesa = ["/usr/lib/x86_64-linux-gnu/libEGL_mesa.so.0", "/usr/lib/aarch64-linux-gnu/libEGL_mesa.so.0"]
  .some((f) => fs.existsSync(f));
const baseArgs = [mesa ? "--use-angle=gl-egl" : "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                  "--ignore-gpu-blocklist", "--autoplay-policy=user-gesture-required"];

function chromiumArgs() {
  const args = [...baseArgs, ...(process.env.VELMORA_WEB_CHROMIUM_ARGS || "").split(/\s+/).filter(Boolean)];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  return args;
}

function launch() {
  const env = { ...process.env };
  // llvmpipe starts a thread for every core of the machine, not of the ones it may use.
  env.LP_NUM_THREADS = env.LP_NUM_THREADS || String(os.availableParallelism());
  return puppeteer.launch({ executablePath: "/usr/bin/chromium", headless: true, args: chromiumArgs(), env,
                            protocolTimeout: 180000 });
}

// The CPU time (ms) the browser's processes have used so far, all their threads: the
// page's, the GPU process's (software WebGL draws there) and the rest; `byType` splits
// it by the process's kind (browser, gpu-process, renderer, utility...).
function cpuMs(browser, byType) {
  const tick = 100;  // USER_HZ on Linux
  const children = new Map();
  for (const d of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(d)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${d}/stat`, "utf8");
      const f = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      children.set(Number(d), { parent: Number(f[1]), ticks: Number(f[11]) + Number(f[12]) });
    } catch (e) { /* gone */ }
  }
  const root = browser.process().pid;
  let ticks = 0;
  for (const [pid, p] of children) {
    for (let q = pid, hops = 0; q && hops < 8; q = (children.get(q) || {}).parent, ++hops) {
      if (q !== root) continue;
      ticks += p.ticks;
      if (byType) {
        let type = "browser";
        try {
          const m = /--type=([a-z-]+)/.exec(fs.readFileSync(`/proc/${pid}/cmdline`, "utf8"));
          if (m) type = m[1];
        } catch (e) { /* gone */ }
        byType[type] = (byType[type] || 0) + p.ticks * 1000 / tick;
      }
      break;
    }
  }
  return ticks * 1000 / tick;
}

// The CPU time (ms) of each thread of the browser's processes of one kind (by the
// thread's name, the same names summed): where the GPU process's time goes, its own
// thread (ANGLE, the driver's set-up), llvmpipe's rasteriser threads, the compositor.
function threadMs(browser, type) {
  const out = {};
  const root = browser.process().pid;
  const parentOf = (pid) => {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, "utf8");
      return Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]);
    } catch (e) { return 0; }
  };
  for (const d of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(d)) continue;
    try {
      if (!fs.readFileSync(`/proc/${d}/cmdline`, "utf8").includes(`--type=${type}`)) continue;
      let q = Number(d);
      for (let hops = 0; q && q !== root && hops < 8; ++hops) q = parentOf(q);
      if (q !== root) continue;  // another browser's
      for (const t of fs.readdirSync(`/proc/${d}/task`)) {
        const stat = fs.readFileSync(`/proc/${d}/task/${t}/stat`, "utf8");
        const name = stat.slice(stat.indexOf("(") + 1, stat.lastIndexOf(")")).replace(/\d+$/, "N");
        const f = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
        out[name] = (out[name] || 0) + (Number(f[11]) + Number(f[12])) * 10;
      }
    } catch (e) { /* gone */ }
  }
  return out;
}

module.exports = { launch, chromiumArgs, cpuMs, threadMs };
