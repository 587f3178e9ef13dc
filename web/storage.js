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
    if (Module['onKept']) Module['onKept']();
    if (velmoraStorage.again) {
      velmoraStorage.again = false;
      Module['keepSaved']();
    }
  });
};
