// Writes the service worker (sw.js) into a built site folder: Workbox's precache of the game's
// files, each with a revision made from its content, so that a second start needs no network.
// A changed build installs beside the running one and waits until no page of the game is open
// (no skipWaiting, no clients.claim): a worker that took over while a page loads would give it
// files of two builds.
// Usage: node tools/web/make-sw.mjs SITE_FOLDER
import { join } from "node:path";
import { generateSW } from "workbox-build";

const site = process.argv[2];
if (!site) {
  console.error("Usage: node tools/web/make-sw.mjs SITE_FOLDER");
  process.exit(2);
}
const { count, size, warnings } = await generateSW({
  globDirectory: site,
  // assets/: the files the page fetches after its first frame (the music).
  globPatterns: ["index.{html,js,wasm,data}", "assets/**/*.wav", "manifest.webmanifest",
                 "icons/*.png"],
  swDest: join(site, "sw.js"),
  // The wasm and the assets are megabytes; Workbox leaves out files over 2 MB by default.
  maximumFileSizeToCacheInBytes: 64 * 1024 * 1024,
  // One page: "/?trace" (the browser test's) is the same page as "/".
  ignoreURLParametersMatching: [/.*/],
  skipWaiting: false,
  clientsClaim: false,
  cleanupOutdatedCaches: true,
  // One file to serve and to cache-bust, instead of sw.js beside a Workbox runtime file.
  inlineWorkboxRuntime: true,
  mode: "production",
  sourcemap: false,
});
for (const w of warnings) console.warn(`make-sw: ${w}`);
if (warnings.length) process.exit(1);
console.log(`Service worker precaches ${count} files, ${(size / 1024).toFixed(0)} KB`);
