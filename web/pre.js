// The page's side of the game: its arguments, its store kept in IndexedDB, the back gesture.
// This runs in the page and again in each thread's worker, where only the first lines apply.
(function () {
  if (Module['ENVIRONMENT_IS_PTHREAD'] || typeof window === 'undefined') return;

  // The store, the log and the cache live in /data, a folder IndexedDB keeps across visits.
  // The page address may fix the randomness and the clock (?seed=1&clock-ms=0) or the scene.
  // The canvas in the screen's own pixels (the page scales it to fill what the safe areas leave).
  function pixelSize() {
    var box = document.getElementById('canvas').getBoundingClientRect();
    var ratio = window.devicePixelRatio || 1;
    return [Math.round(box.width * ratio), Math.round(box.height * ratio)];
  }
  var size = pixelSize();
  var args = ['--data-dir', '/data', '--size', size[0] + 'x' + size[1]];
  var query = new URLSearchParams(location.search);
  ['seed', 'clock-ms', 'scene'].forEach(function (name) {
    if (query.has(name)) args.push('--' + name, query.get(name));
  });
  Module['arguments'] = args;

  // Main starts only once what IndexedDB holds is in /data. A store the browser has cleared,
  // or one it cannot read, leaves /data empty: the game starts fresh.
  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function () {
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    addRunDependency('halvorn-store');
    FS.syncfs(true, function (error) {
      if (error) console.warn('halvorn: the saved store cannot be read', error);
      removeRunDependency('halvorn-store');
    });
  });

  // Writes /data back after each change: one write at a time, the ones asked for meanwhile
  // folded into the next. Tests wait until none is pending.
  var saving = false, again = false;
  Module['halvornPending'] = function () { return saving || again; };
  Module['halvornPersist'] = function () {
    if (saving) { again = true; return; }
    saving = true;
    FS.syncfs(false, function (error) {
      saving = false;
      if (error) console.warn('halvorn: the store cannot be saved', error);
      if (again) { again = false; Module['halvornPersist'](); }
    });
  };
  window.addEventListener('pagehide', function () { Module['halvornPersist'](); });

  // The browser's back gesture is the game's back key: one history entry is always there to go
  // back from, put back each time.
  function onBack() {
    Module['_halvorn_back']();
    history.pushState({ halvorn: true }, '');
  }
  // The game closed (the back key on the first-start questions does that): what is left to save
  // is saved, and the page goes back past its own entry to the page before, as a closed app
  // leaves the player where they were. With no page before it, it says so.
  Module['halvornClosed'] = function () {
    Module['halvornRunning'] = false;
    window.removeEventListener('popstate', onBack);
    Module['halvornPersist']();
    var status = document.getElementById('status');
    if (status) {
      document.getElementById('status-text').textContent = 'Closed. Reload the page to play again.';
      document.getElementById('bar').style.display = 'none';
      status.style.display = '';
    }
    history.go(history.state && history.state.halvorn ? -2 : -1);
  };
  Module['halvornStarted'] = function () {
    history.pushState({ halvorn: true }, '');
    window.addEventListener('popstate', onBack);
    window.addEventListener('resize', function () {
      var now = pixelSize();
      if (now[0] !== size[0] || now[1] !== size[1]) {
        size = now;
        Module['_halvorn_resize'](size[0], size[1]);
      }
    });
    Module['halvornRunning'] = true;
  };
})();
