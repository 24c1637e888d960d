#pragma once
// The widget of the item type "flintEffect": an animated particle decoration, "snow", "smoke" or
// "fire" (any other `effectName` shows only the item's own media), drawn above the item's media
// and running from its creation until it is disposed.
#include "engine/menu/MenuItemBase.h"
#include "runtime/particles/Emitter.h"
#include "runtime/particles/ParticleRenderer.h"

#include <memory>
#include <string>

namespace engine::menu {

class FlintEffectItem : public MenuItemBase {
public:
    // Snow is advanced by this much at once, so that the flakes fill the area from the first frame.
    static constexpr double SNOW_RUN_AHEAD_SECONDS = 10;

    const std::string& effectName() const { return effectName_; }
    const runtime::particles::EmitterPtr& emitter() const { return emitter_; }
    const runtime::particles::EmitterPtr& smoke() const { return smoke_; }
    const runtime::particles::EmitterPtr& fire() const { return fire_; }
    const runtime::particles::EmitterPtr& fire2() const { return fire2_; }
    const runtime::particles::EmitterPtr& fire3() const { return fire3_; }
    const runtime::particles::EmitterPtr& fire4() const { return fire4_; }
    const std::shared_ptr<runtime::particles::ParticleRenderer>& renderer() const { return renderer_; }

protected:
    friend class MenuItemBase;
    using MenuItemBase::MenuItemBase;
    void create() override;
    // Stops the particles.
    void onDispose() override;

private:
    std::string effectName_;
    runtime::particles::EmitterPtr emitter_, smoke_, fire_, fire2_, fire3_, fire4_;
    std::shared_ptr<runtime::particles::ParticleRenderer> renderer_;
};

} // namespace engine::menu
