// The web game in Debian's chromium, headless, played as a person on a touch screen
// would: the page loads and draws its menu, taps lead from the profile through the menu
// and the route map into the first level, a thumb on the pedal drives while the other
// steers, a reload finds the stored profile, and the runner in the page prints the same
// trace as the native one. Run by run.sh, which sets the environment.
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const { spawn, execFileSync } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const zlib = require("node:zlib");
const { launch } = require("./chromium.cjs");
const { sleep, probe, status, centre, fingers, tap, pressInTurn, startDriving } = require("./drive.cjs");

const dist = process.env.VELMORA_WEB_DIST;
const nativeSim = process.env.VELMORA_NATIVE_SIM;
const content = process.env.VELMORA_CONTENT;
const nodeSim = process.env.VELMORA_WEB_NODE_SIM;
const figures = {};

let server, base, browser;

before(async () => {
  server = spawn(process.execPath, [process.env.VELMORA_WEB_SERVER, dist, "0"], { stdio: ["ignore", "pipe", "inherit"] });
  base = await new Promise((resolve, reject) => {
    server.stdout.on("data", (d) => {
      const m = /http:\/\/\S+/.exec(String(d));
      if (m) resolve(m[0]);
    });
    server.on("exit", (code) => reject(new Error("the server ended: " + code)));
  });
  browser = await launch();
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.kill();
  const parts = Object.entries(figures).map(([k, v]) => `${k} ${v}`);
  if (parts.length) console.log("web figures: " + parts.join(", "));
});

// A gamepad in the page, as the browser's Gamepad API shows one ("standard" mapping):
// the test moves its sticks and presses its buttons through window.velmoraPad.
function fakeGamepad() {
  const buttons = Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 }));
  const pad = { id: "Test pad (STANDARD GAMEPAD Vendor: 0000 Product: 0000)", index: 0, connected: true,
                mapping: "standard", axes: [0, 0, 0, 0], buttons, get timestamp() { return performance.now(); } };
  window.velmoraPad = pad;
  navigator.getGamepads = () => [pad, null, null, null];
}

async function openGame(page, query = "", scale = 1) {
  const errors = [];
  page.on("pageerror", (e) => errors.push(String(e)));
  page.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });
  await page.setViewport({ width: 1280, height: 720, hasTouch: true, deviceScaleFactor: scale });
  await page.goto(base + "index.html" + query, { waitUntil: "load" });
  await page.waitForFunction(() => window.velmoraFirstFrameAt !== undefined || window.velmoraEndedWith !== undefined,
                             { timeout: 60000 });
  assert.equal(await page.evaluate(() => window.velmoraEndedWith), undefined, "the game ended at start: " + errors.join("\n"));
  return errors;
}

const setting = (page, key) => page.evaluate((k) => Module.ccall("velmora_web_setting", "string", ["string"], [k]), key);

// Decodes an 8-bit RGB or RGBA PNG (what the browser's screenshots are) into pixels.
function decodePng(buf) {
  let pos = 8, width = 0, height = 0, channels = 0;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos), type = buf.toString("ascii", pos + 4, pos + 8);
    const data = buf.subarray(pos + 8, pos + 8 + len);
    if (type === "IHDR") {
      width = data.readUInt32BE(0), height = data.readUInt32BE(4);
      assert.equal(data[8], 8, "8-bit PNG");
      channels = { 2: 3, 6: 4 }[data[9]];
      assert.ok(channels, "RGB or RGBA PNG");
    } else if (type === "IDAT") idat.push(data);
    pos += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels, out = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const f = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? out[y * stride + x - channels] : 0, b = y > 0 ? out[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? out[(y - 1) * stride + x - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const pred = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][f];
      out[y * stride + x] = (line[x] + pred) & 255;
    }
  }
  return { width, height, channels, pixels: out };
}

test("the page loads, draws its menu and a player taps through to the first level and drives it", async () => {
  const page = await browser.newPage();
  // A phone's lowest detail: software WebGL draws few frames a second, and the game's
  // clock runs slow with them (a frame counts at most a tenth of a second), so the waits
  // for game time below allow minutes.
  const errors = await openGame(page, "?memory-mb=2048");
  figures["first frame after load"] = (await page.evaluate(() => window.velmoraFirstFrameAt)).toFixed(0) + " ms";
  figures["start (ms after the page's start)"] = "(" + Object.entries(await page.evaluate(() => window.velmoraTimes))
    .map(([k, v]) => `${k} ${v.toFixed(0)}`).join(", ") + ")";
  const soundBefore = await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : "none");
  // Headless chromium may let sound run before any gesture; a phone's browser holds it
  // until the first tap, as it is here from now on.
  const soundState = () => page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : "none");
  await page.evaluate(() => Module.SDL2.audioContext.suspend());
  assert.equal(await soundState(), "suspended");

  // The menu with the profile panel, drawn: many colours, not one flat fill.
  await page.waitForFunction(() => JSON.parse(Module.ccall("velmora_web_probe", "string", ["string"], ["UI/profilepnl/savebtn"])).live,
                             { timeout: 60000 });
  await sleep(500);
  const shot = decodePng(await page.screenshot({ type: "png" }));
  const counts = new Map();
  for (let y = 0; y < shot.height; y += 8)
    for (let x = 0; x < shot.width; x += 8) {
      const i = (y * shot.width + x) * shot.channels;
      const key = (shot.pixels[i] << 16) | (shot.pixels[i + 1] << 8) | shot.pixels[i + 2];
      counts.set(key, (counts.get(key) || 0) + 1);
    }
  const samples = [...counts.values()].reduce((a, b) => a + b, 0);
  assert.ok(counts.size > 16, `the menu shows ${counts.size} colours`);
  assert.ok(Math.max(...counts.values()) < samples * 0.9, "the menu is more than one flat colour");

  // The driver's name on the phone's keyboard: a tap on the field focuses the page's
  // input (which brings the keyboard up), the keyboard's text reaches the field as it is
  // typed, and Enter puts it away. A second tap elsewhere on the game ends it too.
  const typingFocused = () => page.evaluate(() => document.activeElement && document.activeElement.id === "typing");
  while ((await status(page)).interstitial) {
    await tap(page, 930, 158);
    await sleep(300);
  }
  const field = await probe(page, "UI/profilepnl/namefield");
  assert.ok(field.live && field.h >= 100, "the name field is finger sized: " + JSON.stringify(field));
  await tap(page, centre(field).x, centre(field).y);
  assert.ok(await typingFocused(), "a tap on the name field brings up the keyboard");
  await page.waitForFunction(() => Module.SDL2.audioContext.state === "running", { timeout: 5000 })
    .catch(() => assert.fail("sound runs after the first tap"));
  const cdp = page._velmoraCdp || (page._velmoraCdp = await page.createCDPSession());
  await cdp.send("Input.insertText", { text: "Mira" });  // what a phone's keyboard sends
  await page.waitForFunction(() => JSON.parse(Module.ccall("velmora_web_probe", "string", ["string"],
                                                           ["UI/profilepnl/namefield"])).text === "Mira", { timeout: 10000 });
  await page.keyboard.type(" Okafor");  // and a keyboard with keys
  await page.keyboard.press("Enter");
  assert.ok(!(await typingFocused()), "Enter puts the keyboard away");
  await sleep(300);
  assert.equal((await probe(page, "UI/profilepnl/namefield")).text, "Mira Okafor");
  const second = await probe(page, "UI/profilepnl/namefield1");
  await tap(page, centre(second).x, centre(second).y);
  assert.ok(await typingFocused(), "the conductor's field takes the keyboard");
  await cdp.send("Input.insertText", { text: "Tomas" });
  await tap(page, 60, 60);  // the background
  assert.ok(!(await typingFocused()), "a tap elsewhere puts the keyboard away");
  await sleep(300);
  assert.equal((await probe(page, "UI/profilepnl/namefield1")).text, "Tomas");

  // Tap by tap, as the window's player clicks: each button once it shows, every ad card
  // closed as it comes.
  const plan = [["UI/profilepnl/savebtn"], ["UI/manuepnl/playbtn"], ["UI/modepanel/mode2btn"], ["UI/levelpnl/level1btn"],
                ["fastbtn"], ["panalplayerbtn/enginebtn", "instructionpnllvl1"], ["seatbeltbtn"]];
  const { pressed: next, adsClosed } = await pressInTurn(page, plan, 300000);
  assert.equal(next, plan.length, "stuck before " + (plan[next] || [""])[0]);
  assert.equal(await setting(page, "PlayerName"), "Mira Okafor", "the typed name is the driver's");
  assert.ok(adsClosed >= 2, `ad cards came and were closed (${adsClosed})`);
  figures["sound before the first tap"] = soundBefore;
  assert.equal(await soundState(), "running", "sound still runs");

  await page.waitForFunction(() => JSON.parse(Module.ccall("velmora_web_status", "string", [], [])).driving, { timeout: 240000 });
  // One thumb on the pedal, the other on the right of the steering wheel, at once.
  await fingers(page, [{ x: 1180, y: 600, id: 1 }]);
  await sleep(300);
  await fingers(page, [{ x: 1180, y: 600, id: 1 }, { x: 300, y: 610, id: 2 }]);
  await sleep(500);
  const both = await status(page);
  assert.ok(both.accelerate, "the pedal is held");
  assert.ok(both.wheel > 0.5 || both.right, `steering right at the same time (wheel ${both.wheel})`);
  // Both thumbs lift, and the pedal's lands again alone: the wheel goes back straight.
  // Held at 0.8 of full lock the bus would circle off the road into the houses beside it
  // within seconds.
  await fingers(page, []);
  await fingers(page, [{ x: 1180, y: 600, id: 1 }]);
  await page.waitForFunction(() => JSON.parse(Module.ccall("velmora_web_status", "string", [], [])).wheel === 0,
                             { timeout: 30000 });
  const t0 = both.time;
  await page.waitForFunction((t) => JSON.parse(Module.ccall("velmora_web_status", "string", [], [])).time > t + 8, { timeout: 240000 }, t0);
  const driven = await status(page);
  await fingers(page, []);
  assert.ok(driven.accelerate, "the pedal is still held with one thumb");
  assert.ok(driven.speed > 10, `the pedal drives the bus (${driven.speed} km/h after 8 s)`);

  assert.deepEqual(errors.filter((e) => / fault /.test(e)), []);
  await page.close();
});

test("a gamepad drives the bus (the browser's Gamepad API, faked in the page)", async () => {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(fakeGamepad);
  const errors = await openGame(page, "?scene=Gameplay&level=6&memory-mb=2048&quality=0&no-ads");
  // The engine once the level's instruction panel is up (3 s in), then the seat belt.
  await page.waitForFunction(() => JSON.parse(Module.ccall("velmora_web_status", "string", [], [])).time > 3.5,
                             { timeout: 120000 });
  const plan = [["panalplayerbtn/enginebtn"], ["seatbeltbtn"]];
  let next = 0;
  const deadline = Date.now() + 240000;
  while (next < plan.length && Date.now() < deadline) {
    const b = await probe(page, plan[next][0]);
    if (b.live) {
      await tap(page, centre(b).x, centre(b).y);
      ++next;
      await sleep(400);
    } else {
      await sleep(150);
    }
  }
  assert.equal(next, plan.length, "stuck before " + (plan[next] || [""])[0]);
  await page.waitForFunction(() => JSON.parse(Module.ccall("velmora_web_status", "string", [], [])).driving, { timeout: 240000 });
  // From a standstill: the left stick steers, then the right trigger drives.
  const still = await status(page);
  assert.ok(still.vertical === 0 && still.horizontal === 0, "the gamepad at rest drives nothing");
  await page.evaluate(() => { velmoraPad.axes[0] = 1; });
  await page.waitForFunction(() => JSON.parse(Module.ccall("velmora_web_status", "string", [], [])).horizontal > 0.9,
                             { timeout: 30000 });
  await page.evaluate(() => {
    velmoraPad.axes[0] = 0;
    velmoraPad.buttons[7] = { pressed: true, touched: true, value: 1 };
  });
  await page.waitForFunction(() => JSON.parse(Module.ccall("velmora_web_status", "string", [], [])).vertical > 0.9,
                             { timeout: 30000 });
  const padStart = await status(page);
  await page.waitForFunction((t) => JSON.parse(Module.ccall("velmora_web_status", "string", [], [])).time > t + 5,
                             { timeout: 180000 }, padStart.time);
  const padEnd = await status(page);
  figures["gamepad: speed after 5 s of the trigger"] = `${padStart.speed.toFixed(1)} -> ${padEnd.speed.toFixed(1)} km/h`;
  assert.ok(padEnd.speed > padStart.speed + 3, `the trigger drives the bus (${padStart.speed} -> ${padEnd.speed} km/h)`);
  assert.deepEqual(errors.filter((e) => / fault /.test(e)), []);
  await page.close();
});

test("a reload keeps the stored profile (on a screen of pixel ratio 2)", async () => {
  const page = await browser.newPage();
  await openGame(page, "", 2);
  // The drawing buffer has the screen's pixels, not the page's.
  const size = await page.evaluate(() => [Module.canvas.width, Module.canvas.height, innerWidth, innerHeight]);
  assert.deepEqual(size, [2560, 1440, 1280, 720]);
  await page.waitForFunction(() => JSON.parse(Module.ccall("velmora_web_probe", "string", ["string"], ["UI/profilepnl/savebtn"])).live,
                             { timeout: 60000 });
  const name = await setting(page, "PlayerName");
  assert.notEqual(name, "", "the first test saved a profile in this browser");
  // A second save on top, then a reload within the save interval's reach.
  const b = await probe(page, "UI/profilepnl/savebtn");
  await tap(page, centre(b).x, centre(b).y);
  await sleep(1500);
  await page.reload({ waitUntil: "load" });
  await page.waitForFunction(() => window.velmoraFirstFrameAt !== undefined, { timeout: 60000 });
  assert.equal(await setting(page, "PlayerName"), name);
  const stored = await page.evaluate(() => FS.readFile("/data/settings.json", { encoding: "utf8" }));
  assert.match(stored, /"format": "velmora-settings\/1"/);
  assert.ok(stored.includes(JSON.stringify(name)), "the file in the browser's storage holds the name");
  await page.close();
});

test("the runner in the page and under node prints the native runner's trace", async () => {
  const run = ["--until", "60", "--script"];
  const dataDir = fs.mkdtempSync(path.join(os.tmpdir(), "velmora-web-trace-"));
  const native = execFileSync(nativeSim, ["--content", content, ...run, path.join(content, "scripts/demo.txt"),
                                          "--data-dir", dataDir], { encoding: "utf8" }).split("\n").filter(Boolean);
  assert.ok(native.length > 50, "the native run traced the demo");

  const page = await browser.newPage();
  await page.goto(base + "sim.html?until=60&script=/content/scripts/demo.txt", { waitUntil: "load" });
  await page.waitForFunction(() => window.velmoraExit !== undefined, { timeout: 120000 });
  assert.equal(await page.evaluate(() => window.velmoraExit), 0);
  const inPage = await page.evaluate(() => window.velmoraTrace);
  assert.deepEqual(inPage, native);
  await page.close();

  if (nodeSim) {
    const nodeData = fs.mkdtempSync(path.join(os.tmpdir(), "velmora-web-trace-"));
    const underNode = execFileSync(process.execPath, ["--no-experimental-fetch", nodeSim, "--content", content, ...run,
                                   path.join(content, "scripts/demo.txt"), "--data-dir", nodeData],
                                   { encoding: "utf8" }).split("\n").filter(Boolean);
    assert.deepEqual(underNode, native);
  }
});

// A figure to follow, never asserted: level 1 (the busiest) driven with the pedal held,
// after its intro, at the lowest quality. platform/web/test/frame.cjs breaks it down.
test("frame rate at 1280 x 720 in the lowest quality, driving level 1", async () => {
  const page = await browser.newPage();
  await openGame(page, "?scene=Gameplay&level=1&memory-mb=2048&quality=0&no-ads");
  await startDriving(page, 1);
  await sleep(1000);
  const take = () => page.evaluate(() => [velmoraFrames(), velmoraFrameMs()]);
  const [f0, ms0] = await take(), t0 = Date.now();
  await sleep(6000);
  const [f1, ms1] = await take(), frames = f1 - f0;
  const fps = frames / ((Date.now() - t0) / 1000);
  const speed = (await status(page)).speed;
  const renderer = await page.evaluate(() => {
    const info = Module.ctx.getExtension("WEBGL_debug_renderer_info");
    return info ? Module.ctx.getParameter(info.UNMASKED_RENDERER_WEBGL) : "";
  });
  await fingers(page, []);
  figures["frame rate 1280x720 quality 0, level 1 driving"] =
    `${fps.toFixed(1)} fps (the game's frame ${((ms1 - ms0) / frames).toFixed(0)} ms on the main thread, ` +
    `${speed.toFixed(0)} km/h, ${os.cpus().length} cores, chromium on ${execFileSync("nproc", { encoding: "utf8" }).trim()}, ` +
    `load ${os.loadavg()[0].toFixed(1)}; ${renderer})`;
  assert.ok(frames > 0, "frames are drawn");
  await page.close();
});
