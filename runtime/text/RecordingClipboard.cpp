/*
 * Keeps a bounded history of copied texts in memory, logs each copy and serves the newest one as
 * the current content.
 */
#include "runtime/text/RecordingClipboard.h"

#include "runtime/core/Log.h"

namespace runtime::text {

void RecordingClipboard::setText(const std::string& text) {
    // The oldest goes before the push, so the deque never grows past MAX_COPIES.
    if (copies_.size() == MAX_COPIES) copies_.pop_front();
    copies_.push_back(text);
    std::string shown = text;
    if (shown.size() > LOG_LIMIT) {
        // Cut at a character's start, not inside one.
        size_t cut = LOG_LIMIT;
        while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80) cut--;
        shown = shown.substr(0, cut) + "...";
    }
    core::Log::write("copied to the clipboard (not the device's): " + shown);
}

const std::string& RecordingClipboard::text() const {
    // Static, so the returned reference outlives the call.
    static const std::string empty;
    return copies_.empty() ? empty : copies_.back();
}

} // namespace runtime::text
