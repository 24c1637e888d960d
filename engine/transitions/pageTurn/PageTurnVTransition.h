#pragma once
// "pageTurnV": the lower half turns up onto the upper half.
#include "engine/transitions/pageTurn/PageTurnTransition.h"

namespace engine::transitions::pageTurn {

class PageTurnVTransition : public PageTurnTransition {
public:
    static constexpr const char* transitionName = "3d Page Turn (Vertical)";
    PageTurnVTransition() : PageTurnTransition(transitionName) {}

protected:
    std::unique_ptr<PageStrip> makePage() const override;
    runtime::geom::Rect coveredHalf() const override;
};

} // namespace engine::transitions::pageTurn
