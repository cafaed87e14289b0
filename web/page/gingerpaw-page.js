// SPDX-License-Identifier: MIT
// The page around the game: it sizes the canvas to the screen, mounts the player's storage before the game
// starts, loads the navigation library, asks for full screen and landscape on the first tap, wakes the audio on the first touch, pauses
// when the tab is hidden, and passes "?scene=NAME" on to the game. It loads the threaded build when the page is
// cross-origin isolated (browsers give shared memory to no other page) and that build lies beside it, and the
// single-thread build everywhere else.
"use strict";
(function () {
  const canvas = document.getElementById("canvas");
  const status = document.getElementById("status");
  const params = new URLSearchParams(window.location.search);
  const args = [];
  if (params.get("scene")) args.push("--scene", params.get("scene"));
  if (params.get("mute") === "1") args.push("--mute");
  if (params.get("verbose") === "1") args.push("--verbose");

  // The drawing buffer follows the canvas's size on the screen, in device pixels.
  function fitCanvas() {
    const ratio = window.devicePixelRatio || 1;
    const width = Math.round(canvas.clientWidth * ratio);
    const height = Math.round(canvas.clientHeight * ratio);
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
  }
  window.addEventListener("resize", fitCanvas);
  fitCanvas();

  // What the storage has reached: the tests and the game's log read it.
  const storage = { mounted: false, pending: 0, persisted: 0, failed: 0, journaled: 0, replayed: 0, lastError: "" };
  const journalKey = "gingerpaw.storage.journal";
  const journal = { seq: 0 };
  // This page's mark on its journal entries: another tab of the game may write the journal after this one.
  const tab = Math.random().toString(36).slice(2);
  // Drops the journal once its files have landed in IndexedDB: only the entry `seq` of page `by`, when given,
  // not one written since.
  function dropJournal(by, seq) {
    try {
      if (by !== undefined) {
        const entry = JSON.parse(localStorage.getItem(journalKey) || "null");
        if (!entry || entry.tab !== by || entry.seq !== seq) return;
      }
      localStorage.removeItem(journalKey);
    } catch (error) {
      console.warn("storage: cannot drop the journal: " + error);
    }
  }
  // Files flushed whose copy to IndexedDB had not landed when the page last closed: they are newer than what
  // IndexedDB holds. Laid over it, then copied there.
  function replayJournal() {
    let entry = null;
    try {
      entry = JSON.parse(localStorage.getItem(journalKey) || "null");
    } catch (error) {
      console.warn("storage: the journal is unreadable and is dropped: " + error);
      dropJournal();
      return;
    }
    if (!entry || typeof entry.files !== "object") return;
    for (const [path, text] of Object.entries(entry.files)) {
      if (typeof path === "string" && path.startsWith("/data/") && typeof text === "string") {
        Module.FS.writeFile(path, text);
        storage.replayed += 1;
      }
    }
    Module.gpPersistReplay(entry);
  }

  const Module = {
    canvas: canvas,
    arguments: args,
    gpStorage: storage,
    print: (text) => console.log(text),
    printErr: (text) => (/\b(error|failed)\b/i.test(text) ? console.error(text) : console.log(text)),
    locateFile: (path) => path,
    preRun: [function () {
      // Recast/Detour (their own WebAssembly) are ready before the game builds its first scene's mesh.
      Module.addRunDependency("gingerpaw-navigation");
      import("./gingerpaw-nav.js")
        .then((nav) => nav.load())
        .then((bridge) => { Module.gpNav = bridge; })
        .catch((error) => console.error("nav: cannot load Recast/Detour: " + error))
        .finally(() => Module.removeRunDependency("gingerpaw-navigation"));
      // The settings folder is the browser's IndexedDB, read in before the game opens its store.
      Module.FS.mkdir("/data");
      Module.FS.mount(Module.IDBFS, {}, "/data");
      Module.addRunDependency("gingerpaw-storage");
      Module.FS.syncfs(true, (error) => {
        if (error) console.warn("storage: cannot read the saved settings: " + error);
        replayJournal();
        storage.mounted = true;
        Module.removeRunDependency("gingerpaw-storage");
      });
    }],
    // The settings store wrote its files (`file` and its backup in `dir`). IndexedDB writes only
    // asynchronously, so before the copy there starts, the files go into the journal in localStorage, which
    // the browser keeps at once: the flush returns with the files stored even if the page dies the next
    // moment. The journal is dropped once a copy that started after it has landed in IndexedDB, and laid
    // over what IndexedDB holds when the page starts. A flush in flight is followed by another, so the last
    // one written always reaches storage.
    gpPersist: function (dir, file) {
      const seq = ++journal.seq;
      const files = {};
      for (const name of [file, file + ".bak"]) {
        const path = dir + "/" + name;
        if (Module.FS.analyzePath(path).exists) files[path] = Module.FS.readFile(path, { encoding: "utf8" });
      }
      let journaled = false;
      try {
        localStorage.setItem(journalKey, JSON.stringify({ tab, seq, files }));
        journaled = true;
        storage.journaled += 1;
      } catch (error) {
        console.warn("storage: cannot keep the settings in the journal, only IndexedDB will have them: " + error);
      }
      storage.pending += 1;
      Module.FS.syncfs(false, (error) => {
        storage.pending -= 1;
        if (error) {
          storage.failed += 1;
          storage.lastError = String(error);
          console.error("storage: settings not saved: " + error);
          return;
        }
        storage.persisted += 1;
        if (journaled && seq === journal.seq) dropJournal(tab, seq);
      });
      return journaled ? 1 : 0;
    },
    // The journal's files, laid over IndexedDB's at the start, are copied there; the journal stays until
    // that has landed.
    gpPersistReplay: function (entry) {
      const seq = journal.seq;
      storage.pending += 1;
      Module.FS.syncfs(false, (error) => {
        storage.pending -= 1;
        if (error) {
          storage.failed += 1;
          storage.lastError = String(error);
          console.error("storage: settings not saved: " + error);
        } else if (seq === journal.seq) {
          storage.persisted += 1;
          dropJournal(entry.tab, entry.seq);
        }
      });
    },
    onRuntimeInitialized: function () {
      status.classList.add("gone");
    },
    setStatus: (text) => {
      if (text) status.textContent = text.replace(/\(\d+\/\d+\)/, "");
    },
  };
  window.Module = Module;

  // First touch or click: full screen, landscape where the browser allows, and sound (browsers start the
  // audio suspended until the player does something).
  let asked = false;
  function firstGesture() {
    resumeAudio();
    if (asked) return;
    asked = true;
    const root = document.documentElement;
    const request = root.requestFullscreen || root.webkitRequestFullscreen;
    if (request && !document.fullscreenElement && params.get("fullscreen") !== "0") {
      Promise.resolve(request.call(root, { navigationUI: "hide" }))
        .then(() => screen.orientation && screen.orientation.lock && screen.orientation.lock("landscape"))
        .catch(() => {});
    }
  }
  function resumeAudio() {
    const contexts = [];
    if (Module.AL && Module.AL.currentCtx) contexts.push(Module.AL.currentCtx.audioCtx);
    if (Module.SDL2 && Module.SDL2.audioContext) contexts.push(Module.SDL2.audioContext);
    for (const context of contexts) if (context && context.state === "suspended") context.resume();
  }
  for (const kind of ["touchstart", "pointerdown", "keydown"])
    window.addEventListener(kind, firstGesture, { capture: true, passive: true });

  // A hidden tab stops the frame loop and the sound; it goes on where it was when the tab comes back.
  document.addEventListener("visibilitychange", () => {
    if (!Module.pauseMainLoop) return;
    const contexts = Module.AL && Module.AL.currentCtx ? [Module.AL.currentCtx.audioCtx] : [];
    if (document.hidden) {
      Module.pauseMainLoop();
      for (const context of contexts) context.suspend();
    } else {
      Module.resumeMainLoop();
      for (const context of contexts) context.resume();
    }
  });

  // Which build runs: gingerpaw-builds.json (written by the build) says which lie beside the page.
  function loadGame(build) {
    window.gingerpaw.build = build;
    const script = document.createElement("script");
    script.src = build === "threads" ? "gingerpaw-mt.js" : "gingerpaw.js";
    script.async = true;
    document.body.appendChild(script);
  }
  fetch("gingerpaw-builds.json", { cache: "no-cache" })
    .then((response) => (response.ok ? response.json() : {}))
    .catch(() => ({}))
    .then((builds) => loadGame(window.crossOriginIsolated && builds.threads ? "threads" : "single"));

  // What the tests read: the game's state, and setting a stored value.
  window.gingerpaw = {
    state: () => JSON.parse(Module.UTF8ToString(Module._gp_web_state())),
    navPath: (from, to) => JSON.parse(Module.UTF8ToString(Module.ccall("gp_web_nav_path", "number", ["string", "string"], [from, to]))),
    placeCat: (x, y, z, yaw) => Module.ccall("gp_web_place_cat", "number", ["number", "number", "number", "number"], [x, y, z, yaw]) === 1,
    navDebug: () => JSON.parse(Module.UTF8ToString(Module._gp_web_nav_debug())),
    screenPoint: (path) => JSON.parse(Module.UTF8ToString(Module.ccall("gp_web_screen_point", "number", ["string"], [path]))),
    setPref: (key, value) => Module.ccall("gp_web_set_pref", "number", ["string", "number"], [key, value]) === 1,
    storage: storage,
  };
})();
