// A run recorded by the browser build replays on the desktop build: the page's save.db, taken
// out of IndexedDB, goes into a data folder of its own; the desktop program exports the runs it
// keeps and replays each headless, and the replay must end at the score the page showed and
// give the page's own event trace.
import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync }
  from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

// save.db as the page last copied it to the browser's storage.
export function savedDatabase(page) {
  return page.evaluate(() => new Promise((done, fail) => {
    const open = indexedDB.open("/save");
    open.onerror = () => fail(new Error("cannot open the page's IndexedDB"));
    open.onsuccess = () => {
      const get = open.result.transaction("FILE_DATA").objectStore("FILE_DATA").get("/save/save.db");
      get.onsuccess = () => done(get.result ? Array.from(get.result.contents) : null);
      get.onerror = () => fail(new Error("cannot read save.db from IndexedDB"));
    };
  }));
}

// game: the desktop program; bytes: the page's save.db; score: the left run's score as the page
// showed it; pageTrace: the page's event trace of the launch that played the run.
export function checkDesktopReplay(check, game, bytes, score, pageTrace) {
  if (!existsSync(game)) {
    console.log(`SKIPPED the desktop replay of the browser's run: no ${game}`);
    return;
  }
  if (!check("the page's save.db is in IndexedDB", bytes)) return;
  const work = mkdtempSync(join(tmpdir(), "nebula-idb-replay-"));
  try {
    mkdirSync(join(work, "data"));
    writeFileSync(join(work, "data", "save.db"), Buffer.from(bytes));
    const env = { ...process.env, SDL_VIDEODRIVER: "dummy", SDL_AUDIODRIVER: "dummy" };
    const run = (args) => execFileSync(game, args, { env, encoding: "utf8", stdio: "pipe" });
    run(["--data-dir", join(work, "data"), "--export-runs", join(work, "runs")]);
    const files = readdirSync(join(work, "runs")).filter((f) => f.endsWith(".nprp"));
    if (!check("the page's save.db keeps the run that was left", files.length === 1,
               `runs: ${files.join(", ") || "none"}`)) return;
    const traceFile = join(work, "replay.trace");
    const out = run(["--headless", "--replay", join(work, "runs", files[0]), "--trace", traceFile]);
    check("the browser's run replays on the desktop to the score the page showed",
          out.split("\n").includes(`Score ${score}`) && Number(score) > 0,
          `page ${score}, desktop: ${out.trim().split("\n").pop()}`);
    // The page's trace goes on past the run (the menu it left to); the replay's ends with it.
    // Both count frames from the same launch's start, so the replay's lines are the page's first.
    const desktop = readFileSync(traceFile, "utf8").split("\n").filter((l) => l);
    const browser = pageTrace.split("\n").filter((l) => l).slice(0, desktop.length);
    const differ = desktop.findIndex((line, i) => line !== browser[i]);
    check("the browser's run replays on the desktop to the page's event trace",
          desktop.length > 0 && differ < 0,
          differ < 0 ? "empty trace" : `line ${differ + 1}: page "${browser[differ]}", desktop "${desktop[differ]}"`);
  } catch (e) {
    check("the desktop program exports and replays the browser's run", false,
          `${e.message}\n${e.stdout || ""}${e.stderr || ""}`);
  } finally {
    rmSync(work, { recursive: true, force: true });
  }
}
