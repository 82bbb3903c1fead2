// How soon the game shows on a mid-range phone over a mobile network: headless Chromium with
// its CPU slowed 4 times and the network of DevTools' "Fast 3G" (1.6 Mbps down, 750 kbps up,
// 150 ms round trip), both through the DevTools protocol. For each of a few fresh browser
// profiles it prints the time from navigation to the first drawn frame on a cold first visit,
// on a second visit (the service worker's copies) and on a start with the network cut, and the
// bytes the first visit took over the network. Prints figures; asserts nothing.
// Usage: node tools/web/start-bench.mjs [SITE_FOLDER] [PROFILES]   (default build-web/site, 3)
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { launch, phonePage } from "./game-page.mjs";
import { serve } from "./serve.mjs";

const here = fileURLToPath(new URL(".", import.meta.url));
const site = process.argv[2] || join(here, "..", "..", "build-web", "site");
const profiles = Number(process.argv[3] || 3);

export const fast3g = {
  offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8,
};
export const cpuSlowdown = 4;

// A new tab at a phone's size, slowed down, online or not. Counts the bytes it receives.
export async function slowPhonePage(browser, offline = false) {
  const game = await phonePage(browser);
  const client = await game.page.createCDPSession();
  await client.send("Emulation.setCPUThrottlingRate", { rate: cpuSlowdown });
  await client.send("Network.enable");
  await client.send("Network.emulateNetworkConditions", { ...fast3g, offline });
  game.received = 0;
  client.on("Network.loadingFinished", (e) => { game.received += e.encodedDataLength; });
  return game;
}

// Milliseconds from navigation to the game's first drawn frame, and the part of it from the
// files in hand (downloaded and compiled, main() about to run) to that frame: the game's own start.
async function firstFrame(game, url) {
  await game.page.goto(url);
  await game.started();
  return game.page.evaluate(() => ({
    total: Module.firstFrameAt, start: Module.firstFrameAt - Module.runtimeReadyAt,
  }));
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const server = await serve(site);
  const runs = { cold: [], second: [], offline: [] };
  const starts = { cold: [], second: [], offline: [] };
  const note = (kind, figures) => { runs[kind].push(figures.total); starts[kind].push(figures.start); };
  let bytes = 0;
  try {
    for (let i = 0; i < profiles; i++) {
      const browser = await launch();
      try {
        const first = await slowPhonePage(browser);
        note("cold", await firstFrame(first, server.url));
        // The worker is registered once the game runs, and active once it holds every file.
        await first.page.evaluate(() => navigator.serviceWorker.ready);
        bytes = first.received;
        await first.page.close();
        note("second", await firstFrame(await slowPhonePage(browser), server.url));
        note("offline", await firstFrame(await slowPhonePage(browser, true), server.url));
      } finally {
        await browser.close();
      }
    }
  } finally {
    server.close();
  }
  const median = (list) => list.slice().sort((a, b) => a - b)[Math.floor(list.length / 2)];
  const show = (list) => `median ${median(list).toFixed(0)} ms (${list.map((v) => v.toFixed(0)).join(", ")})`;
  console.log(`start on a mid-range phone (CPU ${cpuSlowdown}x slower, Fast 3G), ` +
              `navigation to the first drawn frame over ${profiles} fresh profiles:`);
  console.log(`  cold first visit       ${show(runs.cold)}   (goal: under 5000 ms)`);
  console.log(`  second visit           ${show(runs.second)}   (goal: under 1000 ms)`);
  console.log(`  network cut            ${show(runs.offline)}   (goal: under 1000 ms)`);
  console.log("of which the game's own start, from the files in hand (main() called) to that frame:");
  for (const kind of ["cold", "second", "offline"]) console.log(`  ${kind.padEnd(22)} ${show(starts[kind])}`);
  console.log(`  the first visit received ${(bytes / 1024).toFixed(0)} KB over the network`);
}
