#pragma once
// The boundary of one event: an exception that escapes a handler ends that event only. It is
// logged and handed to the error handler of the code domain that was running.
#include <exception>
#include <string_view>

namespace runtime::core {

void reportUncaught(std::string_view where, std::string_view message);

template <class F>
void guarded(std::string_view where, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        reportUncaught(where, e.what());
    } catch (...) {
        reportUncaught(where, "unknown error");
    }
}

} // namespace runtime::core
