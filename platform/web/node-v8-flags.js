// The command-line game under Node (houndline-node.js): V8 settings for a
// short run on few cores, set before the wasm module is compiled. The game
// runs on Node's main thread, without threads of its own.
// - Lazy compilation: a function is compiled when first called, so a run
//   compiles the part of the 7 MB module it uses instead of all of it
//   before main starts.
// - One background compile task, and only the hottest functions for it:
//   V8 re-compiles hot functions with its optimising compiler in the
//   background. By default it takes on so many in a run of a few seconds
//   that the compiles compete with the game for the cores and finish too
//   late to pay; a budget about 16 times the default (roughly the bytes of
//   code a function runs before it is re-compiled) made `autoplay --all`
//   faster in every one of eight rounds side by side on two cores.
// The garbage collector keeps its own threads: with the game on the main
// thread, switching them off once V8 is running (--single-threaded-gc)
// fails V8's own checks in the middle of a collection.
if (typeof process == 'object' && typeof require == 'function') {
  var v8flags = require('v8');
  v8flags.setFlagsFromString('--wasm-lazy-compilation');
  v8flags.setFlagsFromString('--wasm-num-compilation-tasks=1');
  v8flags.setFlagsFromString('--wasm-tiering-budget=30000000');
}
