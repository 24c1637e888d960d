/*
 * One table serves both the listing and creation by name, so a class added to it shows up in both.
 */
#include "game/ModuleClasses.h"

#include "game/Main.h"
#include "game/Preloader.h"
#include "gameapi/PLGameAPIEntryPoints.h"

namespace game {
namespace {
template <class T>
runtime::display::DisplayObjectPtr make() {
    return std::make_shared<T>();
}
const ModuleClass CLASSES[] = {
    {"Preloader", &make<Preloader>, nullptr},
    {"Main", &make<Main>, nullptr},
    {PLGAMEAPI_QUALIFIED_NAME, nullptr, gameapi::PLGameAPIEntryPoints::table()},
};
} // namespace

const ModuleClass* ModuleClasses::all(size_t& count) {
    count = std::size(CLASSES);
    return CLASSES;
}

runtime::display::DisplayObjectPtr ModuleClasses::create(const std::string& name) {
    // Entries without a maker are skipped, so the host interface's name gives null just as an
    // unknown name does.
    for (auto& c : CLASSES)
        if (c.create && name == c.name) return c.create();
    return nullptr;
}

} // namespace game
