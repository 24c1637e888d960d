#pragma once
// The desktop's clipboard through GTK: what a text field copies can be pasted in any other
// program of the desktop.
#include "runtime/text/Clipboard.h"

namespace host::ui {

class GtkTextClipboard : public runtime::text::Clipboard {
public:
    void setText(const std::string& text) override;
};

} // namespace host::ui
