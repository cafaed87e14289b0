// SPDX-License-Identifier: MIT
// How long the browser build takes from navigation to its first frame, in headless chromium: the median of
// RUNS loads (default 5), each in a fresh page. Run after a build: node web/bench/start.mjs; ISOLATED=1 serves
// the page cross-origin isolated, so the threaded build runs when it is built.
import { launch, serve, webDir } from "../tests/harness.mjs";

const runs = Number(process.env.RUNS || 5);
const server = await serve(webDir, { isolated: process.env.ISOLATED === "1" });
const browser = await launch();
const times = [];
let build = "";
for (let i = 0; i < runs; ++i) {
  const page = await browser.newPage();
  await page.setViewport({ width: 844, height: 390, hasTouch: true, isMobile: true, isLandscape: true });
  await page.goto(server.url + "index.html", { waitUntil: "load" });
  await page.waitForFunction(() => window.Module && window.Module.calledRun && window.gingerpaw.state().frame >= 1,
    { polling: "raf", timeout: 60000 });
  times.push(await page.evaluate(() => performance.now()));
  build = await page.evaluate(() => window.gingerpaw.build);
  await page.close();
}
await browser.close();
await server.close();
times.sort((a, b) => a - b);
console.log(`web start to first frame (${build} build): median ${times[Math.floor(runs / 2)].toFixed(0)} ms over ${runs} loads ` +
  `(min ${times[0].toFixed(0)}, max ${times[runs - 1].toFixed(0)})`);
