// The asset registry: one name space for every kind, first registration wins, direct writes
// last, lookups hand out the stored instance itself.
#include "runtime/display/Bitmap.h"
#include "runtime/sound/Sound.h"
#include "tests/support/AssetsFixture.h"

namespace engine::test {

using core::AssetLibrary;
using core::DataArray;
using runtime::core::Log;

namespace {
// Returns a new object on every call. The tests compare pointers, so two pictures of equal size
// can still be told apart.
runtime::bitmap::BitmapDataPtr pixels(int w = 4, int h = 3) {
    return std::make_shared<runtime::bitmap::BitmapData>(w, h);
}
// 200 zero samples in one channel at 44100 Hz, enough for a valid sound object without any file.
runtime::sound::SoundPtr tone() { return std::make_shared<runtime::sound::Sound>(std::vector<int16_t>(200), 44100, 1); }
// Has to match the library's log line character for character, "already exist" included.
std::string refusal(const std::string& name) {
    return "Asset name:" + name + " already exist! We are ignoring this register command.";
}
} // namespace

TEST_F(AssetsFixture, AnEmptyRegistryAnswersNullAndOnlyGetBitmapLogs) {
    EXPECT_EQ(AssetLibrary::getBitmap("root.jpg"), nullptr);
    EXPECT_TRUE(Log::contains("ERROR NOT HERE:root.jpg"));
    Log::clear();
    EXPECT_EQ(AssetLibrary::getDataArray("images"), nullptr);
    EXPECT_EQ(AssetLibrary::getMovieClip("plLogo.swf"), nullptr);
    EXPECT_EQ(AssetLibrary::getSoundAsset("music"), nullptr);
    EXPECT_EQ(AssetLibrary::getGameElement("thing"), nullptr);
    EXPECT_TRUE(Log::lines().empty());
    // With nothing queued the progress is 1, so an idle library reads as finished rather than as
    // not started.
    EXPECT_EQ(AssetLibrary::externalAssetDownloadPercent(), 1);
}

TEST_F(AssetsFixture, EveryRegistrationKeepsTheFirstValueAndLogsTheRefusal) {
    // The functions capture the test's local variables by reference and must run before the test
    // returns. firstStays asks through the public lookup whether the first value is still the one
    // stored.
    struct Case {
        const char* name;
        std::function<void()> first, second;
        std::function<bool()> firstStays;
    };
    auto p1 = pixels(), p2 = pixels();
    auto s1 = tone(), s2 = tone();
    auto a1 = std::make_shared<DataArray>(), a2 = std::make_shared<DataArray>();
    auto m1 = std::make_shared<runtime::display::MovieClip>(3), m2 = std::make_shared<runtime::display::MovieClip>(3);
    auto g1 = std::make_shared<core::GameElement>(), g2 = std::make_shared<core::GameElement>();
    // The "scenes" row registers the same array twice: a taken name is refused even when the value
    // is identical. The "shared" row also checks that the refused sound cannot be found as a
    // sound.
    const std::vector<Case> cases = {
        {"pic", [&] { AssetLibrary::registerBitmap("pic", p1); }, [&] { AssetLibrary::registerBitmap("pic", p2); },
         [&] { return AssetLibrary::getBitmap("pic") == p1; }},
        {"snd", [&] { AssetLibrary::registerSoundAsset("snd", s1); },
         [&] { AssetLibrary::registerSoundAsset("snd", s2); },
         [&] { return AssetLibrary::getSoundAsset("snd") == s1; }},
        {"scenes", [&] { AssetLibrary::registerDataArray("scenes", a1); },
         [&] { AssetLibrary::registerDataArray("scenes", a1); },
         [&] { return AssetLibrary::getDataArray("scenes") == a1; }},
        {"list", [&] { AssetLibrary::registerDataArray("list", a1); },
         [&] { AssetLibrary::registerDataArray("list", a2); },
         [&] { return AssetLibrary::getDataArray("list") == a1; }},
        {"clip", [&] { AssetLibrary::registerMovieclip("clip", m1); },
         [&] { AssetLibrary::registerMovieclip("clip", m2); },
         [&] { return AssetLibrary::getMovieClip("clip") == m1; }},
        {"elem", [&] { AssetLibrary::registerGameElement("elem", g1); },
         [&] { AssetLibrary::registerGameElement("elem", g2); },
         [&] { return AssetLibrary::getGameElement("elem") == g1; }},
        // One name space: a sound cannot take a picture's name.
        {"shared", [&] { AssetLibrary::registerBitmap("shared", p1); },
         [&] { AssetLibrary::registerSoundAsset("shared", s1); },
         [&] { return AssetLibrary::getBitmap("shared") == p1 && !AssetLibrary::getSoundAsset("shared"); }},
        {"generic", [&] { AssetLibrary::registerAsset("generic", s1); },
         [&] { AssetLibrary::registerAsset("generic", p1); },
         [&] { return AssetLibrary::getSoundAsset("generic") == s1; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case with an empty log, so the check after the first registration sees
        // nothing but that registration.
        Log::clear();
        c.first();
        // This check has to come before the second registration, which is the one that must log
        // the refusal.
        EXPECT_FALSE(Log::contains(refusal(c.name)));
        c.second();
        EXPECT_TRUE(Log::contains(refusal(c.name)));
        EXPECT_TRUE(c.firstStays());
    }
}

TEST_F(AssetsFixture, ANullSlotCountsAsFree) {
    // Storing null does create an entry, but the name stays available. The next line does the same
    // with a null of another type, a display object, which a picture may replace too.
    AssetLibrary::registerBitmap("pic", nullptr);
    AssetLibrary::_data["other"] = runtime::display::DisplayObjectPtr();
    auto p = pixels();
    AssetLibrary::registerBitmap("pic", p);
    AssetLibrary::registerBitmap("other", p);
    EXPECT_EQ(AssetLibrary::getBitmap("pic"), p);
    EXPECT_EQ(AssetLibrary::getBitmap("other"), p);
    EXPECT_FALSE(Log::contains(refusal("pic")));
}

TEST_F(AssetsFixture, RegisterBitmapLogsWhenItStores) {
    AssetLibrary::registerBitmap("root.jpg", pixels());
    // Compares the whole log, so a successful registration writes this line and nothing else.
    EXPECT_EQ(Log::lines(), std::vector<std::string>{"register bitmap:root.jpg"});
}

TEST_F(AssetsFixture, DirectWritesReplaceSilentlyAndGetBitmapUnwrapsPictures) {
    auto first = std::make_shared<runtime::display::Bitmap>(pixels());
    auto second = std::make_shared<runtime::display::Bitmap>(pixels(8, 8));
    AssetLibrary::_data["root.jpg"] = first;
    AssetLibrary::_data["root.jpg"] = second;
    // The map holds a Bitmap, a display object, and getBitmap returns the pixel data inside it.
    // Getting the second one's data shows that writing to the map skips the rule that the first
    // value stays.
    EXPECT_EQ(AssetLibrary::getBitmap("root.jpg"), second->bitmapData());
    // A registration after a direct write is refused like any other.
    AssetLibrary::registerBitmap("root.jpg", pixels());
    EXPECT_TRUE(Log::contains(refusal("root.jpg")));
    // Asking for another kind than the one stored answers null.
    EXPECT_EQ(AssetLibrary::getMovieClip("root.jpg"), nullptr);
    // The entry exists but is no sound. The lookup checks the kind and answers null instead of
    // converting or throwing.
    EXPECT_EQ(AssetLibrary::getSoundAsset("root.jpg"), nullptr);
}

TEST_F(AssetsFixture, ListsAndClipsAreSharedByReference) {
    auto list = std::make_shared<DataArray>();
    AssetLibrary::registerDataArray("scenes", list);
    // The list is filled after it was registered. The size of 1 seen through the library shows
    // that it keeps the same list and not a copy.
    list->push(std::make_shared<runtime::display::Sprite>());
    EXPECT_EQ(AssetLibrary::getDataArray("scenes")->size(), 1u);
    auto clip = std::make_shared<runtime::display::MovieClip>(2);
    AssetLibrary::_data["plLogo.swf"] = clip;
    EXPECT_EQ(AssetLibrary::getMovieClip("plLogo.swf"), clip);
    // Two lookups give one instance, so a change made to the clip by one user is seen by the
    // others.
    EXPECT_EQ(AssetLibrary::getMovieClip("plLogo.swf"), AssetLibrary::getMovieClip("plLogo.swf"));
}

TEST_F(AssetsFixture, DataArraysHoldObjectsAndLists) {
    DataArray a;
    auto object = std::make_shared<runtime::display::Sprite>();
    auto inner = std::make_shared<DataArray>();
    a.push(object);
    a.push(inner);
    EXPECT_EQ(a.object(0), object);
    // An element is either an object or a list, and asking for the wrong kind gives null.
    EXPECT_EQ(a.array(0), nullptr);
    EXPECT_EQ(a.array(1), inner);
    EXPECT_EQ(a.object(1), nullptr);
    // Index 2 is past the end of the two elements and gives null as well, so null alone doesn't
    // tell a wrong kind from a missing element.
    EXPECT_EQ(a.object(2), nullptr);
}

} // namespace engine::test
