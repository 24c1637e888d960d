/*
 * Supplies the upward form of the shared page turn: the page's plane sits on the horizontal centre
 * line and the lower half is covered.
 */
#include "engine/transitions/pageTurn/PageTurnVTransition.h"

#include "engine/transitions/pageTurn/PageV.h"

namespace engine::transitions::pageTurn {

std::unique_ptr<PageStrip> PageTurnVTransition::makePage() const {
    auto page = std::make_unique<PageV>(before(), after());
    page->plane()->setY(before()->height() / 2.0);
    return page;
}

runtime::geom::Rect PageTurnVTransition::coveredHalf() const {
    double w = after()->width(), h = after()->height();
    // A picture 600 high gives y 300 and height 300.
    return {0, h / 2, w, h - h / 2};
}

} // namespace engine::transitions::pageTurn
