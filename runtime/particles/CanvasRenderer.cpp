/*
 * Makes renderers that are shared from the start; std::make_shared cannot reach the private
 * constructor.
 */
#include "runtime/particles/CanvasRenderer.h"

namespace runtime::particles {

std::shared_ptr<CanvasRenderer> CanvasRenderer::make(const geom::Rect& canvas) {
    return std::shared_ptr<CanvasRenderer>(new CanvasRenderer(canvas));
}

} // namespace runtime::particles
