// Emscripten's helpers that SDL's browser audio calls from its own JavaScript. Emscripten's
// SDL port would ask for them; our SDL, built from Debian's source, asks here.
DEFAULT_LIBRARY_FUNCS_TO_INCLUDE.push("$autoResumeAudioContext", "$dynCall");
