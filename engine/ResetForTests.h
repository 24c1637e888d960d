#pragma once
// One reset of everything the game module keeps for the whole module, for tests, together with
// the runtime's: each test starts as a freshly loaded module would.
namespace engine {

// Forgets every published instance (REFERENCE), drops the asset library with its downloads and
// the external asset list, resets the runtime (runtime::resetForTests: a new loop and stage,
// the old stage's objects freed), then empties the action registry, the game state and the
// configuration document, puts the game-side host interface's class values back to their start,
// and frees what the take-down left for the end of the event.
void resetForTests();

// What the module keeps outside the engine (the game's start classes) adds its own reset here,
// once, as the module's code loads; resetForTests runs these first, with the engine's own
// published instances.
void addResetForTests(void (*reset)());

} // namespace engine
