/*
 * Moves error text through a fixed-size buffer: write fills it on the failing side, and raise
 * reads it back through text and throws.
 */
#include "runtime/module/BoundaryCall.h"

#include <cstring>

namespace runtime::module {

void BoundaryCall::raise(int32_t result, const RtError& error) {
    if (result == RT_OK) return;
    std::string reason = text(error);
    throw std::runtime_error(reason.empty() ? "a call across the module boundary failed" : reason);
}

void BoundaryCall::write(RtError* error, std::string_view text) noexcept {
    if (!error) return;
    size_t n = std::min(text.size(), sizeof error->text - 1);
    // Never half a UTF-8 character.
    if (n < text.size())
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) n--;
    std::memcpy(error->text, text.data(), n);
    error->text[n] = 0;
}

std::string BoundaryCall::text(const RtError& error) {
    // strnlen stops at the buffer's end, so a text lacking its terminator is still read within
    // bounds.
    return std::string(error.text, strnlen(error.text, sizeof error.text));
}

} // namespace runtime::module
