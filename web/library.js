// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The page's side of the web backend (src/platform/backend/web/WebPage.h): canvases, events,
// Web Audio, the clock, pads, full screen and the end of the game.

mergeInto(LibraryManager.library, {
  $VelmoraPage__deps: ['$Asyncify'],
  $VelmoraPage__postset: "Module['velmoraPage'] = VelmoraPage;",
  $VelmoraPage: {
    // Must match platform::EventKind.
    kinds: {MouseMove: 0, ButtonDown: 1, ButtonUp: 2, KeyDown: 3, KeyUp: 4, FocusGained: 5, FocusLost: 6,
            Minimized: 7, Restored: 8, CloseRequested: 9, Exposed: 10, QuitRequested: 13},
    // KeyboardEvent.code to PC set-1 scan codes (extended keys with 0x80 added).
    scanCodes: {
      Escape: 0x01, Digit1: 0x02, Digit2: 0x03, Digit3: 0x04, Digit4: 0x05, Digit5: 0x06, Digit6: 0x07,
      Digit7: 0x08, Digit8: 0x09, Digit9: 0x0A, Digit0: 0x0B, Minus: 0x0C, Equal: 0x0D, Backspace: 0x0E,
      Tab: 0x0F, KeyQ: 0x10, KeyW: 0x11, KeyE: 0x12, KeyR: 0x13, KeyT: 0x14, KeyY: 0x15, KeyU: 0x16,
      KeyI: 0x17, KeyO: 0x18, KeyP: 0x19, BracketLeft: 0x1A, BracketRight: 0x1B, Enter: 0x1C,
      ControlLeft: 0x1D, KeyA: 0x1E, KeyS: 0x1F, KeyD: 0x20, KeyF: 0x21, KeyG: 0x22, KeyH: 0x23,
      KeyJ: 0x24, KeyK: 0x25, KeyL: 0x26, Semicolon: 0x27, Quote: 0x28, Backquote: 0x29, ShiftLeft: 0x2A,
      Backslash: 0x2B, KeyZ: 0x2C, KeyX: 0x2D, KeyC: 0x2E, KeyV: 0x2F, KeyB: 0x30, KeyN: 0x31, KeyM: 0x32,
      Comma: 0x33, Period: 0x34, Slash: 0x35, ShiftRight: 0x36, NumpadMultiply: 0x37, AltLeft: 0x38,
      Space: 0x39, CapsLock: 0x3A, F1: 0x3B, F2: 0x3C, F3: 0x3D, F4: 0x3E, F5: 0x3F, F6: 0x40, F7: 0x41,
      F8: 0x42, F9: 0x43, F10: 0x44, NumLock: 0x45, ScrollLock: 0x46, Numpad7: 0x47, Numpad8: 0x48,
      Numpad9: 0x49, NumpadSubtract: 0x4A, Numpad4: 0x4B, Numpad5: 0x4C, Numpad6: 0x4D, NumpadAdd: 0x4E,
      Numpad1: 0x4F, Numpad2: 0x50, Numpad3: 0x51, Numpad0: 0x52, NumpadDecimal: 0x53,
      IntlBackslash: 0x56, F11: 0x57, F12: 0x58, NumpadEnter: 0x9C, ControlRight: 0x9D,
      NumpadDivide: 0xB5, PrintScreen: 0xB7, AltRight: 0xB8, Pause: 0xC5, Home: 0xC7, ArrowUp: 0xC8,
      PageUp: 0xC9, ArrowLeft: 0xCB, ArrowRight: 0xCD, End: 0xCF, ArrowDown: 0xD0, PageDown: 0xD1,
      Insert: 0xD2, Delete: 0xD3, MetaLeft: 0xDB, MetaRight: 0xDC, ContextMenu: 0xDD,
    },
    // The browser keeps these for itself: reload, its own full screen and its tools.
    browserKeys: {F5: true, F11: true, F12: true},
    wholeShareTenths: 9,  // as the desktop: a whole factor is kept where it fills nine tenths of the fit
    windows: {},      // id -> {canvas, frame (640 by 480 canvas), width, height, owner}
    order: [],
    stage: null,
    wake: null,       // resumes the game's wait
    waitTimer: null,
    waitingForEvent: false,
    stepBudget: 0,
    stepDone: null,
    unloading: false,
    ended: false,
    audio: null,
    audioFrames: 0,
    audioWanted: false,
    audioCalls: 0,
    audioPeak: 0,
    started: false,
    frameCosts: [],
    firstPictureMs: -1,

    post: function(kind, window, x, y, scanCode, repeat) {
      Module['_velmora_web_event'](kind, window, x | 0, y | 0, scanCode | 0, repeat ? 1 : 0);
      if (VelmoraPage.waitingForEvent) VelmoraPage.resume();
    },

    resume: function() {
      var wake = VelmoraPage.wake;
      if (VelmoraPage.ended) return;
      if (!wake) return;
      VelmoraPage.wake = null;
      VelmoraPage.waitingForEvent = false;
      if (VelmoraPage.waitTimer !== null) clearTimeout(VelmoraPage.waitTimer);
      VelmoraPage.waitTimer = null;
      wake();
    },

    // Tests of a stepped run (?step): the game waits at its first frame until told to go on;
    // step(n) lets n frames pass and resolves once the game waits again.
    ready: function() { return !!VelmoraPage.wake && !VelmoraPage.waitingForEvent; },
    step: function(n) {
      return new Promise(function(resolve) {
        if (n <= 0) return resolve();
        VelmoraPage.stepBudget = n - 1;
        VelmoraPage.stepDone = resolve;
        VelmoraPage.resume();
      });
    },

    // Where a frame of w by h goes in the stage: the same rule as the desktop's.
    fit: function(outW, outH, w, h) {
      if (outW <= 0 || outH <= 0) return {x: 0, y: 0, w: 0, h: 0, scale: 0};
      var scale = Math.min(outW / w, outH / h);
      var whole = Math.floor(scale);
      // In whole numbers, so that exactly nine tenths counts as reached.
      var fitting = Math.min(outW * h, outH * w);
      if (scale >= 1 && whole * 10 * w * h >= VelmoraPage.wholeShareTenths * fitting) scale = whole;
      var fw = Math.max(1, Math.round(w * scale)), fh = Math.max(1, Math.round(h * scale));
      return {x: Math.trunc((outW - fw) / 2), y: Math.trunc((outH - fh) / 2), w: fw, h: fh, scale: scale};
    },

    mainWindow: function() { return VelmoraPage.order.length ? VelmoraPage.windows[VelmoraPage.order[0]] : null; },

    layout: function() {
      var main = VelmoraPage.mainWindow();
      if (!main) return;
      var ratio = window.devicePixelRatio || 1;
      var stage = VelmoraPage.stage;
      var outW = Math.round(stage.clientWidth * ratio), outH = Math.round(stage.clientHeight * ratio);
      var placed = VelmoraPage.fit(outW, outH, main.width, main.height);
      VelmoraPage.order.forEach(function(id) {
        var win = VelmoraPage.windows[id];
        var w = Math.max(1, Math.round(win.width * placed.scale)), h = Math.max(1, Math.round(win.height * placed.scale));
        var x = placed.x + Math.trunc((placed.w - w) / 2), y = placed.y + Math.trunc((placed.h - h) / 2);
        if (win.canvas.width !== w || win.canvas.height !== h) {
          win.canvas.width = w;
          win.canvas.height = h;
        }
        var style = win.canvas.style;
        style.left = (x / ratio) + 'px';
        style.top = (y / ratio) + 'px';
        style.width = (w / ratio) + 'px';
        style.height = (h / ratio) + 'px';
        win.scale = placed.scale;
        VelmoraPage.draw(win);
      });
    },

    // Nearest-neighbour at a whole factor; a fractional one goes through the next whole factor
    // up, then smoothly down, so the pixels stay sharp without uneven widths.
    draw: function(win, changed) {
      var canvas = win.canvas, ctx = canvas.getContext('2d');
      var w = canvas.width, h = canvas.height;
      var whole = w % win.width === 0 && h % win.height === 0;
      if (whole && changed) {
        // At a whole factor only the changed parts are scaled again.
        var k = w / win.width;
        ctx.imageSmoothingEnabled = false;
        for (var i = 0, box = changed.rects; i < changed.count; ++i, box += 4) {
          var x = HEAP32[box], y = HEAP32[box + 1], rw = HEAP32[box + 2], rh = HEAP32[box + 3];
          ctx.drawImage(win.frame, x, y, rw, rh, x * k, y * k, rw * k, rh * k);
        }
        return;
      }
      if (whole || w < win.width) {
        ctx.imageSmoothingEnabled = !whole;
        ctx.drawImage(win.frame, 0, 0, w, h);
        return;
      }
      var factor = Math.ceil(w / win.width);
      var big = win.big;
      if (!big || big.width !== win.width * factor) {
        big = win.big = document.createElement('canvas');
        big.width = win.width * factor;
        big.height = win.height * factor;
      }
      var bigCtx = big.getContext('2d');
      bigCtx.imageSmoothingEnabled = false;
      bigCtx.drawImage(win.frame, 0, 0, big.width, big.height);
      ctx.imageSmoothingEnabled = true;
      ctx.imageSmoothingQuality = 'high';
      ctx.drawImage(big, 0, 0, w, h);
    },

    // A pointer position in the page to the window's own pixels, clamped to it.
    toWindow: function(win, clientX, clientY) {
      var rect = win.canvas.getBoundingClientRect();
      var x = Math.floor((clientX - rect.left) * win.width / Math.max(rect.width, 1));
      var y = Math.floor((clientY - rect.top) * win.height / Math.max(rect.height, 1));
      return {x: Math.min(Math.max(x, 0), win.width - 1), y: Math.min(Math.max(y, 0), win.height - 1)};
    },

    pointerWindow: function(target) {
      for (var i = VelmoraPage.order.length - 1; i > 0; --i) {
        var win = VelmoraPage.windows[VelmoraPage.order[i]];
        if (win.canvas === target) return VelmoraPage.order[i];
      }
      return VelmoraPage.order[0];
    },

    pointer: function(e, kind) {
      if (!VelmoraPage.order.length) return;
      var id = VelmoraPage.captured || VelmoraPage.pointerWindow(e.target);
      var at = VelmoraPage.toWindow(VelmoraPage.windows[id], e.clientX, e.clientY);
      VelmoraPage.post(kind, id, at.x, at.y, 0, false);
    },

    listen: function() {
      var K = VelmoraPage.kinds, stage = VelmoraPage.stage;
      stage.addEventListener('pointermove', function(e) { VelmoraPage.pointer(e, K.MouseMove); });
      stage.addEventListener('pointerdown', function(e) {
        if (e.button !== 0) return;
        VelmoraPage.startSound();
        VelmoraPage.captured = VelmoraPage.pointerWindow(e.target);
        stage.setPointerCapture(e.pointerId);
        VelmoraPage.pointer(e, K.ButtonDown);
        e.preventDefault();
      });
      stage.addEventListener('pointerup', function(e) {
        if (e.button !== 0) return;
        VelmoraPage.pointer(e, K.ButtonUp);
        VelmoraPage.captured = 0;
      });
      stage.addEventListener('contextmenu', function(e) { e.preventDefault(); });
      var key = function(e, kind) {
        var code = VelmoraPage.scanCodes[e.code];
        if (code === undefined) return;
        if (kind === K.KeyDown) VelmoraPage.startSound();
        if (!VelmoraPage.browserKeys[e.code] && !e.ctrlKey && !e.metaKey) e.preventDefault();
        VelmoraPage.post(kind, 0, 0, 0, code, e.repeat);
      };
      window.addEventListener('keydown', function(e) { key(e, K.KeyDown); });
      window.addEventListener('keyup', function(e) { key(e, K.KeyUp); });
      window.addEventListener('blur', function() { VelmoraPage.post(K.FocusLost, VelmoraPage.order[0], 0, 0, 0, false); });
      window.addEventListener('focus', function() { VelmoraPage.post(K.FocusGained, VelmoraPage.order[0], 0, 0, 0, false); });
      document.addEventListener('visibilitychange', function() {
        VelmoraPage.post(document.hidden ? K.Minimized : K.Restored, VelmoraPage.order[0], 0, 0, 0, false);
      });
      // Leaving the page closes the game as its window's close box does, so the record is saved.
      window.addEventListener('pagehide', function() {
        if (!VelmoraPage.order.length) return;
        VelmoraPage.unloading = true;
        VelmoraPage.post(K.CloseRequested, VelmoraPage.order[0], 0, 0, 0, false);
        VelmoraPage.resume();  // the game runs to its end here and now
        if (Module['keepNow']) Module['keepNow']();
      });
      window.addEventListener('resize', VelmoraPage.layout);
      document.addEventListener('fullscreenchange', VelmoraPage.layout);
    },

    // Browsers start sound only from a click or a key; the game plays silently until then.
    startSound: function() {
      if (!VelmoraPage.audioWanted || VelmoraPage.audio) {
        if (VelmoraPage.audio && VelmoraPage.audio.state === 'suspended') VelmoraPage.audio.resume();
        return;
      }
      var Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      var context;
      try {
        context = new Context({sampleRate: 44100});
      } catch (e) {
        context = new Context();  // the mixer's rate cannot be had: the browser resamples
      }
      var frames = VelmoraPage.audioFrames;
      var node = context.createScriptProcessor(frames, 0, 2);
      node.onaudioprocess = function(e) {
        var out = e.outputBuffer, n = out.length;
        var left = out.getChannelData(0), right = out.getChannelData(1);
        var ptr = Module['_velmora_web_render_audio'](n);
        if (!ptr) {
          left.fill(0);
          right.fill(0);
          return;
        }
        var samples = HEAPF32.subarray(ptr >> 2, (ptr >> 2) + 2 * n);
        var peak = 0;
        for (var i = 0; i < n; ++i) {
          left[i] = samples[2 * i];
          right[i] = samples[2 * i + 1];
          peak = Math.max(peak, Math.abs(left[i]), Math.abs(right[i]));
        }
        // What the tests see of the sound: that it is asked for, and that it is not silence.
        ++VelmoraPage.audioCalls;
        VelmoraPage.audioPeak = Math.max(VelmoraPage.audioPeak, peak);
      };
      node.connect(context.destination);
      VelmoraPage.audio = context;
      VelmoraPage.audioNode = node;
      if (context.state === 'suspended') context.resume();
    },
  },

  // A save ends with fsync, which here would wait for a whole sync of the kept folder with
  // IndexedDB, and when the page goes away there is no time to wait. The files are whole in
  // memory once written; the backend hands them to the storage after each save, and at once
  // when the page goes away.
  fd_sync__sig: 'ii',
  fd_sync: function(fd) { return 0; },

  velmora_web_now_ms: function() { return performance.now(); },
  velmora_web_epoch_ms: function() { return performance.timeOrigin + performance.now(); },

  velmora_web_clock: function(utc, out) {
    var d = new Date();
    var parts = utc ? [d.getUTCFullYear(), d.getUTCMonth() + 1, d.getUTCDate(), d.getUTCHours(), d.getUTCMinutes(), d.getUTCSeconds()]
                    : [d.getFullYear(), d.getMonth() + 1, d.getDate(), d.getHours(), d.getMinutes(), d.getSeconds()];
    for (var i = 0; i < 6; ++i) HEAP32[(out >> 2) + i] = parts[i];
  },

  velmora_web_create_canvas__deps: ['$VelmoraPage'],
  velmora_web_create_canvas: function(id, width, height, owner) {
    if (!VelmoraPage.started) {
      VelmoraPage.started = true;
      VelmoraPage.stage = document.getElementById('stage');
      VelmoraPage.listen();
    }
    var canvas = document.createElement('canvas');
    canvas.className = owner ? 'dialog' : 'game';
    canvas.setAttribute('aria-label', owner ? 'Dialog' : 'Velmora');
    var frame = document.createElement('canvas');
    frame.width = width;
    frame.height = height;
    var ctx = frame.getContext('2d');
    ctx.fillStyle = '#fff';
    ctx.fillRect(0, 0, width, height);
    VelmoraPage.windows[id] = {canvas: canvas, frame: frame, width: width, height: height, owner: owner};
    VelmoraPage.order.push(id);
    VelmoraPage.stage.appendChild(canvas);
    VelmoraPage.layout();
  },

  velmora_web_destroy_canvas__deps: ['$VelmoraPage'],
  velmora_web_destroy_canvas: function(id) {
    var win = VelmoraPage.windows[id];
    if (!win) return;
    win.canvas.remove();
    delete VelmoraPage.windows[id];
    VelmoraPage.order = VelmoraPage.order.filter(function(other) { return other !== id; });
  },

  velmora_web_present__deps: ['$VelmoraPage'],
  velmora_web_present: function(id, rgba, width, height, rects, count) {
    var win = VelmoraPage.windows[id];
    if (!win) return;
    var image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4), width, height);
    var ctx = win.frame.getContext('2d');
    var box = rects >> 2;
    for (var i = 0; i < count; ++i, box += 4)
      ctx.putImageData(image, 0, 0, HEAP32[box], HEAP32[box + 1], HEAP32[box + 2], HEAP32[box + 3]);
    VelmoraPage.draw(win, count === 1 && HEAP32[(rects >> 2) + 2] === width && HEAP32[(rects >> 2) + 3] === height
                            ? null : {rects: rects >> 2, count: count});
    if (VelmoraPage.firstPictureMs < 0) {
      VelmoraPage.firstPictureMs = performance.now();
      document.body.classList.add('playing');
    }
  },

  velmora_web_fullscreen__deps: ['$VelmoraPage'],
  velmora_web_fullscreen: function(on) {
    var stage = VelmoraPage.stage;
    if (!stage || !stage.requestFullscreen) return 0;
    // The browser asks for a recent click or key; a refusal leaves the page as it is.
    var request = on ? (document.fullscreenElement ? null : stage.requestFullscreen())
                     : (document.fullscreenElement ? document.exitFullscreen() : null);
    if (request) request.catch(function() {});
    return 1;
  },

  velmora_web_wait_frame__deps: ['$VelmoraPage'],
  velmora_web_wait_frame: function(stepped) {
    Asyncify.handleSleep(function(wakeUp) {
      if (VelmoraPage.unloading) return wakeUp();
      if (stepped) {
        if (VelmoraPage.stepBudget > 0) {
          --VelmoraPage.stepBudget;
          return wakeUp();
        }
        VelmoraPage.wake = wakeUp;
        var done = VelmoraPage.stepDone;
        VelmoraPage.stepDone = null;
        if (done) done();
        return;
      }
      VelmoraPage.wake = wakeUp;
      requestAnimationFrame(VelmoraPage.resume);
    });
  },

  velmora_web_wait_event__deps: ['$VelmoraPage'],
  velmora_web_wait_event: function(timeoutMs) {
    Asyncify.handleSleep(function(wakeUp) {
      if (VelmoraPage.unloading) return wakeUp();
      VelmoraPage.wake = wakeUp;
      VelmoraPage.waitingForEvent = true;
      VelmoraPage.waitTimer = setTimeout(VelmoraPage.resume, Math.max(timeoutMs, 0));
    });
  },

  // Standard mapping: 0 A, 1 B, 4 and 5 the shoulders, 8 Back, 9 Start, 12 to 15 the D-pad.
  velmora_web_read_pads: function(buttonsOut, leftXOut) {
    var pads = navigator.getGamepads ? navigator.getGamepads() : [];
    var order = [0, 1, 8, 9, 4, 5, 12, 13, 14, 15];  // in platform::PadButton's order
    var connected = 0, buttons = 0, leftX = 0;
    for (var p = 0; p < pads.length; ++p) {
      var pad = pads[p];
      if (!pad || !pad.connected) continue;
      ++connected;
      for (var b = 0; b < order.length; ++b) {
        var button = pad.buttons[order[b]];
        if (button && button.pressed) buttons |= 1 << b;
      }
      var x = pad.axes.length ? pad.axes[0] : 0;
      if (Math.abs(x) > Math.abs(leftX)) leftX = x;
    }
    HEAPU32[buttonsOut >> 2] = buttons;
    HEAPF32[leftXOut >> 2] = Math.max(-1, Math.min(1, leftX));
    return connected;
  },

  velmora_web_open_audio__deps: ['$VelmoraPage'],
  velmora_web_open_audio: function(frames) {
    VelmoraPage.audioWanted = true;
    VelmoraPage.audioFrames = frames;
  },

  velmora_web_close_audio__deps: ['$VelmoraPage'],
  velmora_web_close_audio: function() {
    VelmoraPage.audioWanted = false;
    if (VelmoraPage.audioNode) VelmoraPage.audioNode.disconnect();
    if (VelmoraPage.audio) VelmoraPage.audio.close();
    VelmoraPage.audio = VelmoraPage.audioNode = null;
  },

  velmora_web_message_box: function(caption, text) {
    var captionText = UTF8ToString(caption), bodyText = UTF8ToString(text);
    console.error(captionText + ': ' + bodyText);
    if (Module['showMessage']) Module['showMessage'](captionText, bodyText);
  },

  velmora_web_open_url: function(url) {
    var address = UTF8ToString(url);
    // The shipped about page lives beside this page.
    if (address.indexOf('file://') === 0) address = address.substring(address.lastIndexOf('/') + 1);
    window.open(address, '_blank', 'noopener');
  },

  velmora_web_note_frame_cost__deps: ['$VelmoraPage'],
  velmora_web_note_frame_cost: function(ms) {
    var costs = VelmoraPage.frameCosts;
    costs.push(ms);
    if (costs.length > 7200) costs.splice(0, costs.length - 7200);
  },

  velmora_web_keep_files: function() {
    if (Module['keepSaved']) Module['keepSaved']();
  },

  // The game has ended: its sound stops, a test's step comes back, and the page offers to play
  // again. The game's code stays asleep for good, so nothing unwinds through the browser.
  velmora_web_ended__deps: ['$VelmoraPage', 'velmora_web_close_audio'],
  velmora_web_ended: function(code) {
    _velmora_web_close_audio();
    VelmoraPage.ended = true;
    var done = VelmoraPage.stepDone;
    VelmoraPage.stepDone = null;
    if (done) done();
    if (Module['gameEnded']) Module['gameEnded'](code);
  },

  velmora_web_halt: function() {
    Asyncify.handleSleep(function() {});
  },
});
