// Playing the web game from the DevTools protocol as a person on a touch screen would:
// fingers down and up, buttons pressed as they show, the game's state read back.
"use strict";

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const probe = (page, what) => page.evaluate((p) => JSON.parse(Module.ccall("velmora_web_probe", "string", ["string"], [p])), what);
const status = (page) => page.evaluate(() => JSON.parse(Module.ccall("velmora_web_status", "string", [], [])));
const centre = (r) => ({ x: r.x + r.w / 2, y: r.y + r.h / 2 });

// Fingers through the DevTools protocol, as the touch screen sends them: each event
// lists the fingers down now, new ones land and known ones move; an empty list lifts them
// all (a finger left out of a list stays down).
async function fingers(page, points) {
  const cdp = page._velmoraCdp || (page._velmoraCdp = await page.createCDPSession());
  const touchPoints = points.map((p) => ({ x: p.x, y: p.y, id: p.id, radiusX: 8, radiusY: 8, force: 1 }));
  await cdp.send("Input.dispatchTouchEvent", { type: touchPoints.length ? "touchStart" : "touchEnd", touchPoints });
}
async function tap(page, x, y) {
  await fingers(page, [{ x, y, id: 1 }]);
  await sleep(120);
  await fingers(page, []);
}

// Taps each [button, shown-first] of `plan` once it is live (and its companion too), and
// every ad card's Close as it comes. Gives how many buttons were pressed and cards closed.
async function pressInTurn(page, plan, ms) {
  let next = 0, adsClosed = 0;
  const deadline = Date.now() + ms;
  while (next < plan.length && Date.now() < deadline) {
    if ((await status(page)).interstitial) {
      await tap(page, 930, 158);  // the card's Close
      ++adsClosed;
      await sleep(300);
      continue;
    }
    const [button, ready] = plan[next];
    const b = await probe(page, button);
    if (b.live && (!ready || (await probe(page, ready)).live)) {
      const c = centre(b);
      await tap(page, c.x, c.y);
      ++next;
      await sleep(400);
    } else {
      await sleep(150);
    }
  }
  return { pressed: next, adsClosed };
}

// From a page opened on level `level` (the runner's number; the screen shows one more):
// its intro skipped, the engine started once the instruction panel is up, the seat belt
// on, then the pedal held down with one thumb (levels 0 to 3, which have the panel).
async function startDriving(page, level) {
  await page.waitForFunction(() => window.velmoraFirstFrameAt !== undefined, { timeout: 60000 });
  const panel = "instructionpnllvl" + (level + 1);
  const deadline = Date.now() + 300000;
  while (!(await status(page)).driving) {
    if (Date.now() > deadline) throw new Error("level " + level + " did not reach driving");
    const [skip, shown, engine, belt] = await Promise.all(["fastbtn", panel, "panalplayerbtn/enginebtn", "seatbeltbtn"]
      .map((p) => probe(page, p)));
    const press = belt.live ? belt : shown.live && engine.live ? engine : skip.live ? skip : null;
    if (press) {
      await tap(page, centre(press).x, centre(press).y);
      await sleep(600);
    } else {
      await sleep(200);
    }
  }
  await fingers(page, [{ x: 1180, y: 600, id: 1 }]);
}

module.exports = { sleep, probe, status, centre, fingers, tap, pressInTurn, startDriving };
