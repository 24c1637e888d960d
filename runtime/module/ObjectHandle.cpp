#include "runtime/module/ObjectHandle.h"

struct RtObjectHandle {
    runtime::display::DisplayObjectPtr object;
};

extern "C" void rt_object_handle_release(RtObjectHandle* handle) { delete handle; }

namespace runtime::module {

RtObjectHandle* ObjectHandle::wrap(display::DisplayObjectPtr object) { return new RtObjectHandle{std::move(object)}; }

display::DisplayObjectPtr ObjectHandle::take(RtObjectHandle* handle) {
    if (!handle) return nullptr;
    display::DisplayObjectPtr object = std::move(handle->object);
    delete handle;
    return object;
}

} // namespace runtime::module
