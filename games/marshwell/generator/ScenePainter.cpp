/*
 * Paints a scene in two sweeps over its objects with the tint between them. paint() supplies a
 * black surface of the picture's size, paintInto() applies the difference and orders the sweeps,
 * and paintObject() places and paints a single object. Cairo keeps the first error in its context,
 * so the status is read after painting instead of at each call.
 */
#include "ScenePainter.h"

#include "ScreenLayout.h"

#include <stdexcept>

namespace games::marshwell::generator {

Surface ScenePainter::paint(const SceneDescription& scene, const Difference* applied) const {
    Surface out(layout::PICTURE_WIDTH, layout::PICTURE_HEIGHT);
    cairo_t* cr = cairo_create(out.get());
    cairo_rectangle(cr, 0, 0, layout::PICTURE_WIDTH, layout::PICTURE_HEIGHT);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    paintInto(cr, scene, applied);
    const cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    if (status != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error(scene.where() + ": painting failed: " + cairo_status_to_string(status));
    return out;
}

void ScenePainter::paintInto(cairo_t* cr, const SceneDescription& scene, const Difference* applied) const {
    cairo_save(cr);
    std::vector<nlohmann::json> props;
    props.reserve(scene.objects().size());
    for (const auto& o : scene.objects()) {
        nlohmann::json p = o.props;
        // A merge patch replaces the attributes it names and removes those it sets to null, so
        // that a painter's fallback applies to them.
        if (applied && applied->objectId == o.id) p.merge_patch(applied->change);
        props.push_back(std::move(p));
    }
    const auto& objects = scene.objects();
    auto where = [&](size_t i) {
        return scene.where() + ": object " + std::to_string(i) +
               (objects[i].id.empty() ? "" : " (" + objects[i].id + ")");
    };
    for (size_t i = 0; i < objects.size(); ++i)
        if (!props[i].value("glow", false)) paintObject(cr, objects[i], props[i], where(i), PaintPass::Base);
    if (scene.tint()) {
        const Tint& t = *scene.tint();
        // On an opaque picture a tint channel of 0.4 at alpha 0.5 turns 1.0 into 0.7. The painters
        // that follow need the normal operator back.
        cairo_set_operator(cr, CAIRO_OPERATOR_MULTIPLY);
        cairo_set_source_rgba(cr, t.color.r, t.color.g, t.color.b, t.alpha);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    }
    // An object with "glow" gets its Base pass only now, so a glowing star listed before the hills
    // still ends up over them.
    for (size_t i = 0; i < objects.size(); ++i)
        paintObject(cr, objects[i], props[i], where(i),
                    props[i].value("glow", false) ? PaintPass::Base : PaintPass::Glow);
    cairo_restore(cr);
}

void ScenePainter::paintObject(cairo_t* cr, const SceneObject& object, const nlohmann::json& props,
                               const std::string& where, PaintPass pass) const {
    const Props p(props, where);
    if (!p.flag("visible", true)) return;
    const auto& entry = shapes_.find(object.type);
    cairo_save(cr);
    // The pen keeps outlines in picture pixels, so it is made before the object's own transform.
    Pen pen(cr);
    if (entry.placement == ShapeRegistry::Placement::Anchored) {
        const double s = p.num("s", 1);
        // A point is scaled and mirrored first, then turned (in radians), then moved: with s 2,
        // flip, no turn and x 100, the point (10, 0) lands at x 80.
        cairo_translate(cr, p.num("x"), p.num("y"));
        cairo_rotate(cr, p.num("rotate", 0));
        cairo_scale(cr, p.flag("flip", false) ? -s : s, s);
    }
    entry.paint(pen, p, pass);
    cairo_restore(cr);
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error(where + ": painting failed: " + cairo_status_to_string(cairo_status(cr)));
}

} // namespace games::marshwell::generator
