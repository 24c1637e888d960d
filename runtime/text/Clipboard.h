#pragma once
// The device's clipboard, as text fields copy into it. Every copy goes through the one current
// clipboard: the host's when it has set one, else an in-process recording clipboard.
#include <memory>
#include <string>

namespace runtime::text {

class Clipboard {
public:
    virtual ~Clipboard() = default;

    // Puts `text` on the clipboard in place of what it held.
    virtual void setText(const std::string& text) = 0;

    static Clipboard& current();
    // A null clipboard puts the recording one back.
    static void setCurrent(std::shared_ptr<Clipboard> clipboard);
    // Tests: back to a fresh recording clipboard.
    static void reset();
};

} // namespace runtime::text
