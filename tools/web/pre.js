// Runs before the game's main(): where the assets are, the saved-state folder on the browser's
// storage (filled from it before main() opens the database), and sound once the player has
// touched the page (browsers start audio only after a gesture).
Module.preRun = Module.preRun || [];
Module.preRun.push(function() {
  ENV.NEBULA_ASSETS = "/assets";
  FS.mkdir("/save");
  FS.mount(IDBFS, {}, "/save");
  addRunDependency("save-folder");
  FS.syncfs(true, function(err) {
    // No storage (a private window may refuse it): the game plays and saves for this visit.
    if (err) console.warn("The browser's storage cannot be read: " + err);
    removeRunDependency("save-folder");
  });
});

// The files the first picture does not need (the music, listed by the build in
// Module.lateFiles) come after it, each written whole into the game's files where the game
// looks for it (platform/audio: a loop waits for its file and then starts). Until then the game
// plays silent; a file that never comes leaves it silent. From the service worker they come at
// once, from the same build as the page.
Module.afterFirstFrame = function() {
  (Module.lateFiles || []).forEach(function(name) {
    fetch(name)
      .then(function(response) {
        if (!response.ok) throw new Error("HTTP " + response.status);
        return response.arrayBuffer();
      })
      .then(function(bytes) {
        var path = "/" + name;
        FS.writeFile(path + ".part", new Uint8Array(bytes));
        FS.rename(path + ".part", path);
      })
      .catch(function(err) { console.warn("Music not loaded (" + name + "): " + err); });
  });
};

Module.postRun = Module.postRun || [];
Module.postRun.push(function() {
  var status = document.getElementById("status");
  if (status) status.remove();
});

(function() {
  // touchend, not touchstart: only a finished touch counts as a gesture that may start audio.
  var gestures = ["touchend", "pointerup", "mouseup", "keydown"];
  function resumeSound() {
    var sdl = Module["SDL2"];
    var context = sdl && sdl.audioContext;
    if (!context) return;  // no sound opened yet: try again at the next touch
    if (context.state === "suspended") context.resume();
    gestures.forEach(function(type) { window.removeEventListener(type, resumeSound, true); });
  }
  gestures.forEach(function(type) { window.addEventListener(type, resumeSound, true); });
})();

// The page's safe area (clear of a notch, rounded corners and a home bar), as fractions of the
// page, for the game to lay its buttons out in (platform/web/WebPage.cpp reads it). The probe
// in shell.html takes env(safe-area-inset-*) as its padding; a resize or a turn re-measures.
(function() {
  function measure() {
    var probe = document.getElementById("safe-area");
    var width = window.innerWidth, height = window.innerHeight;
    if (!probe || !width || !height) return;
    var style = getComputedStyle(probe);
    var side = function(name) { return (parseFloat(style[name]) || 0); };
    Module.safeArea = [side("paddingTop") / height, side("paddingRight") / width,
                       side("paddingBottom") / height, side("paddingLeft") / width];
  }
  window.addEventListener("resize", measure);
  window.addEventListener("orientationchange", measure);
  if (document.readyState === "loading") document.addEventListener("DOMContentLoaded", measure);
  else measure();
})();

// The game's answers about what it shows (see app/PageInspector.h), for the browser test.
Module.inspect = function(question) {
  return JSON.parse(Module.ccall("np_inspect", "string", ["string"], [question]));
};
