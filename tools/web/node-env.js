// The headless Node.js build (np_node_program): the program sees the node process's environment
// (NEBULA_ASSETS among it), as a desktop program sees its own.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  Object.assign(ENV, process.env);
});
