// SPDX-FileCopyrightText: 2026 The Velmora developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The player's record kept in the browser's storage: /saved is an IndexedDB folder, read in
// before the game starts and written back after each save. A storage that is full or refused
// (a private window) is said once on the console, and the game plays on without it.
var velmoraStorage = {usable: true, busy: false, again: false};

velmoraStorage.refused = function(error) {
  if (!velmoraStorage.usable) return;
  velmoraStorage.usable = false;
  console.warn('velmora: the browser keeps no record between visits here (' + (error && error.message || error) +
               '); play goes on');
};

Module['preRun'] = (Module['preRun'] || []).concat([function() {
  FS.mkdir('/saved');
  try {
    if (typeof indexedDB === 'undefined') throw new Error('no IndexedDB');
    FS.mount(IDBFS, {}, '/saved');
  } catch (error) {
    velmoraStorage.refused(error);
    return;
  }
  addRunDependency('velmora-saved');
  FS.syncfs(true, function(error) {
    if (error) velmoraStorage.refused(error);
    else velmoraStorage.takeBack();
    removeRunDependency('velmora-saved');
  });
}]);

Module['keepSaved'] = function() {
  if (!velmoraStorage.usable) return;
  if (velmoraStorage.busy) {
    velmoraStorage.again = true;
    return;
  }
  velmoraStorage.busy = true;
  FS.syncfs(false, function(error) {
    velmoraStorage.busy = false;
    if (error) return velmoraStorage.refused(error);
    Module['keptCount'] = (Module['keptCount'] || 0) + 1;
    if (velmoraStorage.afterKeep) velmoraStorage.afterKeep();
    velmoraStorage.afterKeep = null;
    if (velmoraStorage.again) {
      velmoraStorage.again = false;
      Module['keepSaved']();
    }
  });
};

// Leaving the page leaves no time for IndexedDB, whose work is all asynchronous and ends with
// the page: there the kept files go into the page's synchronous storage instead, and the next
// start takes them back into IndexedDB.
var kBridge = 'velmora-unsynced:';

Module['keepNow'] = function() {
  if (!velmoraStorage.usable) return;
  try {
    FS.readdir('/saved').forEach(function(name) {
      var path = '/saved/' + name, stat = FS.stat(path);
      if (!FS.isFile(stat.mode)) return;
      var bytes = FS.readFile(path), text = '';
      for (var i = 0; i < bytes.length; ++i) text += String.fromCharCode(bytes[i]);
      localStorage.setItem(kBridge + path, JSON.stringify({mtime: stat.mtime.getTime(), data: btoa(text)}));
    });
  } catch (error) {
    velmoraStorage.refused(error);
  }
};

// Files the last visit could not hand to IndexedDB, where they are newer than its own.
velmoraStorage.takeBack = function() {
  var taken = [];
  try {
    for (var i = 0; i < localStorage.length; ++i) {
      var key = localStorage.key(i);
      if (key.indexOf(kBridge) !== 0) continue;
      var path = key.substring(kBridge.length), entry = JSON.parse(localStorage.getItem(key));
      var known = FS.analyzePath(path).exists ? FS.stat(path).mtime.getTime() : -1;
      if (entry.mtime > known) {
        var text = atob(entry.data), bytes = new Uint8Array(text.length);
        for (var j = 0; j < text.length; ++j) bytes[j] = text.charCodeAt(j);
        FS.writeFile(path, bytes);
        FS.utime(path, entry.mtime, entry.mtime);
      }
      taken.push(key);
    }
  } catch (error) {
    return;  // no synchronous storage either: nothing was left there
  }
  if (!taken.length) return;
  velmoraStorage.afterKeep = function() { taken.forEach(function(key) { localStorage.removeItem(key); }); };
  Module['keepSaved']();
};
