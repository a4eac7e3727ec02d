// The page's side of the game's platform layer, run before main():
// - the game's command line from the page's query (?seed=7&match-seconds=20&autoplay gives
//   --seed 7 --match-seconds 20 --autoplay);
// - the data directory on IndexedDB (IDBFS), loaded before main() starts and saved again after
//   every commit: SQLite syncs its files at each commit, and each such sync of a file under
//   /data starts a save of the folder (one at a time; a change during a save starts another);
// - SDL's video driver named, so that the game sees a display; Module.env, when the page (or a
//   test) sets it, adds environment variables.
/* global Module, ENV, FS, IDBFS, MEMFS, addRunDependency, removeRunDependency */
(function () {
  const dataRoot = '/data';

  const query = new URLSearchParams(typeof location === 'undefined' ? '' : location.search);
  const args = [];
  // (No destructuring here: emscripten's JavaScript optimiser predates it.)
  query.forEach(function (value, name) {
    args.push('--' + name);
    if (value !== '') args.push(value);
  });
  Module.arguments = (Module.arguments || []).concat(args);

  const storage = { saving: false, again: false, saves: 0, failures: 0, waiters: [] };
  function save() {
    if (storage.saving) {
      storage.again = true;
      return;
    }
    storage.saving = true;
    FS.syncfs(false, function (error) {
      storage.saving = false;
      if (error) {
        storage.failures++;
        console.error('whirlwind: saving the game data to IndexedDB failed: ' + error);
      } else {
        storage.saves++;
      }
      if (storage.again) {
        storage.again = false;
        save();
        return;
      }
      storage.waiters.splice(0).forEach((resolve) => resolve());
    });
  }
  // Resolves once every change made so far is in IndexedDB.
  storage.settled = function () {
    if (!storage.saving) return Promise.resolve();
    return new Promise((resolve) => storage.waiters.push(resolve));
  };
  Module.whirlwindStorage = storage;

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    ENV.SDL_VIDEODRIVER = 'emscripten';
    ENV.XDG_DATA_HOME = dataRoot;
    Object.assign(ENV, Module.env || {});
    FS.mkdir(dataRoot);
    FS.mount(IDBFS, {}, dataRoot);
    const fileStream = MEMFS.ops_table.file.stream;
    fileStream.fsync = function (stream) {
      if (stream.node.mount.type === IDBFS) queueMicrotask(save);
      return 0;
    };
    addRunDependency('whirlwind-data');
    FS.syncfs(true, function (error) {
      if (error) console.error('whirlwind: reading the game data from IndexedDB failed: ' + error);
      removeRunDependency('whirlwind-data');
    });
  });
})();
