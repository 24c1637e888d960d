#pragma once
// The module's classes by name: what the module's class table lists and what the loading
// screen looks up ("Main"). A class is a display class (it can be made by name), a class of
// class-level entry points for the host (the game's host interface), or both.
#include "runtime/display/DisplayObject.h"

#include <string>

namespace game {

struct ModuleClass {
    const char* name;
    // Null for a class that is no display class.
    runtime::display::DisplayObjectPtr (*create)();
    // The class-level entry points the host calls (a C struct), or null.
    const void* statics;
};

class ModuleClasses {
public:
    static const ModuleClass* all(size_t& count);
    // Null when the module has no display class of that name.
    static runtime::display::DisplayObjectPtr create(const std::string& name);
};

} // namespace game
