// Debian's chromium, headless, as the browser tests and the measurements start it:
// software WebGL through SwiftShader (there is no GPU here), sound held until a gesture
// as a phone's browser holds it. VELMORA_WEB_CHROMIUM_ARGS adds flags (space separated)
// for a trial.
"use strict";
const puppeteer = require("puppeteer-core");

const baseArgs = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
                  "--autoplay-policy=user-gesture-required"];

function chromiumArgs() {
  const args = [...baseArgs, ...(process.env.VELMORA_WEB_CHROMIUM_ARGS || "").split(/\s+/).filter(Boolean)];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  return args;
}

function launch() {
  return puppeteer.launch({ executablePath: "/usr/bin/chromium", headless: true, args: chromiumArgs(),
                            protocolTimeout: 180000 });
}

module.exports = { launch, chromiumArgs };
