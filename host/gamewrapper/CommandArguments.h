#pragma once
// How the host reads the arguments a module sends with a command or message.
#include "runtime/module/ModuleValue.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace host::gamewrapper {

class CommandArguments {
public:
    using Arguments = std::vector<runtime::module::ModuleValue>;

    // Argument i as integer: a number cut toward zero and wrapped into 32 bits; anything else
    // (NaN, the infinities, an absent argument, a text) is 0.
    static int32_t asInteger(const Arguments& args, size_t i);
    // Argument i as Boolean: false when absent, false, 0, NaN or the empty text.
    static bool asBoolean(const Arguments& args, size_t i);
    // Argument i as text; an absent one reads "undefined", as the game's own would.
    static std::string asText(const Arguments& args, size_t i);
};

} // namespace host::gamewrapper
