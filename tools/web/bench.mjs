// Figures for the browser version, measured in headless Chromium at a phone's size:
// download size (the build's own gzip and brotli copies, as the server sends them), time from
// navigation to the first drawn frame, frame times during a run and memory. Prints them;
// asserts nothing. start-bench.mjs measures the start on a slowed phone and network.
// Usage: node tools/web/bench.mjs [SITE_FOLDER]   (default build-web/site)
import { readdirSync, statSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { launch, phonePage, sleep, until } from "./game-page.mjs";
import { serve } from "./serve.mjs";

const here = fileURLToPath(new URL(".", import.meta.url));
const site = process.argv[2] || join(here, "..", "..", "build-web", "site");
const kb = (bytes) => `${(bytes / 1024).toFixed(0)} KB`;
const mb = (bytes) => `${(bytes / 1024 / 1024).toFixed(2)} MB`;
const size = (file) => statSync(join(site, file)).size;

// The page's four files come before its first frame; the app's (the worker, the manifest and
// the icons) after it. A file without a compressed copy (a PNG) is sent as it is.
console.log("download size          raw       gzip -9   brotli -q 11");
const sizes = (file) => [size(file), ...[".gz", ".br"].map((suffix) => {
  try {
    return size(file + suffix);
  } catch {
    return size(file);
  }
})];
const line = (name, s) => console.log(`  ${name.padEnd(20)} ${s.map((v) => kb(v).padStart(9)).join(" ")}`);
const sum = (files) => files.map(sizes).reduce((t, s) => t.map((v, i) => v + s[i]), [0, 0, 0]);
const page = ["index.wasm", "index.data", "index.js", "index.html"];
for (const file of page) line(file, sizes(file));
line("the page", sum(page));
console.log("                                               (goal: under 4 MB compressed)");
const app = ["sw.js", "manifest.webmanifest", ...readdirSync(join(site, "icons")).map((f) => `icons/${f}`)];
line("the app's files", sum(app));

const server = await serve(site);
const browser = await launch();
try {
  // First frame: a fresh load each time, the browser's cache off, the best and the median.
  const firsts = [];
  for (let i = 0; i < 5; i++) {
    const game = await phonePage(browser);
    await game.page.setCacheEnabled(false);
    // Every load from the server: the service worker's copies are start-bench.mjs's to measure.
    const client = await game.page.createCDPSession();
    await client.send("Network.setBypassServiceWorker", { bypass: true });
    await game.page.goto(server.url);
    await game.started();
    firsts.push(await game.page.evaluate(() => Module.firstFrameAt));
    await game.page.close();
  }
  firsts.sort((a, b) => a - b);
  console.log(`first drawn frame after navigation: median ${firsts[2].toFixed(0)} ms, ` +
              `best ${firsts[0].toFixed(0)} ms over 5 loads (goal: under 1500 ms)`);

  // A run on the first level: the frames of 10 s of play, no touch (the cat rides its path).
  const game = await phonePage(browser);
  await game.page.goto(server.url);
  await game.started();
  await game.tapControl("Accept Button");
  await game.tapControl("Play Button");
  await game.tapControl("Level Play Button");
  await until(10, () => game.shown("Input Receiver", 1));
  await sleep(1000);
  await game.page.evaluate(() => {
    Module.frameTimes.length = 0;
    Module.intervals = [];
    let last = performance.now();
    (function tick(now) {
      Module.intervals.push(now - last);
      last = now;
      if (Module.intervals.length < 100000) requestAnimationFrame(tick);
    })(last);
  });
  await sleep(10000);
  const { work, intervals, wasm } = await game.page.evaluate(() => ({
    work: Module.frameTimes.slice(),
    intervals: Module.intervals.slice(1),
    wasm: HEAP8.length,
  }));
  const stats = (list) => {
    const sorted = list.slice().sort((a, b) => a - b);
    const mean = sorted.reduce((s, v) => s + v, 0) / sorted.length;
    const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * q))];
    return { mean, median: at(0.5), p99: at(0.99) };
  };
  const w = stats(work);
  const f = stats(intervals);
  console.log(`frame time in a run (${work.length} frames): the game's work per frame ` +
              `mean ${w.mean.toFixed(2)} ms, median ${w.median.toFixed(2)} ms, p99 ${w.p99.toFixed(2)} ms ` +
              `(goal: well under 16.7 ms)`);
  console.log(`  time between animation frames: mean ${f.mean.toFixed(2)} ms, ` +
              `p99 ${f.p99.toFixed(2)} ms (software WebGL in headless Chromium)`);
  const client = await game.page.createCDPSession();
  await client.send("Performance.enable");
  const { metrics } = await client.send("Performance.getMetrics");
  const metric = (name) => metrics.find((m) => m.name === name)?.value ?? 0;
  console.log(`memory: wasm heap ${mb(wasm)}, JS heap in use ${mb(metric("JSHeapUsedSize"))}`);
} finally {
  await browser.close();
  server.close();
}
