// SPDX-License-Identifier: MIT
// The browser build in a real browser: headless chromium on its software GL, driven over DevTools.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { existsSync } from "node:fs";
import { readFile } from "node:fs/promises";
import { join } from "node:path";
import { colourCount, decodePng, drag, launch, openGame, serve, state, uiScale, waitForFrames, webDir } from "./harness.mjs";

let server;
let browser;
before(async () => {
  server = await serve();
  browser = await launch();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

describe("the page", () => {
  for (const size of [{ width: 844, height: 390 }, { width: 2340, height: 1080 }]) {
    test(`opens on the menu at ${size.width}x${size.height} without console errors, its first frames drawn`, async () => {
      const { page, errors, log } = await openGame(browser, server.url, "", size);
      await waitForFrames(page, 10);
      assert.deepEqual(log.filter((line) => line.includes("ui:")), [], "the UI finds its font and draws its text");
      const shot = decodePng(await page.screenshot({ type: "png" }));
      assert.equal(shot.width, size.width);
      assert.ok(colourCount(shot) > 40, `the frame holds only ${colourCount(shot)} colours: it looks blank`);
      const s = await state(page);
      assert.equal(s.scene, "MainMenu");
      // The drawing buffer follows the screen, so nothing is stretched or cut.
      const canvas = await page.evaluate(() => [document.getElementById("canvas").width, document.getElementById("canvas").height]);
      assert.deepEqual(canvas, [size.width, size.height]);
      assert.deepEqual(errors, []);
      await page.close();
    });
  }
});

describe("touch controls", () => {
  test("a push on the joystick walks the cat and a drag on the right half turns it", async () => {
    const { page, errors } = await openGame(browser, server.url, "?scene=SandboxScene");
    await waitForFrames(page, 30);
    const { width, height, scale } = await uiScale(page);
    // The stick's centre: 290, 270 reference pixels from the bottom-left corner.
    const stick = { x: 290 * scale, y: height - 270 * scale };
    const start = (await state(page)).cat;
    assert.ok(start, "the sandbox has a cat");

    await drag(page, stick, { x: stick.x, y: stick.y - 120 * scale }, { holdFrames: 40 });
    await waitForFrames(page, 5);
    const walked = (await state(page)).cat;
    const distance = Math.hypot(walked.x - start.x, walked.z - start.z);
    assert.ok(distance > 0.3, `the cat moved ${distance.toFixed(3)} units`);

    const look = { x: width * 0.7, y: height * 0.5 };
    await drag(page, look, { x: look.x + width * 0.2, y: look.y }, { holdFrames: 5, id: 2 });
    await waitForFrames(page, 5);
    const turned = (await state(page)).cat;
    const yawChange = Math.abs(((turned.yaw - walked.yaw + 540) % 360) - 180);
    assert.ok(yawChange > 5, `the cat turned ${yawChange.toFixed(2)} degrees`);
    assert.ok(Math.hypot(turned.x - walked.x, turned.z - walked.z) < 0.2, "turning does not walk");
    assert.deepEqual(errors, []);
    await page.close();
  });
});

describe("settings in the browser's storage", () => {
  test("a flushed setting is still there after the page reloads", async () => {
    const { page, errors } = await openGame(browser, server.url);
    assert.equal(await page.evaluate(() => window.gingerpaw.setPref("web.reloaded", 7)), true);
    await page.waitForFunction(() => window.gingerpaw.storage.pending === 0 && window.gingerpaw.storage.persisted > 0);
    await page.reload({ waitUntil: "load" });
    await waitForFrames(page, 3);
    assert.equal((await state(page)).prefs["web.reloaded"], 7);
    assert.deepEqual(errors, []);
    await page.close();
  });

  test("a setting whose flush has returned survives the page being killed at once", async () => {
    const context = await browser.createBrowserContext();
    const { page } = await openGame(context, server.url);
    // The flush and the crash in one go: the page gets no turn of its event loop in between.
    const cdp = await page.createCDPSession();
    await page.evaluate(() => window.gingerpaw.setPref("web.killed", 11) || Promise.reject(new Error("flush failed")));
    const crashed = new Promise((resolve) => page.once("error", resolve));
    cdp.send("Page.crash").catch(() => {});  // answered by no one: the page is gone
    await crashed;
    const { page: again, errors } = await openGame(context, server.url);
    assert.equal((await state(again)).prefs["web.killed"], 11);
    // Copied on to IndexedDB, the journal is dropped.
    await again.waitForFunction(() => window.gingerpaw.storage.pending === 0);
    assert.equal(await again.evaluate(() => window.gingerpaw.storage.replayed > 0), true);
    assert.equal(await again.evaluate(() => localStorage.getItem("gingerpaw.storage.journal")), null);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test("a damaged store is set aside and the backup's values are used", async () => {
    const { page } = await openGame(browser, server.url);
    // Two flushes: the second keeps the first as the backup.
    await page.evaluate(() => window.gingerpaw.setPref("web.kept", 1) && window.gingerpaw.setPref("web.kept", 2));
    await page.waitForFunction(() => window.gingerpaw.storage.pending === 0);
    await page.evaluate(() => new Promise((resolve, reject) => {
      window.Module.FS.writeFile("/data/prefs.json", "{ not json");
      window.Module.FS.syncfs(false, (error) => (error ? reject(error) : resolve()));
    }));
    await page.reload({ waitUntil: "load" });
    await waitForFrames(page, 3);
    assert.equal((await state(page)).prefs["web.kept"], 1);
    const files = await page.evaluate(() => window.Module.FS.readdir("/data"));
    assert.ok(files.includes("prefs.json.damaged-1"), `the damaged file is kept aside: ${files.join(", ")}`);
    const kept = await page.evaluate(() => window.Module.FS.readFile("/data/prefs.json.damaged-1", { encoding: "utf8" }));
    assert.equal(kept, "{ not json");
    await page.close();
  });
});

describe("navigation in the browser", () => {
  test("the granny walks her routine in the sandbox, and her routine's paths are the desktop's", async () => {
    // A fresh profile: the storage tests leave a damaged store behind in the shared one.
    const context = await browser.createBrowserContext();
    const { page, errors } = await openGame(context, server.url, "?scene=SandboxScene");
    const start = await state(page);
    assert.ok(start.navPolygons > 0, "the sandbox has a navigation mesh");
    assert.ok(start.granny, "the sandbox has a granny");
    // She heads for her first routine point at once: some frames later she has walked, on the floor.
    const seen = [start.granny];
    for (let i = 0; i < 4; ++i) {
      await waitForFrames(page, 40);
      seen.push((await state(page)).granny);
    }
    const walked = Math.hypot(seen.at(-1).x - start.granny.x, seen.at(-1).z - start.granny.z);
    assert.ok(walked > 0.5, `the granny walked ${walked.toFixed(3)} units`);
    for (const at of seen) assert.ok(Math.abs(at.y) < 0.1, `the granny stands on the floor (y ${at.y})`);

    // The paths between her routine's points, against the desktop's recorded ones.
    const recorded = JSON.parse(await readFile(new URL("./routine_paths.json", import.meta.url), "utf8"));
    const tolerance = recorded.toleranceUnits;
    for (const expected of recorded.paths) {
      // The granny has left her start by now: that path is the desktop test's alone.
      if (expected.from === "/Cast/Granny") continue;
      const from = expected.from;
      const path = await page.evaluate((a, b) => window.gingerpaw.navPath(a, b), from, expected.to);
      const what = `${from} -> ${expected.to}`;
      assert.equal(path.status, "complete", what);
      assert.equal(path.corners.length, expected.corners.length, `${what}: ${JSON.stringify(path.corners)}`);
      path.corners.forEach((corner, i) => {
        const off = Math.hypot(...corner.map((v, k) => v - expected.corners[i][k]));
        assert.ok(off < tolerance, `${what}, corner ${i} is ${off.toFixed(3)} units from the desktop's`);
      });
    }
    assert.deepEqual(errors, []);
    await context.close();
  });
});

describe("the debug view in the browser", () => {
  test("F3 shows the navigation mesh drawn as on desktop, and F3 again hides it", async () => {
    const context = await browser.createBrowserContext();
    const { page, errors } = await openGame(context, server.url, "?scene=SandboxScene");
    await waitForFrames(page, 10);
    const recorded = JSON.parse(await readFile(new URL("./routine_paths.json", import.meta.url), "utf8")).debugDrawing;
    assert.equal((await page.evaluate(() => window.gingerpaw.navDebug())).shown, false);
    await page.keyboard.press("F3");
    await waitForFrames(page, 3);
    const drawn = await page.evaluate(() => window.gingerpaw.navDebug());
    assert.equal(drawn.shown, true);
    assert.equal(drawn.triangles, recorded.triangles, "the mesh's drawing is the desktop's");
    // The mesh's lines, and the granny's way ahead: at most four corners the crowd steers her by.
    assert.ok(drawn.lines >= recorded.meshLines && drawn.lines <= recorded.meshLines + 4,
              `${drawn.lines} lines against the desktop's ${recorded.meshLines} of the mesh`);
    await page.keyboard.press("F3");
    await waitForFrames(page, 3);
    assert.equal((await page.evaluate(() => window.gingerpaw.navDebug())).shown, false);
    assert.deepEqual(errors, []);
    await context.close();
  });
});

describe("tap to act", () => {
  test("a tap on the TV acts on it within the cat's reach, and not from across the room", async () => {
    // A fresh profile: the storage tests leave a damaged store behind in the shared one.
    const context = await browser.createBrowserContext();
    const { page, errors } = await openGame(context, server.url, "?scene=SandboxScene");
    await waitForFrames(page, 30);
    const { height } = await uiScale(page);
    const tv = "/House/LivingRoom/TV";
    // In front of the TV, facing it: first too far for a paw (1.5 units), then close.
    for (const { x, acts } of [{ x: 2.3, acts: false }, { x: 1.5, acts: true }]) {
      assert.ok(await page.evaluate((x) => window.gingerpaw.placeCat(x, 0, -0.6, -90), x), "the sandbox has a cat");
      await waitForFrames(page, 5);
      const seen = await page.evaluate((path) => window.gingerpaw.screenPoint(path), tv);
      assert.ok(seen.depth > 0, `the TV is in view from x ${x}`);
      // A little above the TV's base, in CSS pixels from the top (the game counts from the bottom).
      const at = { x: seen.x, y: height - seen.y - 20 };
      await drag(page, at, at, { steps: 1, holdFrames: 3, id: 3 });
      await waitForFrames(page, 5);
      const acted = (await state(page)).acted;
      assert.equal(acted.includes("TV"), acts, `from x ${x} the tap acted on ${JSON.stringify(acted)}`);
    }
    assert.deepEqual(errors, []);
    await context.close();
  });
});

describe("threads where the page is isolated", () => {
  // The threaded build is built only when asked (scripts/web --build --threads): without it an isolated page
  // falls back to the single-thread build.
  const threadedBuilt = existsSync(join(webDir, "gingerpaw-mt.js"));
  const cases = [
    { isolated: false, build: "single" },
    { isolated: true, build: threadedBuilt ? "threads" : "single" },
  ];
  for (const { isolated, build } of cases) {
    test(`served ${isolated ? "" : "not "}cross-origin isolated, the ${build === "threads" ? "threaded" : "single-thread"} build plays`, async () => {
      const site = await serve(webDir, { isolated });
      const context = await browser.createBrowserContext();
      try {
        const { page, errors } = await openGame(context, site.url, "?scene=SandboxScene");
        await waitForFrames(page, 20);
        const seen = await page.evaluate(() => ({ isolated: window.crossOriginIsolated, build: window.gingerpaw.build }));
        assert.deepEqual(seen, { isolated, build });
        const s = await state(page);
        assert.equal(s.threads, build === "threads", "the game's own word on whether it has threads");
        assert.equal(s.scene, "SandboxScene");
        const shot = decodePng(await page.screenshot({ type: "png" }));
        assert.ok(colourCount(shot) > 40, `the frame holds only ${colourCount(shot)} colours: it looks blank`);
        // It plays: a push on the joystick walks the cat.
        const { height, scale } = await uiScale(page);
        const stick = { x: 290 * scale, y: height - 270 * scale };
        await drag(page, stick, { x: stick.x, y: stick.y - 120 * scale }, { holdFrames: 30 });
        const walked = (await state(page)).cat;
        assert.ok(Math.hypot(walked.x - s.cat.x, walked.z - s.cat.z) > 0.3, "the cat walks");
        assert.deepEqual(errors, []);
      } finally {
        await context.close();
        await site.close();
      }
    });
  }
});
