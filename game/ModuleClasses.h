#pragma once
// The module's classes by name: what the module's class table lists and what the loading
// screen looks up ("Main").
#include "runtime/display/DisplayObject.h"

#include <string>

namespace game {

struct ModuleClass {
    const char* name;
    runtime::display::DisplayObjectPtr (*create)();
};

class ModuleClasses {
public:
    static const ModuleClass* all(size_t& count);
    // Null when the module has no class of that name.
    static runtime::display::DisplayObjectPtr create(const std::string& name);
};

} // namespace game
