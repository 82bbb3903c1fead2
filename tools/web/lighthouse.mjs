// Lighthouse's audit of the browser version, in Debian's Chromium, with Lighthouse's own phone
// (a 4x slower CPU and a 1.6 Mbps, 150 ms network, simulated): the performance, accessibility
// and best-practices scores with every audit that did not pass, and whether Chromium would
// install the page as an app (Lighthouse has no installability audit of its own any more: the
// DevTools protocol's answer for the page, once its service worker runs). Prints; asserts nothing.
// Not part of the test command: it takes about a minute.
// Usage: node tools/web/lighthouse.mjs [SITE_FOLDER]   (default build-web/site)
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import lighthouse from "lighthouse";
import { launch, phonePage } from "./game-page.mjs";
import { serve } from "./serve.mjs";

const here = fileURLToPath(new URL(".", import.meta.url));
const site = process.argv[2] || join(here, "..", "..", "build-web", "site");

const server = await serve(site);
const browser = await launch();
try {
  const port = Number(new URL(browser.wsEndpoint()).port);
  const { lhr } = await lighthouse(server.url, {
    port, output: "json", logLevel: "error",
    onlyCategories: ["performance", "accessibility", "best-practices"],
  });
  for (const category of Object.values(lhr.categories)) {
    console.log(`${category.title}: ${Math.round(category.score * 100)}`);
    for (const ref of category.auditRefs) {
      const audit = lhr.audits[ref.id];
      if (audit.scoreDisplayMode === "metricSavings" || audit.scoreDisplayMode === "numeric" ||
          audit.scoreDisplayMode === "binary") {
        if (audit.score !== null && audit.score < 0.9) {
          console.log(`  ${audit.title}${audit.displayValue ? `: ${audit.displayValue}` : ""}`);
        }
      }
    }
  }
  const metrics = ["first-contentful-paint", "largest-contentful-paint", "total-blocking-time",
                   "speed-index", "interactive"];
  console.log("  metrics: " + metrics.filter((m) => lhr.audits[m])
    .map((m) => `${lhr.audits[m].title} ${lhr.audits[m].displayValue}`).join(", "));

  const game = await phonePage(browser);
  await game.page.goto(server.url);
  await game.started();
  await game.page.evaluate(() => navigator.serviceWorker.ready);
  const client = await game.page.createCDPSession();
  const { installabilityErrors } = await client.send("Page.getInstallabilityErrors");
  console.log(installabilityErrors.length === 0 ? "Installable: yes" :
              "Installable: no: " + installabilityErrors.map((e) => e.errorId).join(", "));
} finally {
  await browser.close();
  server.close();
}
