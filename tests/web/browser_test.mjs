// Plays the browser build in headless Chromium as a phone would: serves the built folder on
// localhost, opens it at a phone's viewport with touch, accepts the privacy policy, starts a
// run on the first level, hides the page, taps and holds, leaves the run (the desktop build
// must replay it from the page's save.db to the same score and trace), reloads and checks that
// what was saved came back; taps the link buttons, which must open their addresses in new tabs while
// the game goes on; then, as an installed app, starts and plays with the network cut and takes
// an update (installed_app.mjs). Fails on any page error, console error or failed request.
//
// Usage: node tests/web/browser_test.mjs SITE_FOLDER [SCREENSHOT_FOLDER [DESKTOP_PROGRAM]]
// The desktop program (build-test/nebula-paws by default) replays the run the page recorded.
// Chromium is the one on PATH, or $CHROMIUM.
import { mkdtempSync, mkdirSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { phone } from "../../tools/web/chromium.mjs";
import { launch, phonePage, sleep, until } from "../../tools/web/game-page.mjs";
import { serve } from "../../tools/web/serve.mjs";
import { checkDesktopReplay, savedDatabase } from "./desktop_replay.mjs";
import { checkCompressedFiles, checkLateMusic, checkManifestAndWorker, checkMusicNeverArrives,
         checkUpdate, playOffline, secondBuild, watchResponses } from "./installed_app.mjs";

const site = process.argv[2];
const shots = process.argv[3] || mkdtempSync(join(tmpdir(), "nebula-shots-"));
mkdirSync(shots, { recursive: true });
const desktop = process.argv[4] || "build-test/nebula-paws";
let passed = 0;
let failed = 0;
const problems = [];  // page errors, console errors, failed requests: each one fails the test

function check(what, ok, detail = "") {
  if (ok) {
    passed++;
    console.log(`ok   ${what}`);
  } else {
    failed++;
    console.log(`FAIL ${what}${detail ? `\n     ${detail}` : ""}`);
  }
  return ok;
}


const server = await serve(site);
const browser = await launch();

try {
  const game = await phonePage(browser, problems);
  const page = game.page;
  const ask = (question) => game.ask(question);
  const shown = (name) => game.shown(name);
  const tapControl = (name) => game.tapControl(name);
  const toPage = (point) => game.toPage(point);
  const trace = () => game.trace();
  const started = () => game.started();
  const count = (text, event) => text.split("\n").filter((l) => l.includes(` ${event}`)).length;
  // The game's log lines arrive as warnings; a sound the browser build cannot read logs one.
  const unreadSounds = [];
  page.on("console", (m) => {
    if (m.type() === "warn" && m.text().includes("not loaded")) unreadSounds.push(m.text());
  });

  // Link buttons: each tap must open its address in a new tab, past the popup blocker, from
  // within the tap's own event (window.open is watched, not replaced), and the game goes on.
  const links = JSON.parse(readFileSync(new URL("../../assets/config/config.json", import.meta.url))).links;
  const tabs = [];
  browser.on("targetcreated", (target) => tabs.push(target));
  await page.evaluateOnNewDocument(() => {
    const open = window.open;
    window.linkOpens = [];
    window.open = function(...args) {
      window.linkOpens.push({ url: String(args[0]), during: window.event ? window.event.type : null });
      return open.apply(window, args);
    };
  });
  const tapLink = async (name, address) => {
    const opensBefore = await page.evaluate(() => window.linkOpens.length);
    const tabsBefore = tabs.length;
    await tapControl(name);
    const tab = await until(10, () => tabs.slice(tabsBefore).find((t) => t.url() === address));
    check(`"${name}" opens ${address} in a new tab`, tab,
          `new tabs: ${tabs.slice(tabsBefore).map((t) => t.url()).join(", ") || "none"}`);
    const opens = await page.evaluate((n) => window.linkOpens.slice(n), opensBefore);
    check(`"${name}" opens its tab from within the tap's own event`,
          opens.length === 1 && ["touchend", "mouseup"].includes(opens[0].during),
          JSON.stringify(opens));
    if (tab) await (await tab.page())?.close();
    await page.bringToFront();
    const frames = await page.evaluate(() => Module.frameTimes.length);
    check(`after "${name}" the game goes on drawing frames`,
          await until(5, () => page.evaluate((n) => Module.frameTimes.length > n + 30, frames)));
  };

  const sent = watchResponses(page);
  await page.goto(`${server.url}?trace`);
  await started();
  check("the page draws frames", true);
  checkCompressedFiles(sent, check);
  const canvas = await page.evaluate(() => {
    const c = Module.canvas;
    return { w: c.width, h: c.height, cssW: c.clientWidth, cssH: c.clientHeight };
  });
  check("the canvas fills the phone's screen at its pixel density",
        canvas.cssW === phone.viewport.width && canvas.cssH === phone.viewport.height &&
          canvas.w === phone.viewport.width * phone.viewport.deviceScaleFactor,
        JSON.stringify(canvas));
  // The game draws to every edge of the canvas: no dark bars above and below its 9:16 field.
  const edges = await page.evaluate(async (png) => {
    const image = new Image();
    image.src = "data:image/png;base64," + png;
    await image.decode();
    const copy = document.createElement("canvas");
    copy.width = image.width;
    copy.height = image.height;
    const context = copy.getContext("2d");
    context.drawImage(image, 0, 0);
    const at = (x, y) => Array.from(context.getImageData(x, y, 1, 1).data.slice(0, 3));
    const mid = Math.floor(image.width / 2);
    return { top: at(mid, 1), bottom: at(mid, image.height - 2), left: at(1, image.height / 2) };
  }, await page.screenshot({ encoding: "base64" }));
  const bar = [5, 7, 15];  // the colour the bars had
  check("the game's picture reaches the canvas's edges",
        [edges.top, edges.bottom, edges.left].every((c) => c.some((v, i) => Math.abs(v - bar[i]) > 4)),
        JSON.stringify(edges));
  const scroll = await page.evaluate(() => {
    window.scrollTo(0, 500);
    return { y: window.scrollY, overflow: getComputedStyle(document.body).overflow,
             touch: getComputedStyle(Module.canvas).touchAction };
  });
  check("the page does not scroll and the canvas takes touches for itself",
        scroll.y === 0 && scroll.overflow === "hidden" && scroll.touch === "none",
        JSON.stringify(scroll));

  check("a first visit opens the privacy screen", await shown("Accept Button"));
  await page.screenshot({ path: join(shots, "1-privacy.png") });
  await tapLink("Privacy Link Button", links.privacyPolicy);
  check("after the policy's tab the privacy screen is still there", await shown("Accept Button"));
  await tapControl("Accept Button");
  check("accepting the policy leads to the main menu", await shown("Play Button"));
  // Phones start sound only after a gesture; the page resumes it at the first touch. (Headless
  // Chromium lets it start before, so only the "after" is seen here.)
  const sound = await page.evaluate(() => {
    const context = Module.SDL2 && Module.SDL2.audioContext;
    return context ? context.state : "no sound opened";
  });
  check("after the first touch the game's sound is running", sound === "running", sound);
  await checkLateMusic(game, check, sent, "on a first visit");
  await sleep(500);  // the menu's loop is read a frame after its file is there
  check("every sound file is read", unreadSounds.length === 0, unreadSounds.join("; "));

  // The accepted policy reaches the browser's storage after the commit, without a page hide.
  const copied = await until(5, () => page.evaluate(() => new Promise((done) => {
    const open = indexedDB.open("/save");
    open.onerror = () => done(false);
    open.onsuccess = () => {
      const get = open.result.transaction("FILE_DATA").objectStore("FILE_DATA").get("/save/save.db");
      get.onsuccess = () => done(!!get.result &&
                                 get.result.timestamp.getTime() === FS.stat("/save/save.db").mtime.getTime());
      get.onerror = () => done(false);
    };
  })));
  check("a committed change is copied to the browser's storage within a few seconds", copied);

  // The day's reward: the first shards, shown on the counter.
  await tapControl("Gift Button");
  check("the gift opens the daily reward", await shown("Daily Claim Button"));
  await tapControl("Daily Claim Button");
  const balance = await until(5, async () => {
    const text = await ask("text Shard Count");
    return text && text !== "0" ? text : null;
  });
  check("claimed shards show on the shard counter", balance, `counter: ${balance}`);
  if (await until(3, () => ask("where Daily Close Button"))) await tapControl("Daily Close Button");

  await tapControl("Play Button");
  check("play opens level select", await shown("Level Play Button"));
  await page.screenshot({ path: join(shots, "2-level-select.png") });
  await tapControl("Level Play Button");
  check("the first level's run starts",
        await until(10, async () => count(await trace(), "GameStateManager.OnGameStart") === 1));

  // Another tab in front hides the page: the run pauses through the game's pause.
  await sleep(1000);
  const other = await browser.newPage();
  await other.bringToFront();
  await sleep(500);
  await page.bringToFront();
  await other.close();
  check("hiding the page pauses the run",
        await until(5, async () => count(await trace(), "TimePauser.OnPause") === 1));
  check("the pause box is shown when the page comes back", await shown("Resume Button"));
  await page.screenshot({ path: join(shots, "3-paused-after-hiding.png") });
  await tapControl("Resume Button");

  // Turned sideways, the phone shows the turn card over the paused run; upright again, the
  // pause box waits for the player.
  await sleep(1000);  // past the unpause
  const { width, height } = phone.viewport;
  await page.setViewport({ ...phone.viewport, width: height, height: width, isLandscape: true });
  await game.framesDrawn();
  check("a phone turned sideways shows the turn-your-phone card", await shown("Turn Phone Title"));
  check("turning sideways pauses the run",
        await until(15, async () => count(await trace(), "TimePauser.OnPause") === 2));
  await page.screenshot({ path: join(shots, "3b-turned-sideways.png") });
  await page.setViewport(phone.viewport);
  await game.framesDrawn();
  check("turned upright again, the card goes",
        await until(15, async () => !(await ask("where Turn Phone Title"))));
  check("and the pause box waits", await shown("Resume Button"));
  await tapControl("Resume Button");

  // Each touch is one press and one release for the game; the browser's emulated mouse
  // events after a touch must not add a second one.
  await sleep(1000);  // past the unpause
  const before = await trace();
  const field = await toPage(await ask("where Input Receiver"));
  for (let i = 0; i < 3; i++) {
    await page.touchscreen.tap(field.x, field.y);
    await sleep(300);
  }
  await page.touchscreen.touchStart(field.x, field.y);
  await sleep(700);
  await page.screenshot({ path: join(shots, "4-run-holding.png") });
  await page.touchscreen.touchEnd();
  await sleep(300);
  const after = await trace();
  const presses = count(after, "InputManager.OnHold") - count(before, "InputManager.OnHold");
  const releases = count(after, "InputManager.OnInput") - count(before, "InputManager.OnInput");
  check("three taps and a hold reach the game as four presses and four releases",
        presses === 4 && releases === 4, `presses ${presses}, releases ${releases}`);

  // Left through the pause menu, the run is kept in save.db with its recording (one still open
  // when the page closes is not), and that recording must replay on the desktop build.
  await tapControl("Pause Button");
  check("the pause button pauses the run", await shown("Pause Menu Button"));
  const leftScore = await ask("text Score");
  await tapControl("Pause Menu Button");
  await tapControl("Menu Yes Button");
  check("leaving the run leads to the main menu", await shown("Play Button"));
  const launchTrace = await trace();
  await sleep(2000);  // past the next commit and its copy to the browser's storage
  checkDesktopReplay(check, desktop, await savedDatabase(page), leftScore, launchTrace);

  await page.reload();
  await started();
  check("after a reload the main menu opens", await shown("Play Button"));
  check("after a reload the privacy screen does not come back", !(await ask("where Accept Button")));
  const kept = await ask("text Shard Count");
  check("after a reload the shard balance is the one before it", kept === balance,
        `before ${balance}, after ${kept}`);
  await page.screenshot({ path: join(shots, "5-menu-after-reload.png") });

  // Rating from the options: the store page in a new tab, and the rating's shards on the counter.
  await tapControl("Settings Button");
  await tapControl("Options Rate Button");
  await tapLink("Rate Button", links.storePage);
  const rated = await until(5, async () => {
    const text = await ask("text Shard Count");
    return text === String(Number(kept) + 50) ? text : null;
  });
  check("the rating's 50 shards show on the shard counter", rated, `before ${kept}, after ${await ask("text Shard Count")}`);
  await tapControl("Play Button");
  check("after the store page's tab a tap still plays: level select opens", await shown("Level Play Button"));
  // The rated balance reaches IndexedDB within a second; the app's restarts must find it.
  await new Promise((resolve) => setTimeout(resolve, 1500));
  const saved = rated || balance;

  // As an installed app: offline after one visit, and updated only at a start.
  await checkManifestAndWorker(game, check);
  await playOffline(game, check, saved, started, count);
  await page.screenshot({ path: join(shots, "6-run-offline.png") });
  await checkMusicNeverArrives(server.url, check);
  const second = mkdtempSync(join(tmpdir(), "nebula-second-build-"));
  try {
    secondBuild(site, second);
    await checkUpdate(browser, game, check, server, second, saved, problems);
  } finally {
    rmSync(second, { recursive: true, force: true });
  }

} catch (e) {
  check("the browser test ran to its end", false, e.stack || String(e));
} finally {
  await browser.close();
  server.close();
}

for (const p of problems) check("no page error, console error or failed request", false, p);
console.log(`screenshots in ${shots}`);
console.log(`browser: ${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
