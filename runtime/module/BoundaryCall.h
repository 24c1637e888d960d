#pragma once
// Errors across the module boundary: no exception may cross it, so the called side turns a
// failure into RT_FAILED with its text, and the calling side turns that back into an error.
#include "runtime/module/ModuleTable.h"

#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

namespace runtime::module {

class BoundaryCall {
public:
    // Runs `f`; RT_OK, or RT_FAILED with the text of what it threw written to `error`.
    template <class F>
    static int32_t capture(RtError* error, F&& f) noexcept {
        try {
            f();
            return RT_OK;
        } catch (const std::exception& e) {
            write(error, e.what());
        } catch (...) {
            write(error, "unknown error");
        }
        return RT_FAILED;
    }

    // Throws std::runtime_error with the error's text when `result` is not RT_OK.
    static void raise(int32_t result, const RtError& error);

    // Writes `text` into `error` (cut to fit, always terminated); nothing for a null error.
    static void write(RtError* error, std::string_view text) noexcept;
    static std::string text(const RtError& error);
};

} // namespace runtime::module
