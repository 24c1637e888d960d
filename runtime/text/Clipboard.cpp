/*
 * Holds the clipboard in use and falls back to a RecordingClipboard when none is set.
 */
#include "runtime/text/Clipboard.h"

#include "runtime/text/RecordingClipboard.h"

namespace runtime::text {
namespace {
std::shared_ptr<Clipboard>& slot() {
    static std::shared_ptr<Clipboard> clipboard;
    return clipboard;
}
} // namespace

Clipboard& Clipboard::current() {
    if (!slot()) slot() = std::make_shared<RecordingClipboard>();
    return *slot();
}

// Null is accepted: the next current() then makes the fallback.
void Clipboard::setCurrent(std::shared_ptr<Clipboard> clipboard) { slot() = std::move(clipboard); }

void Clipboard::reset() { slot().reset(); }

} // namespace runtime::text
