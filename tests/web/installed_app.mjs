// The browser test's steps for the page as an installed app: its manifest and icons, the
// precompressed files, the service worker, a start with the network cut, and an update to a
// second build while the first one runs. Each step takes the test's page and its check().
import { execFileSync } from "node:child_process";
import { cpSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { launch, phonePage, sleep, until } from "../../tools/web/game-page.mjs";

const tools = fileURLToPath(new URL("../../tools/web/", import.meta.url));

// Records what the server sent for each of the game's files: call before the first load.
export function watchResponses(page) {
  const sent = {};
  page.on("response", (r) => {
    const name = new URL(r.url()).pathname.slice(1) || "index.html";
    if (!r.fromServiceWorker() && !(name in sent)) sent[name] = r.headers();
  });
  return sent;
}

export function checkCompressedFiles(sent, check) {
  const wasm = sent["index.wasm"] || {};
  check("the wasm comes brotli-compressed as application/wasm (compiled while it downloads)",
        wasm["content-encoding"] === "br" && wasm["content-type"] === "application/wasm",
        JSON.stringify(wasm));
  const plain = ["index.html", "index.js", "index.data"].filter(
    (name) => (sent[name] || {})["content-encoding"] !== "br");
  check("the page, its script and its assets come brotli-compressed", plain.length === 0,
        `not compressed: ${plain.join(", ")}`);
}

// The music is not in the first download: the page fetches it after its first frame into the
// game's files (Module.lateFiles), compressed like the rest. `sent` as watchResponses gives it,
// or null where the files come from the service worker.
export async function checkLateMusic(game, check, sent, where) {
  const arrived = await until(60, () => game.page.evaluate(() => Module.lateFiles.length > 0 &&
    Module.lateFiles.every((file) => FS.analyzePath("/" + file).exists)));
  check(`${where}, the music arrives after the first frame`, arrived);
  if (!sent) return;
  const files = await game.page.evaluate(() => Module.lateFiles);
  const unpacked = files.filter((name) => (sent[name] || {})["content-encoding"] !== "br");
  check("the music comes brotli-compressed", unpacked.length === 0,
        `not compressed: ${unpacked.join(", ")}`);
}

// A fresh browser whose requests for the music all fail (a network that drops them): the game
// starts, draws on and plays silent, with no page error; the failure is a warning.
export async function checkMusicNeverArrives(url, check) {
  const browser = await launch();
  try {
    const errors = [];
    const game = await phonePage(browser, errors);
    const page = game.page;
    const warnings = [];
    page.on("console", (m) => { if (m.type() === "warn") warnings.push(m.text()); });
    await page.setRequestInterception(true);
    let dropped = 0;
    page.on("request", (r) => {
      if (!r.url().endsWith(".wav")) return r.continue();
      dropped++;
      return r.abort();
    });
    await page.goto(url);
    await game.started();
    const frames = await page.evaluate(() => Module.frameTimes.length);
    const warned = await until(10, () => warnings.some((w) => w.startsWith("Music not loaded")));
    check("without its music the game starts, draws on and plays silent",
          await game.shown("Accept Button") && warned &&
            (await until(5, () => page.evaluate((n) => Module.frameTimes.length > n + 30, frames))),
          `warnings: ${warnings.join("; ")}`);
    // Chromium itself logs each dropped request once more, as a console error.
    let logged = 0;
    const unexpected = errors.filter((e) => {
      if (/^request failed: .*\.wav$/.test(e)) return false;
      return !(e === "console error: Failed to load resource: net::ERR_FAILED" && ++logged <= dropped);
    });
    check("and nothing else fails", unexpected.length === 0, unexpected.join("; "));
  } finally {
    await browser.close();
  }
}

export async function checkManifestAndWorker(game, check) {
  const page = game.page;
  const manifest = await page.evaluate(async () => {
    const link = document.querySelector("link[rel=manifest]");
    if (!link) return null;
    const body = await (await fetch(link.href)).json();
    // Each icon as the browser reads it: its pixel size must be the one the manifest says.
    body.read = await Promise.all(body.icons.map((icon) => new Promise((done) => {
      const image = new Image();
      image.onload = () => done(`${image.naturalWidth}x${image.naturalHeight}`);
      image.onerror = () => done("unreadable");
      image.src = new URL(icon.src, link.href);
    })));
    return body;
  });
  check("the page links a manifest", manifest);
  if (!manifest) return;
  check("the manifest names the game, starts it standalone and upright, in the art's colours",
        manifest.name === "Nebula Paws" && manifest.short_name && manifest.short_name.length <= 12 &&
          manifest.display === "standalone" && manifest.orientation === "portrait" &&
          manifest.background_color === "#0B1026" && manifest.theme_color === "#0B1026",
        JSON.stringify({ ...manifest, icons: undefined, read: undefined }));
  const icons = manifest.icons.map((icon, i) => ({ ...icon, read: manifest.read[i] }));
  const wrong = icons.filter((icon) => icon.read !== icon.sizes);
  check("every icon is a picture of the size the manifest says", wrong.length === 0,
        JSON.stringify(wrong));
  for (const purpose of ["any", "maskable"]) {
    const sizes = icons.filter((icon) => icon.purpose === purpose).map((icon) => icon.sizes);
    check(`the ${purpose} icons come at 192 and 512 pixels`,
          sizes.includes("192x192") && sizes.includes("512x512"), sizes.join(", "));
  }

  const worker = await until(60, () => page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    return registration && registration.active &&
      { script: registration.active.scriptURL, scope: registration.scope };
  }));
  check("the service worker is registered for the page's folder and running",
        worker && worker.script === new URL("sw.js", page.url()).href &&
          worker.scope === new URL("./", page.url()).href,
        JSON.stringify(worker));
  const client = await page.createCDPSession();
  const { installabilityErrors } = await client.send("Page.getInstallabilityErrors");
  check("Chromium would install the page as an app", installabilityErrors.length === 0,
        JSON.stringify(installabilityErrors));
  await client.detach();
}

// Cuts the network (as the DevTools protocol does for a page), starts the game again and plays
// to the start of a run; `shards` is the balance it must come back with.
export async function playOffline(game, check, shards, started, count) {
  const page = game.page;
  const client = await page.createCDPSession();
  await client.send("Network.enable");
  await client.send("Network.emulateNetworkConditions",
                    { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  try {
    await page.reload();
    check("the page is offline", !(await page.evaluate(() => navigator.onLine)));
    await started();
    check("with the network cut the game starts again", await game.shown("Play Button"));
    check("offline, the shard balance is the one saved", (await game.ask("text Shard Count")) === shards);
    await checkLateMusic(game, check, null, "offline");
    await game.tapControl("Play Button");
    await game.tapControl("Level Play Button");
    check("offline, a run starts on the first level",
          await until(10, async () => count(await game.trace(), "GameStateManager.OnGameStart") === 1));
  } finally {
    await client.send("Network.emulateNetworkConditions",
                      { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    await client.detach();
  }
}

// A copy of the built site whose page and script differ, with its own service worker and
// compressed copies, as the next release would be.
export function secondBuild(site, folder) {
  cpSync(site, folder, { recursive: true, preserveTimestamps: true });
  const html = join(folder, "index.html");
  writeFileSync(html, readFileSync(html, "utf8").replace(
    "<head>", '<head>\n<meta name="nebula-build" content="second">'));
  writeFileSync(join(folder, "index.js"),
                readFileSync(join(folder, "index.js"), "utf8") + '\nwindow.nebulaBuild = "second";\n');
  execFileSync("node", [join(tools, "make-sw.mjs"), folder], { stdio: "ignore" });
  execFileSync("bash", [join(tools, "compress.sh"), folder]);
}

// Which build's files the page runs: both changed files must agree.
const buildOf = (page) => page.evaluate(() => {
  const html = document.querySelector("meta[name=nebula-build]") ? "second" : "first";
  const js = window.nebulaBuild || "first";
  return html === js ? html : `mixed: page ${html}, script ${js}`;
}).catch(() => null);  // between two loads

// The server starts sending the second build while the first one runs. The first one fetches
// it in the background and goes on; the next start (once the page is closed) runs the second,
// with the saved state as it was. Gives the page of that start.
export async function checkUpdate(browser, game, check, server, second, shards, problems) {
  let page = game.page;
  await page.evaluate(() => { window.sameLoad = true; });
  const framesBefore = await page.evaluate(() => Module.frameTimes.length);
  server.folder = second;
  // What the browser does by itself after a navigation or a day, asked for at once.
  await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
  const waiting = await until(60, () => page.evaluate(async () =>
    !!(await navigator.serviceWorker.getRegistration()).waiting));
  check("a changed build is fetched in the background while the game runs", waiting);
  await sleep(1000);
  const running = await page.evaluate(() => ({
    sameLoad: window.sameLoad === true, frames: Module.frameTimes.length }));
  running.build = await buildOf(page);
  check("the running game goes on in its own build, not loaded again",
        running.sameLoad && running.frames > framesBefore && running.build === "first",
        JSON.stringify(running));
  await page.reload();
  await game.started();
  check("a reload keeps the build it has", (await buildOf(page)) === "first");

  // The new worker takes over once no page is open and the old one has finished its work in
  // hand, which Chromium may take a moment over: a start before that still gets the first build
  // whole.
  const builds = [];
  for (let start = 0; start < 5 && builds.at(-1) !== "second"; start++) {
    await game.page.close();
    await sleep(1000 + 1000 * start);
    game = await phonePage(browser, problems);
    page = game.page;
    await page.goto(server.url + "?trace");
    await game.started();
    builds.push(await buildOf(page));
  }
  check("the next start runs the second build, all of its files; none mixes the two",
        builds.at(-1) === "second" && builds.every((b) => b === "first" || b === "second"),
        `starts: ${builds.join(", ")}`);
  const after = await page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    return { waiting: !!registration.waiting, active: !!registration.active };
  });
  check("the second build's worker is the active one", after.active && !after.waiting,
        JSON.stringify(after));
  check("after the update the privacy screen does not come back", await game.shown("Play Button") &&
          !(await game.ask("where Accept Button")));
  check("after the update the shard balance is the one saved", (await game.ask("text Shard Count")) === shards);
  return game;
}
