#pragma once
// One reset of everything the runtime keeps for the whole process, for tests: each test starts
// as a fresh process would, and ends without leaving anything to the next.
namespace runtime {

// Stops every tween, web transfer and decoding job (and the decoders tests set), drops the
// analytics client and the sound backend, empties and replaces the loop with a new one on the
// manual clock (time 0, a new 1024x600 stage), frees what the old stage held, forgets every code
// domain and its load record, and puts the log, the random streams, the service settings, the
// address opener, the clipboard, the record folder, the module fetch's time-out and the filter counter back to
// their start. The font registry is kept: it only caches what the environment and the font
// files give, which no test changes without resetting it itself.
void resetForTests();

} // namespace runtime
