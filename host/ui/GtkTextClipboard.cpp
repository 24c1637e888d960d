#include "host/ui/GtkTextClipboard.h"

#include <gtk/gtk.h>

#include <climits>

namespace host::ui {

void GtkTextClipboard::setText(const std::string& text) {
    GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
    // GTK takes the length as an int; a copy is never near that long.
    const gint length = text.size() > size_t(INT_MAX) ? INT_MAX : gint(text.size());
    gtk_clipboard_set_text(clipboard, text.data(), length);
}

} // namespace host::ui
