#include "engine/effects/SceneTextEffect.h"

#include "engine/GameState.h"
#include "runtime/core/Domain.h"
#include "runtime/core/Log.h"
#include "runtime/text/FontRegistry.h"
#include "runtime/text/TextField.h"

#include <cmath>

namespace engine::effects {

using runtime::core::Log;

namespace {
std::map<std::string, runtime::bitmap::BitmapDataPtr, std::less<>>& pictures() {
    static std::map<std::string, runtime::bitmap::BitmapDataPtr, std::less<>> cache;
    return cache;
}
// Rendering a text is bounded: a field of 500 by 100 pixels, as the text is laid out in.
constexpr double FIELD_WIDTH = 500, FIELD_HEIGHT = 100;
} // namespace

const std::map<std::string, runtime::bitmap::BitmapDataPtr, std::less<>>& SceneTextEffect::cache() {
    return pictures();
}
void SceneTextEffect::resetCache() { pictures().clear(); }

SceneTextEffect::SceneTextEffect(std::string text, int effects, double x, double y, double width, double height,
                                 std::vector<runtime::filters::BitmapFilterPtr> filters,
                                 std::optional<runtime::text::TextFormat> format)
    : text(std::move(text)), textx(x), texty(y), textwidth(width), textheight(height), effects(effects) {
    setMouseEnabled(false);
    setMouseChildren(false);
    setPosition(x, y);
    if (format) {
        startFormat = *format;
        startFormat.align = runtime::text::TextAlign::Left;
    }
    if (!filters.empty()) setFilters(std::move(filters));
    // A text taken off the stage (its game closed or unloaded) moves no more: its motions
    // would otherwise keep it, and the code it came from, alive.
    addEventListener(runtime::events::Event::REMOVED_FROM_STAGE, [this](runtime::events::Event&) { stopMotions(); });
}

SceneTextEffect::~SceneTextEffect() { stopMotions(); }

runtime::bitmap::BitmapDataPtr SceneTextEffect::render() const {
    runtime::text::TextFormat format = startFormat;
    // Floating texts draw with the bundled fonts only; a font the bundle lacks gets its face.
    if (!runtime::text::FontRegistry::instance().hasEmbeddedFamily(format.font)) {
        Log::write("SceneTextEffect: the font \"" + format.font + "\" is not embedded; \"" + DEFAULT_FONT +
                   "\" is used");
        format.font = DEFAULT_FONT;
    }
    auto field = std::make_shared<runtime::text::TextField>();
    field->setWidth(FIELD_WIDTH);
    field->setHeight(FIELD_HEIGHT);
    field->setEmbedFonts(true);
    field->setDefaultTextFormat(format);
    field->setText(text);
    const int w = int(std::ceil(field->textWidth())) + 5, h = int(std::ceil(field->textHeight())) + 5;
    auto picture = std::make_shared<runtime::bitmap::BitmapData>(w, h, true, 0);
    picture->draw(*field);
    return picture;
}

void SceneTextEffect::run() {
    if (text.empty()) {
        // Nothing to show and nothing that would ever take it away.
        if (parent()) parent()->removeChild(this);
        return;
    }
    if (auto it = pictures().find(text); it != pictures().end()) {
        picture_ = it->second;
    } else {
        picture_ = render();
        pictures().emplace(text, picture_);
    }
    graphics().clear();
    graphics().beginBitmapFill(picture_, {}, false, true);
    graphics().drawRect(0, 0, picture_->width(), picture_->height());
    graphics().endFill();

    stopMotions();
    setVisible(true);
    setPosition(textx, texty);
    setAlpha(1);
    setScaleX(1);
    setScaleY(1);

    int flags = effects;
    // Simple overlays only fade.
    if (GameState::get("simpleTextOverlays").toText() != "false") flags &= FADE;
    const double seconds = duration / 1000;
    if (flags & FADE) motion("alpha", 0, seconds / 2, seconds / 3);
    if (flags & ZOOMIN) {
        motion("scaleX", 2, seconds, 0);
        motion("scaleY", 2, seconds, 0);
    }
    if (flags & ZOOMOUT) {
        motion("scaleX", 0.5, seconds, 0);
        motion("scaleY", 0.5, seconds, 0);
    }
    if (flags & FLOAT) motion("y", texty - 20, seconds, 0);
    if (flags & SLIDERIGHT) motion("x", textx + 100, seconds, 0);
}

void SceneTextEffect::motion(const char* property, double to, double seconds, double delaySeconds) {
    const auto self = std::static_pointer_cast<SceneTextEffect>(shared_from_this());
    std::weak_ptr<SceneTextEffect> weak = self;
    runtime::tween::TweenOptions options;
    options.delay = delaySeconds;
    // Motions of one text on different properties run side by side.
    options.overwrite = false;
    options.onComplete = [weak] {
        if (auto self = weak.lock()) self->motionEnded();
    };
    ++running_;
    // The motion belongs to the text's code domain, whoever asked for it, so unloading the
    // game stops it with the text.
    runtime::core::Domain::Scope scope(domain());
    motions_.push_back(runtime::tween::Tween::to(self, seconds, {{property, to}}, std::move(options)));
}

void SceneTextEffect::motionEnded() {
    if (--running_ > 0) return;
    setVisible(false);
    runtime::events::Event done(COMPLETED_EVENT);
    dispatchEvent(done);
    if (parent()) parent()->removeChild(this);
    graphics().clear();
    motions_.clear();
}

void SceneTextEffect::stopMotions() {
    for (const auto& m : motions_) m->kill();
    motions_.clear();
    running_ = 0;
}

} // namespace engine::effects
