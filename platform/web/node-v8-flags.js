// The command-line game under Node (houndline-node.js): V8 settings for a
// short run on few cores, set before the wasm module is compiled. By
// default V8 optimises hot wasm functions on several background compile
// tasks and collects garbage with helper threads; on two cores those
// threads take the core the game's own thread needs (V8's optimising
// compiler spends about as much CPU on a run as the game does). One
// compile task and a collector on its own thread made `autoplay --all`
// about a fifth faster on two cores, with the same code in the end.
if (typeof process == 'object' && typeof require == 'function') {
  var v8flags = require('v8');
  v8flags.setFlagsFromString('--wasm-num-compilation-tasks=1');
  v8flags.setFlagsFromString('--single-threaded-gc');
}
