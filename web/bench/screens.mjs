// SPDX-License-Identifier: MIT
// The docs' views of the browser build: the sandbox with its on-screen controls at a phone's 844x390
// (landscape) and at 2340x1080, and the debug view (F3) with the navigation mesh at 2340x1080. Run after a
// build: node web/bench/screens.mjs [OUT_DIR]
import { launch, openGame, serve, waitForFrames } from "../tests/harness.mjs";

const out = process.argv[2] || new URL("../../docs/", import.meta.url).pathname;
const server = await serve();
const browser = await launch();
for (const [width, height] of [[844, 390], [2340, 1080]]) {
  const { page } = await openGame(browser, server.url, "?scene=SandboxScene", { width, height });
  await waitForFrames(page, 60);
  await page.screenshot({ path: `${out}/web_sandbox_${width}x${height}.png` });
  if (width === 2340) {
    await page.keyboard.press("F3");
    await waitForFrames(page, 5);
    await page.screenshot({ path: `${out}/web_nav_debug_${width}x${height}.png` });
  }
  await page.close();
}
await browser.close();
await server.close();
