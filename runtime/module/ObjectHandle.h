#pragma once
// The opaque handle through which a module hands a display object it made to the host: the
// module wraps its object, the host's loader takes it over. The handle itself is libruntime's,
// so neither side frees memory the other allocated.
#include "runtime/display/DisplayObject.h"
#include "runtime/module/ModuleTable.h"

extern "C" {
// Drops a handle that nobody took over, and the object with it.
void rt_object_handle_release(RtObjectHandle* handle);
}

namespace runtime::module {

class ObjectHandle {
public:
    // Module side: a new handle that owns `object`.
    static RtObjectHandle* wrap(display::DisplayObjectPtr object);
    // Host side: the object, taking ownership of it and freeing the handle; null for null.
    static display::DisplayObjectPtr take(RtObjectHandle* handle);
};

} // namespace runtime::module
