/*
 * Supplies the left-to-right form of the shared page turn: the page's plane sits on the vertical
 * centre line, and the right half is what the base layer later shows from the after picture.
 */
#include "engine/transitions/pageTurn/PageTurnHTransition.h"

#include "engine/transitions/pageTurn/Page.h"
#include "runtime/core/Log.h"

#include <string>

namespace engine::transitions::pageTurn {

std::unique_ptr<PageStrip> PageTurnHTransition::makePage() const {
    auto page = std::make_unique<Page>(before(), after());
    page->plane()->setX(before()->width() / 2.0);
    return page;
}

runtime::geom::Rect PageTurnHTransition::coveredHalf() const {
    double w = after()->width(), h = after()->height();
    // A picture 1024 wide gives x 512 and width 512.
    return {w / 2, 0, w - w / 2, h};
}

void PageTurnHTransition::started() {
    runtime::core::Log::write("bitmap width: " + std::to_string(before()->width()));
    runtime::core::Log::write("bitmap height: " + std::to_string(before()->height()));
}

} // namespace engine::transitions::pageTurn
