#pragma once
// "pageTurn": the right half turns over onto the left half like the page of a book.
#include "engine/transitions/pageTurn/PageTurnTransition.h"

namespace engine::transitions::pageTurn {

class PageTurnHTransition : public PageTurnTransition {
public:
    static constexpr const char* transitionName = "3d Page Turn (Horizontal)";
    PageTurnHTransition() : PageTurnTransition(transitionName) {}

protected:
    std::unique_ptr<PageStrip> makePage() const override;
    runtime::geom::Rect coveredHalf() const override;
    void started() override;
};

} // namespace engine::transitions::pageTurn
