#pragma once
// What the loop needs of a stage it drives each frame: its frame rate, the frame's first step,
// the render of what changed, and the removal of its content (on a reset, and of an unloaded
// module's objects). The display tree's stage is one; the loop knows stages only as this.
#include "runtime/core/Domain.h"
#include "runtime/geom/Geometry.h"

namespace runtime::clock {

class FrameStage {
public:
    virtual ~FrameStage() = default;
    virtual double frameRate() const = 0;
    // The first step of every frame, before "enterFrame" (the timelines advance).
    virtual void beginFrame() = 0;
    // Repaints what changed; returns the repainted area (empty when nothing changed).
    virtual geom::Rect render() = 0;
    virtual void removeAllContent() = 0;
    virtual void removeDomainContent(core::DomainId domain) = 0;
};

} // namespace runtime::clock
