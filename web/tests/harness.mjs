// SPDX-License-Identifier: MIT
// What the browser tests share: a small static server for build/web, the system's chromium driven over the
// DevTools protocol (puppeteer-core), touches sent as the phone's, and reading a screenshot's pixels.
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { extname, join, normalize } from "node:path";
import { inflateSync } from "node:zlib";
import puppeteer from "puppeteer-core";

export const webDir = process.env.GP_WEB_DIR || new URL("../../build/web/", import.meta.url).pathname;

const types = {
  ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".data": "application/octet-stream",
  ".json": "application/json",
};

// The headers that make a page cross-origin isolated, which browsers require before they share memory
// between threads.
const isolation = { "Cross-Origin-Opener-Policy": "same-origin", "Cross-Origin-Embedder-Policy": "require-corp" };

// Serves build/web on a free localhost port, cross-origin isolated when asked; resolves to { url, close }.
export async function serve(dir = webDir, { isolated = false } = {}) {
  const server = createServer(async (request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, "http://x").pathname));
    const file = join(dir, path.endsWith("/") ? path + "index.html" : path);
    try {
      if (!(await stat(file)).isFile()) throw new Error("not a file");
      response.writeHead(200, { "Content-Type": types[extname(file)] || "application/octet-stream",
                                ...(isolated ? isolation : {}) });
      response.end(await readFile(file));
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return { url: `http://127.0.0.1:${server.address().port}/`, close: () => new Promise((r) => server.close(r)) };
}

// Debian's chromium, headless, with WebGL 2 on its software rasteriser.
export async function launch() {
  return puppeteer.launch({
    executablePath: process.env.GP_CHROMIUM || "/usr/bin/chromium",
    headless: true,
    args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
           "--autoplay-policy=no-user-gesture-required", "--disable-dev-shm-usage"],
  });
}

// A page at a phone's landscape size, with touch, that keeps every console error and page error it sees,
// and every line the game logs.
export async function openGame(browser, baseUrl, query = "", { width = 844, height = 390 } = {}) {
  const page = await browser.newPage();
  await page.setViewport({ width, height, deviceScaleFactor: 1, hasTouch: true, isMobile: true, isLandscape: true });
  const errors = [];
  const log = [];
  page.on("console", (message) => {
    log.push(message.text());
    if (message.type() === "error") errors.push(message.text());
  });
  page.on("pageerror", (error) => errors.push(String(error)));
  await page.goto(baseUrl + "index.html" + query, { waitUntil: "load" });
  await waitForFrames(page, 3);
  return { page, errors, log };
}

export async function state(page) {
  return page.evaluate(() => window.gingerpaw.state());
}

// Waits until the game has run `count` frames more than it had (or the given frame, from the start).
export async function waitForFrames(page, count, timeout = 60000) {
  const start = await page.evaluate(() => (window.gingerpaw && window.Module._gp_web_state ? window.gingerpaw.state().frame : 0))
    .catch(() => 0);
  await page.waitForFunction(
    (target) => window.Module && window.Module.calledRun && window.gingerpaw.state().frame >= target,
    { timeout, polling: 50 }, start + count);
}

// The canvas's size in CSS pixels and the UI's scale for a 1920x1080 reference canvas that matches width and
// height half and half, as the game's play canvas does.
export async function uiScale(page) {
  const { width, height } = await page.evaluate(() => ({ width: innerWidth, height: innerHeight }));
  return { width, height, scale: Math.sqrt((width / 1920) * (height / 1080)) };
}

// One finger down at (x0, y0), moved to (x1, y1) over `steps` frames, held `holdFrames`, then lifted.
export async function drag(page, from, to, { steps = 8, holdFrames = 20, id = 1 } = {}) {
  const cdp = await page.createCDPSession();
  const point = (x, y) => [{ x, y, id, radiusX: 4, radiusY: 4, force: 1 }];
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: point(from.x, from.y) });
  for (let i = 1; i <= steps; ++i) {
    const x = from.x + ((to.x - from.x) * i) / steps;
    const y = from.y + ((to.y - from.y) * i) / steps;
    await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: point(x, y) });
    await waitForFrames(page, 1);
  }
  await waitForFrames(page, holdFrames);
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await cdp.detach();
}

// A PNG screenshot's pixels as { width, height, rgba }: 8-bit RGB or RGBA, not interlaced (what chromium
// writes).
export function decodePng(buffer) {
  let offset = 8;
  let width = 0, height = 0, channels = 0;
  const data = [];
  while (offset < buffer.length) {
    const length = buffer.readUInt32BE(offset);
    const type = buffer.toString("ascii", offset + 4, offset + 8);
    const body = buffer.subarray(offset + 8, offset + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0) throw new Error("PNG: only 8-bit, non-interlaced images");
      channels = { 2: 3, 6: 4 }[body[9]];
      if (!channels) throw new Error(`PNG: colour type ${body[9]} not read`);
    } else if (type === "IDAT") {
      data.push(body);
    }
    offset += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const out = Buffer.alloc(width * height * 4);
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; ++i) {
      const left = i >= channels ? line[i - channels] : 0;
      const up = previous[i];
      const upLeft = i >= channels ? previous[i - channels] : 0;
      let add = 0;
      if (filter === 1) add = left;
      else if (filter === 2) add = up;
      else if (filter === 3) add = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - upLeft;
        const pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - upLeft);
        add = pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      }
      line[i] = (line[i] + add) & 0xff;
    }
    for (let x = 0; x < width; ++x) {
      out[(y * width + x) * 4] = line[x * channels];
      out[(y * width + x) * 4 + 1] = line[x * channels + 1];
      out[(y * width + x) * 4 + 2] = line[x * channels + 2];
      out[(y * width + x) * 4 + 3] = channels === 4 ? line[x * channels + 3] : 255;
    }
    previous = line;
  }
  return { width, height, rgba: out };
}

// How many distinct colours (quantised to 4 bits a channel) an image holds: a blank frame has one or two.
export function colourCount({ rgba }) {
  const seen = new Set();
  for (let i = 0; i < rgba.length; i += 4) seen.add(((rgba[i] >> 4) << 8) | ((rgba[i + 1] >> 4) << 4) | (rgba[i + 2] >> 4));
  return seen.size;
}
