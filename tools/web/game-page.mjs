// The game's page in headless Chromium at a phone's size, with the helpers the browser test
// and the benchmark share: asking the game what it shows, and touching its controls.
import { createRequire } from "node:module";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { findChromium, chromiumArgs, phone } from "./chromium.mjs";

const require = createRequire(import.meta.url);
const puppeteer = (await import(require.resolve("puppeteer-core"))).default;

export const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// Waits (up to `seconds`) for `test` to give something truthy, and gives it (null if never).
export async function until(seconds, test) {
  for (let end = Date.now() + seconds * 1000; Date.now() < end; await sleep(100)) {
    const value = await test();
    if (value) return value;
  }
  return null;
}

// A browser on a profile of its own, removed again by close().
export async function launch() {
  const chromium = findChromium();
  if (!chromium) throw new Error("no chromium on PATH (or in $CHROMIUM)");
  const profile = mkdtempSync(join(tmpdir(), "nebula-chromium-"));
  const browser = await puppeteer.launch({
    executablePath: chromium, headless: true, userDataDir: profile, args: chromiumArgs(),
    // Puppeteer turns the popup blocker off; a phone's browser has it on, and the game's
    // links must open their tabs past it.
    ignoreDefaultArgs: ["--disable-popup-blocking"],
    // Pages only: attached to, a service worker is held at each start until the tool lets it
    // go, which held back the switch to a new build.
    targetFilter: (target) => target.type() !== "service_worker",
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// A new tab at a phone's size. Every page error, console error and failed request is added
// to `problems`.
export async function phonePage(browser, problems = []) {
  const page = await browser.newPage();
  await page.emulate(phone);
  page.on("console", (m) => {
    if (m.type() === "error") problems.push(`console error: ${m.text()}`);
  });
  page.on("pageerror", (e) => problems.push(`page error: ${e.message}`));
  page.on("requestfailed", (r) => problems.push(`request failed: ${r.url()}`));
  page.on("response", (r) => {
    if (r.status() >= 400) problems.push(`HTTP ${r.status()}: ${r.url()}`);
  });
  return new GamePage(page);
}

export class GamePage {
  constructor(page) {
    this.page = page;
  }
  // Until the game has drawn a few frames.
  started() {
    return this.page.waitForFunction(
      () => window.Module && Module.frameTimes && Module.frameTimes.length > 5, { timeout: 30000 });
  }
  ask(question) {
    return this.page.evaluate((q) => Module.inspect(q), question);
  }
  shown(name, seconds = 10) {
    return until(seconds, () => this.ask(`where ${name}`));
  }
  // Until the game has drawn `frames` more frames. After the screen changes shape the first
  // frames rasterise the art at its new size, and on a busy machine they come seconds apart.
  async framesDrawn(frames = 10, seconds = 30) {
    const from = await this.page.evaluate(() => Module.frameTimes.length);
    return until(seconds, () => this.page.evaluate((n) => Module.frameTimes.length >= n, from + frames));
  }
  // Window pixels, as the game gives them, to the page's CSS pixels.
  toPage(point) {
    return this.page.evaluate(({ x, y }) => {
      const c = Module.canvas;
      const box = c.getBoundingClientRect();
      return { x: box.left + (x * box.width) / c.width, y: box.top + (y * box.height) / c.height };
    }, point);
  }
  // Taps a control where it is drawn, once it is on screen, has come to rest, and a touch there
  // would reach it (past the moment after a screen switch in which the game lets no touch
  // through, which lasts longer on a slow machine). False when it never shows.
  async tapControl(name) {
    if (!(await this.shown(name))) return false;
    await sleep(900);
    await until(10, () => this.ask(`touchable ${name}`));
    const at = await this.ask(`where ${name}`);
    if (!at) return false;
    const p = await this.toPage(at);
    await this.page.touchscreen.tap(p.x, p.y);
    return true;
  }
  // The event trace of a page opened with "?trace".
  trace() {
    return this.page.evaluate(() => FS.readFile("/trace.txt", { encoding: "utf8" }));
  }
}
