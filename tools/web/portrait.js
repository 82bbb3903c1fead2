// Started from the home screen the game has the whole screen; it asks to stay upright there,
// where the browser allows it (a browser tab, and Safari, refuse or lack the call).
(function() {
  var standalone = window.matchMedia &&
    (matchMedia("(display-mode: standalone)").matches || matchMedia("(display-mode: fullscreen)").matches);
  if (!standalone) return;
  try {
    screen.orientation.lock("portrait").catch(function() {});
  } catch (e) {
  }
})();
