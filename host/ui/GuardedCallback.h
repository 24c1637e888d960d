#pragma once
// A GTK callback's body as an event of its own: what it throws is logged and ends it only, and
// the callback then answers `fallback`.
#include "runtime/core/Guard.h"

#include <glib.h>

namespace host::ui {

template <class F>
gboolean guardedCallback(const char* what, gboolean fallback, F&& body) {
    gboolean result = fallback;
    runtime::core::guarded(what, [&] { result = body(); });
    return result;
}

} // namespace host::ui
