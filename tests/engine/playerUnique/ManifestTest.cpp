// The two asset manifests with the assets this build embedded: every name and count the game
// relies on, which write wins, the pixels exactly as the generator painted them, and embedded
// data that cannot be decoded.
#include "engine/core/DataXML.h"
#include "engine/core/EmbeddedAsset.h"
#include "engine/core/EmbeddedAssets.h"
#include "engine/playerUnique/InitMainAssets.h"
#include "engine/playerUnique/InitPreloaderAssets.h"
#include "runtime/display/Bitmap.h"
#include "tests/support/AssetsFixture.h"
#include "tests/support/SceneDescriptions.h"

#include <cairo.h>

#include <cstring>
#include <filesystem>

namespace engine::test {

using core::AssetLibrary;
using core::EmbeddedAsset;
using core::EmbeddedAssetTable;
using playerUnique::InitMainAssets;
using playerUnique::InitPreloaderAssets;
using runtime::core::Log;

namespace {

// A copy of the build's table that a test may change.
struct TableCopy {
    // Copying an entry copies its data pointer, not the bytes, so tests swap the pointer or the
    // size and leave the embedded data alone.
    std::vector<EmbeddedAsset> entries;
    TableCopy()
        : entries(core::embeddedAssets().assets, core::embeddedAssets().assets + core::embeddedAssets().count) {}
    // The result points into entries and takes the size at the time of the call. Finish all
    // erasing first, and keep this object alive as long as the table is used.
    EmbeddedAssetTable table() const { return {entries.data(), entries.size()}; }
    // The reference points into the vector, so it goes stale once entries are erased or added.
    // Changing the entry through it changes what table() hands out.
    EmbeddedAsset& entry(const std::string& manifest, const std::string& className, int frame = 0) {
        for (auto& e : entries)
            if (manifest == e.manifest && className == e.className && e.frame == frame) return e;
        // Throwing makes a test fail loudly when an asset is renamed, where a silent miss would
        // leave the table unchanged.
        throw std::runtime_error("no embedded " + className);
    }
};

// Pixel rows of a picture, row padding left out.
std::vector<uint32_t> rowsOf(cairo_surface_t* s) {
    // Cairo may hold back drawing, so the surface is flushed before its memory is read directly.
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    std::vector<uint32_t> out(size_t(w) * size_t(h));
    // Rows are copied one at a time because the stride may be larger than width times 4; comparing
    // padding bytes would give false differences. Four bytes per pixel holds for ARGB32 and RGB24,
    // the formats expected here.
    for (int y = 0; y < h; ++y)
        std::memcpy(out.data() + size_t(y) * size_t(w),
                    cairo_image_surface_get_data(s) + size_t(y) * size_t(cairo_image_surface_get_stride(s)),
                    size_t(w) * 4);
    return out;
}

// The generator's PNG as premultiplied ARGB32, opaque pixels with alpha 255.
std::vector<uint32_t> generatedPixels(const std::string& file) {
    const auto path = std::filesystem::path(MW_OUT_DIR).parent_path() / "games" / "marshwell" / "generated" / file;
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    // EXPECT is used because ASSERT returns without a value, which a function returning a vector
    // cannot do.
    EXPECT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS) << path;
    auto rows = rowsOf(s);
    // Cairo leaves the top byte of an RGB24 pixel undefined. Setting it to 255 lets these pixels
    // compare equal to the opaque ARGB32 pixels of the embedded pictures.
    if (cairo_image_surface_get_format(s) == CAIRO_FORMAT_RGB24)
        for (auto& p : rows) p |= 0xFF000000u;
    // The rows are already a copy, so the surface created above can be given back here.
    cairo_surface_destroy(s);
    return rows;
}

// Gives null both for an empty slot and for an object that is no Bitmap, so callers can test for
// either with one check.
runtime::bitmap::BitmapDataPtr pictureIn(const core::DataArrayPtr& list, size_t i) {
    auto bitmap = std::dynamic_pointer_cast<runtime::display::Bitmap>(list->object(i));
    return bitmap ? bitmap->bitmapData() : nullptr;
}

const char* const MENU_NAMES[] = {"interface.jpg", "nextButton.png", "root.jpg",    "credits.jpg", "pause.jpg",
                                  "won.jpg",       "choice1.jpg",    "choice2.jpg", "choice3.jpg"};
const char* const SOUND_NAMES[] = {"music",     "sceneAdvance", "gameWin",     "startGame",
                                   "hintShake", "hintReveal",   "foundObject", "missedClick"};

} // namespace

TEST_F(AssetsFixture, ThePreloaderManifestWritesItsPictureAndKeepsTheFourthLogo) {
    // The config element is empty on purpose: it names no external asset list, which the last
    // check of this test depends on.
    core::DataXML::setSource("<difGame><config/></difGame>");
    TableCopy copy;
    // Frames 1 and up of the fourth logo left out: the clip that stays then has one frame.
    std::erase_if(copy.entries,
                  [](const EmbeddedAsset& e) { return std::string(e.className) == "Movieclip4" && e.frame > 0; });
    InitPreloaderAssets preloader(copy.table());
    auto picture = AssetLibrary::getBitmap("preloader.jpg");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(cairo_image_surface_get_format(picture->surface()), CAIRO_FORMAT_ARGB32);
    // The ".jpg" in the name is only a key. The pixels are compared exactly with a PNG, so any
    // lossy step on the way would show up here.
    EXPECT_EQ(rowsOf(picture->surface()), generatedPixels("preloader/Bitmap0.png"));
    auto logo = AssetLibrary::getMovieClip(InitPreloaderAssets::LOGO_NAME);
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->totalFrames(), 1);
    // One picture and one logo: the several logos of the manifest share a name and end up as a
    // single entry.
    EXPECT_EQ(AssetLibrary::_data.size(), 2u);
    // No configured external list: nothing fetched.
    EXPECT_TRUE(GameState::get("gameUsesExternalAssets").isAbsent());
}

TEST_F(AssetsFixture, TheLogoAnimationsPlayTheirFrames) {
    core::DataXML::setSource("<difGame><config/></difGame>");
    InitPreloaderAssets preloader;
    auto logo = AssetLibrary::getMovieClip(InitPreloaderAssets::LOGO_NAME);
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->totalFrames(), 18);
    // Kept unseen in the asset library, it waits; the menu item that shows it starts it.
    EXPECT_FALSE(logo->isPlaying());
    // The clip holds just the picture of its current frame. As it has not started playing, that is
    // frame 0, hence the file ending in _f00 below.
    ASSERT_EQ(logo->numChildren(), 1u);
    auto frame = std::dynamic_pointer_cast<runtime::display::Bitmap>(logo->getChildAt(0));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->bitmapData()->width(), 550);
    EXPECT_EQ(frame->bitmapData()->height(), 400);
    EXPECT_EQ(rowsOf(frame->bitmapData()->surface()), generatedPixels("logo/Movieclip4_f00.png"));
}

TEST_F(AssetsFixture, TheMainManifestRegistersEveryNameWithItsCounts) {
    InitMainAssets main;
    for (const char* name : MENU_NAMES) {
        auto p = AssetLibrary::getBitmap(name);
        // ASSERT stops the test here because the next line dereferences the picture; a null would
        // crash the whole run.
        ASSERT_NE(p, nullptr) << name;
        EXPECT_EQ(cairo_image_surface_get_format(p->surface()), CAIRO_FORMAT_ARGB32) << name;
    }
    // "root.jpg" is the second of its two pictures.
    EXPECT_EQ(rowsOf(AssetLibrary::getBitmap("root.jpg")->surface()), generatedPixels("menu/Bitmap3.png"));
    for (const char* name : SOUND_NAMES) {
        auto s = AssetLibrary::getSoundAsset(name);
        ASSERT_NE(s, nullptr) << name;
        // A sound that is registered but decoded to nothing would pass the null check, so its
        // length is checked too.
        EXPECT_GT(s->frames(), 0u) << name;
    }
    // Nine menu pictures, eight sounds and the two arrays make 19. A new asset in the manifest
    // needs this sum and the name lists above changed together.
    EXPECT_EQ(AssetLibrary::_data.size(), 9u + 8u + 2u);

    auto images = AssetLibrary::getDataArray("images");
    auto differences = AssetLibrary::getDataArray("differences");
    ASSERT_NE(images, nullptr);
    ASSERT_NE(differences, nullptr);
    // The expected number of patches per scene comes from the scene descriptions, so the embedded
    // lists are checked against a separate source.
    const std::vector<size_t> described = games_test::differencesPerScene();
    // Both sizes must match before the loop, which uses one index for the descriptions, the
    // pictures and the patch lists.
    ASSERT_EQ(images->size(), described.size());
    ASSERT_EQ(differences->size(), described.size());
    for (size_t i = 0; i < described.size(); ++i) {
        SCOPED_TRACE("scene " + std::to_string(i));
        auto picture = pictureIn(images, i);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->width(), 500);
        EXPECT_EQ(picture->height(), 500);
        EXPECT_EQ(cairo_image_surface_get_format(picture->surface()), CAIRO_FORMAT_ARGB32);
        auto list = differences->array(i);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->size(), described[i]);
        // A patch that failed to decode still takes up a slot, so the size alone would not reveal
        // it.
        for (size_t k = 0; k < list->size(); ++k) EXPECT_NE(pictureIn(list, k), nullptr) << "patch " << k;
    }
}

TEST_F(AssetsFixture, EmbeddedPicturesHoldExactlyThePaintedPixels) {
    InitMainAssets main;
    auto images = AssetLibrary::getDataArray("images");
    auto differences = AssetLibrary::getDataArray("differences");
    // The first scene, one from the middle and the last of the 27 stand for the rest.
    for (size_t i : {size_t(0), size_t(12), size_t(26)}) {
        const std::string scene = "scenes/Org" + std::to_string(i);
        EXPECT_EQ(rowsOf(pictureIn(images, i)->surface()), generatedPixels(scene + ".png")) << scene;
        // File names are built from both indices: patch 3 of scene 12 is "scenes/Org12Dif3.png".
        auto list = differences->array(i);
        for (size_t k = 0; k < list->size(); ++k)
            EXPECT_EQ(rowsOf(pictureIn(list, k)->surface()),
                      generatedPixels(scene + "Dif" + std::to_string(k) + ".png"))
                << scene << " patch " << k;
    }
    EXPECT_EQ(rowsOf(AssetLibrary::getBitmap("interface.jpg")->surface()), generatedPixels("menu/Bitmap0.png"));
}

TEST_F(AssetsFixture, SoundsAndArraysAreRegistrationsSoTheFirstStays) {
    // Ten silent samples are enough, because only the identity of this object matters later.
    auto downloaded = std::make_shared<runtime::sound::Sound>(std::vector<int16_t>(10), 44100, 1);
    AssetLibrary::registerSoundAsset("music", downloaded);
    auto earlier = std::make_shared<core::DataArray>();
    AssetLibrary::registerDataArray("images", earlier);
    { InitMainAssets main; }
    // Shared pointers compare by address, so this proves that the very same object stayed, not
    // merely an equal one.
    EXPECT_EQ(AssetLibrary::getSoundAsset("music"), downloaded);
    EXPECT_TRUE(Log::contains("Asset name:music already exist! We are ignoring this register command."));
    EXPECT_EQ(AssetLibrary::getDataArray("images"), earlier);
    EXPECT_TRUE(Log::contains("Asset name:images already exist! We are ignoring this register command."));
    // Nothing was registered under this name before, so the manifest's own list went in: one
    // ignored name does not hold back the others.
    EXPECT_EQ(AssetLibrary::getDataArray("differences")->size(), 27u);
}

TEST_F(AssetsFixture, EmbeddedDataThatCannotBeDecodedIsLoggedAndLeftOut) {
    TableCopy copy;
    // The entries keep only a raw pointer to these bytes. The three leading values followed by
    // zeros form no picture or sound header.
    static const unsigned char junk[64] = {1, 2, 3};
    // One asset of each kind is spoiled: a scene picture, a patch and a sound. The pointers stay
    // valid because nothing is added to or erased from the copy meanwhile.
    for (auto* e :
         {&copy.entry("main", "Org1"), &copy.entry("main", "Org2Dif3"), &copy.entry("main", "gameWinSound")}) {
        e->data = junk;
        e->size = sizeof junk;
    }
    // Here the beginning stays intact and the data ends too early, so decoding fails by a
    // different route than with the junk bytes.
    copy.entry("main", "Bitmap5").size /= 2; // cut short
    { InitMainAssets main(copy.table()); }
    for (const char* name : {"Org1", "Org2Dif3", "Bitmap5", "gameWinSound"})
        EXPECT_EQ(
            linesStartingWith(std::string("EmbeddedAssets: ") + name + " of the main manifest cannot be decoded: ")
                .size(),
            1u)
            << name;
    auto images = AssetLibrary::getDataArray("images");
    EXPECT_EQ(images->size(), 27u);
    // A failed list item leaves a null in its slot instead of closing the gap. Otherwise scene 2
    // would move to index 1 and no longer match its patches.
    EXPECT_EQ(images->object(1), nullptr);
    EXPECT_NE(images->object(2), nullptr);
    auto scene2 = AssetLibrary::getDataArray("differences")->array(2);
    EXPECT_EQ(scene2->size(), 15u);
    EXPECT_EQ(scene2->object(3), nullptr);
    EXPECT_NE(scene2->object(4), nullptr);
    // A named asset has no slot to keep, so a failed one is not registered and the lookup gives
    // null.
    EXPECT_EQ(AssetLibrary::getBitmap("pause.jpg"), nullptr);
    EXPECT_EQ(AssetLibrary::getSoundAsset("gameWin"), nullptr);
    EXPECT_NE(AssetLibrary::getSoundAsset("music"), nullptr);
}

TEST_F(AssetsFixture, AClassThatIsNotEmbeddedIsNamedInTheLog) {
    TableCopy copy;
    // Without an entry there is nothing to decode, and the log says "is not embedded" instead of
    // "cannot be decoded".
    std::erase_if(copy.entries, [](const EmbeddedAsset& e) { return std::string(e.className) == "hintShakeSound"; });
    { InitMainAssets main(copy.table()); }
    EXPECT_TRUE(Log::contains("EmbeddedAssets: hintShakeSound of the main manifest is not embedded"));
    EXPECT_EQ(AssetLibrary::getSoundAsset("hintShake"), nullptr);
}

} // namespace engine::test
