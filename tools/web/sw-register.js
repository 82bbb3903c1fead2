// The page as an app that starts without a network: registers the service worker (sw.js,
// written by make-sw.mjs), which keeps every file of the game.
//
// The browser fetches a changed build in the background while the game runs; its worker then
// waits, and takes over only once no page of the game is open: the next start of the app (a
// reload of a tab keeps the build it has). It never takes over during a start or a run, so the
// files of one start all come from one build; the saved state (IndexedDB) is not the worker's
// and stays as it is.
(function() {
  if (!("serviceWorker" in navigator)) return;
  // Only once the game runs: on a first visit the worker's own download of the files must not
  // compete with the page's.
  Module.postRun = Module.postRun || [];
  Module.postRun.push(function() {
    navigator.serviceWorker.register("sw.js").catch(function(err) {
      // A private window or an insecure address may refuse it: the game plays without it.
      console.warn("The game cannot be kept for offline starts: " + err);
    });
  });
})();
