// Finding and starting Debian's Chromium for the browser test and the benchmark.
import { accessSync, constants } from "node:fs";
import { delimiter, join } from "node:path";

// $CHROMIUM, else the first chromium on PATH; null when there is none.
export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || "").split(delimiter)) {
    for (const name of ["chromium", "chromium-browser"]) {
      try {
        accessSync(join(dir, name), constants.X_OK);
        return join(dir, name);
      } catch {}
    }
  }
  return null;
}

export function chromiumArgs() {
  const args = [
    // This machine's network is closed: no calls home, no component updates.
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--disable-quic", "--no-first-run", "--no-default-browser-check",
    // No GPU here: WebGL runs on Chromium's software renderer, which it asks to be allowed.
    "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
  ];
  // Chromium's sandbox refuses to start as root; a normal user keeps it.
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  return args;
}

// A common phone: 390 x 844 CSS pixels at three device pixels each, touch only.
export const phone = {
  viewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
  userAgent:
    "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) " +
    "Chrome/130.0.0.0 Mobile Safari/537.36",
};
