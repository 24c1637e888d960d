#pragma once
// A clipboard that keeps what was copied in the process and writes each copy to the debug log:
// the clipboard of runs without a screen (the headless runner) and of tests, which read back
// what was copied.
#include "runtime/text/Clipboard.h"

#include <cstddef>
#include <deque>
#include <string>

namespace runtime::text {

class RecordingClipboard : public Clipboard {
public:
    // The most copies kept; older ones are dropped first.
    static constexpr size_t MAX_COPIES = 100;
    // The most characters of a copy the log line shows.
    static constexpr size_t LOG_LIMIT = 200;

    void setText(const std::string& text) override;

    // What the clipboard holds now (empty before the first copy).
    const std::string& text() const;
    // Every copy kept, oldest first.
    const std::deque<std::string>& copies() const { return copies_; }

private:
    std::deque<std::string> copies_;
};

} // namespace runtime::text
