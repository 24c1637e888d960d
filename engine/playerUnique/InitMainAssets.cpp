/*
 * Fills the asset library from the embedded "main" assets while the object is constructed. Menu
 * pictures are written straight into the library's table, sounds go through registerClass(), and
 * the scenes become two parallel arrays that are registered once both are complete. Scene i has
 * the same index in both arrays, so one number finds a picture and its patches.
 */
#include "engine/playerUnique/InitMainAssets.h"

#include "engine/core/AssetLibrary.h"

#include <utility>

namespace engine::playerUnique {

using core::AssetLibrary;
using core::DataArray;

namespace {
// The menu pictures in manifest order; "root.jpg" twice, so the second picture stays.
const std::pair<const char*, const char*> MENU_PICTURES[] = {
    {"interface.jpg", "Bitmap0"}, {"nextButton.png", "Bitmap1"}, {"root.jpg", "Bitmap2"}, {"root.jpg", "Bitmap3"},
    {"credits.jpg", "Bitmap4"},   {"pause.jpg", "Bitmap5"},      {"won.jpg", "Bitmap6"},  {"choice1.jpg", "Bitmap7"},
    {"choice2.jpg", "Bitmap8"},   {"choice3.jpg", "Bitmap9"},
};
const char* const SOUNDS[] = {"music",     "sceneAdvance", "gameWin",     "startGame",
                              "hintShake", "hintReveal",   "foundObject", "missedClick"};
} // namespace

InitMainAssets::InitMainAssets(const core::EmbeddedAssetTable& embedded) : assets_(embedded, "main") {
    // A picture that cannot be made writes nothing, so an earlier entry of the same name remains.
    for (const auto& [name, className] : MENU_PICTURES)
        if (auto picture = assets_.picture(className)) AssetLibrary::_data[name] = picture;

    // The class name is the sound's name with a suffix: "music" is looked up as "musicSound".
    for (const char* sound : SOUNDS) registerClass(sound, std::string(sound) + "Sound");

    // A picture that cannot be made leaves an empty entry, so that the indexes still match the
    // configuration's scenes and difference areas.
    auto imageArray = std::make_shared<DataArray>();
    auto differenceArray = std::make_shared<DataArray>();
    for (int i = 0; i < SCENE_COUNT; ++i) {
        const std::string scene = "Org" + std::to_string(i);
        imageArray->push(runtime::display::DisplayObjectPtr(assets_.picture(scene)));
        auto patches = std::make_shared<DataArray>();
        // Patches are numbered from 0 without gaps: with Org3Dif0, Org3Dif1 and Org3Dif3 embedded,
        // the loop stops at 2 and the last is not taken. A scene without patches still gets an
        // empty list, which keeps the later scenes at their indexes.
        for (int k = 0; assets_.has(scene + "Dif" + std::to_string(k)); ++k)
            patches->push(runtime::display::DisplayObjectPtr(assets_.picture(scene + "Dif" + std::to_string(k))));
        differenceArray->push(patches);
    }
    AssetLibrary::registerDataArray("images", imageArray);
    AssetLibrary::registerDataArray("differences", differenceArray);
}

void InitMainAssets::registerClass(const std::string& name, const std::string& className) {
    const auto kind = assets_.kindOf(className);
    // A class that is not embedded is passed over silently, and so is one whose asset cannot be
    // made below.
    if (!kind) return;
    switch (*kind) {
    case core::EmbeddedKind::PICTURE:
        if (auto pixels = assets_.pixels(className)) AssetLibrary::registerBitmap(name, pixels);
        break;
    case core::EmbeddedKind::FRAME:
        if (auto clip = assets_.movieClip(className)) AssetLibrary::registerMovieclip(name, clip);
        break;
    case core::EmbeddedKind::SOUND:
        if (auto sound = assets_.sound(className)) AssetLibrary::registerSoundAsset(name, sound);
        break;
    }
}

} // namespace engine::playerUnique
