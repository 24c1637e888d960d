// Fuzz target: number texts and arithmetic texts, with placeholders filled from the game state.
// Besides not failing, every finite number's text form must read back as that number.
#include "engine/GameState.h"
#include "engine/core/NumberText.h"
#include "engine/core/Utility.h"

#include "FuzzSupport.h"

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
    // The same text as a variable's value and through a placeholder of it.
    engine::GameState::set("v", std::string(text));
    roundTrip(Utility::calculateValue(text));
    roundTrip(Utility::calculateValue("{v}*2"));
    engine::GameState::reset();
    runtime::core::Log::clear(); // what replacement logged: an input leaves the memory as it found it
    return 0;
}
