/*
 * Checks which font files and faces text fields really end up with, by laying out text and looking
 * at the font of its first run. Embedded fields must draw from the bundled font folder, while
 * device fields go by family name to other faces. Several tests change MW_FONT_DIR and then call
 * FontRegistry::reset(), in that order, because the registry chooses its folder when it is next
 * built. Others check that a field made before a reset keeps working after it, and which families
 * count as embedded.
 */
#include "tests/runtime/text/TextTestSupport.h"

#include "runtime/text/FontRegistry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace runtime::testing {
namespace {

namespace fs = std::filesystem;
using text::FontRegistry;

class FontRegistryTest : public TextFixture {
protected:
    void TearDown() override {
        unsetenv("MW_FONT_DIR");
        // Only folderWithRegularFace sets tempDir_, so for other tests there is nothing to delete.
        if (!tempDir_.empty()) fs::remove_all(tempDir_);
        TextFixture::TearDown();
    }

    // The project's fonts/ folder (this file is tests/runtime/text/ in the project).
    static std::string sourceFontDir() {
        // The first parent_path drops the file name, giving tests/runtime/text; the next three
        // climb to the project folder. Moving this file to another depth breaks the result.
        return (fs::path(__FILE__).parent_path().parent_path().parent_path().parent_path() / "fonts").string();
    }

    // A fresh folder holding only the regular Comic Neue face.
    std::string folderWithRegularFace() {
        // The process id keeps test programs that run at the same time out of each other's folder.
        tempDir_ = fs::temp_directory_path() / ("mw-fonts-" + std::to_string(getpid()));
        fs::create_directories(tempDir_);
        // Copies from the folder the registry uses now, so call this before MW_FONT_DIR is
        // changed. Overwriting lets the copy succeed if an earlier run left the file behind.
        fs::copy_file(FontRegistry::instance().fontDirectory() + "/ComicNeue-Regular.otf",
                      tempDir_ / "ComicNeue-Regular.otf", fs::copy_options::overwrite_existing);
        return tempDir_.string();
    }

    fs::path tempDir_;
};

TEST_F(FontRegistryTest, FamiliesResolveToTheirFaces) {
    struct Case {
        const char* family;
        bool bold;
        bool embedded;
        const char* face;
        const char* bundledFile; // the face must come from the bundle when set
    };
    // The same family can resolve differently by mode: "Arial" gives Liberation Sans as a device
    // font but Comic Neue when embedded. An unknown family falls back to DejaVu Sans or Comic Neue
    // in the same way.
    const Case cases[] = {
        {"Marker Felt Wide", false, true, "Comic Neue", "ComicNeue-Regular.otf"},
        {"Marker Felt Wide", true, true, "Comic Neue", "ComicNeue-Bold.otf"},
        {"Marker Felt", false, true, "Comic Neue", "ComicNeue-Regular.otf"},
        {"Marker Felt Wide", false, false, "Comic Neue", nullptr},
        {"Arial", false, false, "Liberation Sans", nullptr},
        {"Arial", true, false, "Liberation Sans", nullptr},
        {"_sans", false, false, "DejaVu Sans", nullptr},
        {"No Such Family", false, false, "DejaVu Sans", nullptr},
        // Embedded fields draw with bundled faces only, whatever family they ask for.
        {"Arial", false, true, "Comic Neue", "ComicNeue-Regular.otf"},
        {"No Such Family", false, true, "Comic Neue", "ComicNeue-Regular.otf"},
        // The floating texts' family is a bundled bold humanist face.
        {"Maiandra GD", true, true, "Cabin", "Cabin-Bold.otf"},
        {"Maiandra GD", true, false, "Cabin", nullptr},
    };
    const std::string dir = FontRegistry::instance().fontDirectory();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.family) + (c.bold ? " bold" : "") + (c.embedded ? " embedded" : " device"));
        auto tf = textField("Find the differences", textFormat(20, c.family, c.bold));
        tf->setEmbedFonts(c.embedded);
        LoadedFont font = firstRunFont(*tf);
        EXPECT_EQ(font.family, c.face);
        // Without a bundled file only the family is compared, since where a device font lies
        // depends on the machine.
        if (c.bundledFile) {
            EXPECT_EQ(font.file, dir + "/" + c.bundledFile);
        }
    }
}

TEST_F(FontRegistryTest, HtmlFacesResolveLikeFormats) {
    auto tf = textField("", textFormat(20, "Marker Felt Wide"));
    // The format alone would give Comic Neue, so Liberation Sans shows that the face attribute
    // overrides it.
    tf->setHtmlText("<font face=\"Arial\">Arial text</font>");
    EXPECT_EQ(firstRunFont(*tf).family, "Liberation Sans");
}

TEST_F(FontRegistryTest, BundledFontsComeFromTheProjectFolderByDefault) {
    EXPECT_EQ(FontRegistry::instance().fontDirectory(), sourceFontDir());
    // An ASSERT, because the lines below index the list and must not run if it is shorter.
    ASSERT_EQ(FontRegistry::instance().bundledFiles().size(), 3u);
    EXPECT_EQ(FontRegistry::instance().bundledFiles()[0], sourceFontDir() + "/Cabin-Bold.otf");
    EXPECT_EQ(FontRegistry::instance().bundledFiles()[1], sourceFontDir() + "/ComicNeue-Bold.otf");
}

TEST_F(FontRegistryTest, EnvironmentChoosesTheFolder) {
    std::string dir = folderWithRegularFace();
    setenv("MW_FONT_DIR", dir.c_str(), 1);
    // The registry already exists by now, as copying the font used it; without the reset it would
    // keep the folder it chose before the variable was set.
    FontRegistry::reset();
    EXPECT_EQ(FontRegistry::instance().fontDirectory(), dir);
    ASSERT_EQ(FontRegistry::instance().bundledFiles().size(), 1u);
    // Only the regular face is bundled now: a bold embedded text draws with it.
    auto tf = textField("Bold", textFormat(20, "Marker Felt Wide", true));
    tf->setEmbedFonts(true);
    EXPECT_EQ(firstRunFont(*tf).file, dir + "/ComicNeue-Regular.otf");
}

TEST_F(FontRegistryTest, MissingEnvironmentFolderFallsBack) {
    setenv("MW_FONT_DIR", "/nonexistent/fonts", 1);
    FontRegistry::reset();
    // A wrong setting does not leave the program without fonts: the project folder is used as if
    // the variable were not set, and the log says why.
    EXPECT_EQ(FontRegistry::instance().fontDirectory(), sourceFontDir());
    EXPECT_TRUE(core::Log::contains("text: MW_FONT_DIR \"/nonexistent/fonts\" is not a folder; looking elsewhere"));
}

TEST_F(FontRegistryTest, FieldsOutliveAReset) {
    auto tf = textField("Kept", textFormat(20, "Marker Felt Wide"));
    tf->setEmbedFonts(true);
    // Measured before the reset, so the field already has a layout made with the old registry's
    // context.
    double w = tf->textWidth();
    FontRegistry::reset();
    stage().addChild(tf);
    // Draws the field without changing its text, so the layout from before the reset must still be
    // usable although its registry has been replaced.
    stage().render();
    EXPECT_DOUBLE_EQ(tf->textWidth(), w);
    tf->setText("Kept too"); // lays out again in the new registry's context
    EXPECT_EQ(pango_layout_get_context(tf->pangoLayout()), FontRegistry::instance().context(true));
    EXPECT_EQ(firstRunFont(*tf).family, "Comic Neue");
}

TEST_F(FontRegistryTest, TheEmbeddedSetTellsTheFamiliesItHasFromThoseItOnlyFallsBackFor) {
    const auto& fonts = FontRegistry::instance();
    // "Marker Felt Wide" is no bundled face name but counts as embedded because it is mapped to
    // one, and "marker felt" shows that case does not matter.
    for (const char* family : {"Maiandra GD", "Cabin", "Comic Neue", "Marker Felt Wide", "marker felt"})
        EXPECT_TRUE(fonts.hasEmbeddedFamily(family)) << family;
    // An embedded "Arial" field still draws, in Comic Neue, but only as a fallback; this query
    // must report false so that callers can tell the two apart.
    for (const char* family : {"Arial", "DejaVu Sans", "No Such Family", ""})
        EXPECT_FALSE(fonts.hasEmbeddedFamily(family)) << family;
}

} // namespace
} // namespace runtime::testing
