// Fuzz target: number texts and arithmetic texts, with placeholders filled from the game state.
// Besides not failing, every finite number's text form must read back as that number.
#include "engine/GameState.h"
#include "engine/core/NumberText.h"
#include "engine/core/Utility.h"

#include "tests/fuzz/FuzzSupport.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

using engine::core::NumberText;
using engine::core::Utility;

void roundTrip(double value) {
    if (!std::isfinite(value)) return;
    if (NumberText::parse(NumberText::format(value)) != value) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return fuzz::startRun(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzz::text(data, size);
    roundTrip(NumberText::parse(text));
    roundTrip(Utility::resolveMathString(text));
    if (size >= sizeof(double)) {
        double bits;
        std::memcpy(&bits, data, sizeof bits);
        roundTrip(bits);
    }
    // The same text as a variable's value and through a placeholder of it. The value never
    // refers to itself: a value that does grows to the replacement's length bound by design (a
    // case of the ordinary suite), and once such units are in the corpus every later one takes
    // a second.
    std::string value(text);
    for (size_t at; (at = value.find("{v}")) != std::string::npos;) value.erase(at, 3);
    engine::GameState::set("v", value);
    roundTrip(Utility::calculateValue(text));
    roundTrip(Utility::calculateValue("{v}*2"));
    engine::GameState::reset();
    runtime::core::Log::clear(); // what replacement logged: an input leaves the memory as it found it
    return 0;
}
