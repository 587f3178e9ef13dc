// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Starts the game in the page, or says in a plain sentence why it cannot.
(function() {
  'use strict';
  var notice = document.getElementById('notice');
  var messages = document.getElementById('messages');

  function say(text, lasting) {
    notice.textContent = text;
    notice.classList.toggle('lasting', !!lasting);
  }
  function addMessage(text) {
    var item = document.createElement('li');
    item.textContent = text;
    messages.appendChild(item);
  }

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    say('Velmora cannot run in this browser: it has no WebAssembly. A current Firefox, Chrome, Edge or Safari plays it.');
    return;
  }
  if (!(window.AudioContext || window.webkitAudioContext)) {
    say('This browser has no Web Audio, so Velmora plays without sound.', true);
  }

  var failed = false;
  function fail(what) {
    if (failed) return;
    failed = true;
    document.body.classList.remove('playing');
    say('Velmora could not start: ' + what + '. Reloading the page may help.');
  }

  window.Module = {
    print: function(text) { console.log(text); },
    // The game's reports ("velmora: …") go to the console and, as on a terminal, stay readable.
    printErr: function(text) {
      console.warn(text);
      if (/^velmora: /.test(text)) addMessage(text);
    },
    showMessage: function(caption, text) { addMessage(caption + ': ' + text); },
    gameEnded: function() {
      var ended = document.getElementById('ended');
      ended.hidden = false;
      document.getElementById('again').onclick = function() { location.reload(); };
    },
    onAbort: function(what) {
      fail(/wasm/.test(String(what)) ? 'velmora.wasm did not come from the server' : String(what));
    },
    setStatus: function() {},
  };
  window.addEventListener('error', function(e) {
    if (e.message && /NetworkError|failed to load|fetch/i.test(e.message)) fail('a file did not come from the server');
  });

  var script = document.createElement('script');
  script.src = 'velmora.js';
  script.onerror = function() { fail('velmora.js did not come from the server'); };
  document.body.appendChild(script);
})();
