// The sample game's own menus on a real stage, with its configuration and its pictures (both
// manifests registered first): every menu drawn and kept as a screenshot under
// <build>/test-artifacts/menus, the loading bar following the progress, and every button of
// "root" hovered and clicked, with the hover look and the actions it raises checked.
#include "tests/engine/menu/MenuFixture.h"

#include "engine/GameState.h"
#include "engine/core/AssetLibrary.h"
#include "engine/menu/CustomButton.h"
#include "engine/menu/ElementReader.h"
#include "engine/playerUnique/InitMainAssets.h"
#include "engine/playerUnique/InitPreloaderAssets.h"
#include "runtime/core/Log.h"
#include "runtime/filters/DropShadowFilter.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine::menu::test {

namespace fs = std::filesystem;

class MenuHarnessTest : public MenuFixture {
protected:
    void SetUp() override {
        // The base runs first because it registers the handler that fills `actions`. A menu
        // raising a sound before that would leave no trace in the list.
        MenuFixture::SetUp();
        std::ifstream in(std::string(MW_SOURCE_DIR) + "/games/marshwell/config.xml");
        std::stringstream text;
        text << in.rdbuf();
        core::DataXML::setSource(text.str());
        // As the loading screen does: the start-up values, then the game's variables.
        GameState::init();
        // These writes come after init(), so a game variable that shares its name with a start-up
        // value replaces it. fromConfig turns the attribute's text into a value first.
        for (pugi::xml_node v : core::DataXML::presetGameVars().children("gameVar"))
            GameState::set(v.attribute("varName").as_string(),
                           GameValue::fromConfig(v.attribute("varValue").as_string()));
        // Both objects are built for what their constructors register. They end with SetUp, while
        // the tests go on reading the pictures through AssetLibrary.
        playerUnique::InitPreloaderAssets preloaderAssets;
        playerUnique::InitMainAssets mainAssets;
        // Clearing comes last in the set-up, so the lines show() examines come from the menus and
        // not from the loading above.
        runtime::core::Log::clear();
        menus = manager();
    }
    void TearDown() override {
        // The fixture's list holds a second reference. Releasing this one first lets
        // dropManagers() let go of the manager before the engine itself is torn down.
        menus.reset();
        MenuFixture::TearDown();
    }

    static fs::path artifacts() {
        // The artifacts lie beside the output directory: /b/out gives /b/test-artifacts/menus.
        // With a trailing slash, parent_path() would give /b/out itself and the pictures would
        // land inside it.
        fs::path dir = fs::path(MW_OUT_DIR).parent_path() / "test-artifacts" / "menus";
        fs::create_directories(dir);
        return dir;
    }
    // A failed ASSERT returns from this function only, so the calling test is marked as failed but
    // still runs its remaining checks.
    void shot(const std::string& name) { ASSERT_TRUE(stage().writePng((artifacts() / (name + ".png")).string())); }
    // Shows the menu and lets it settle (timers, fades, the first drawing of its shadows).
    void show(const std::string& name) {
        menus->renderMenu(name);
        loop().advance(1500);
        // The log is not cleared between calls. A test that shows several menus therefore reports
        // an early miss again under each later name, and the first report names the menu that
        // caused it.
        for (auto& line : runtime::core::Log::lines()) {
            EXPECT_EQ(line.find("not found"), std::string::npos) << name << ": " << line;
            EXPECT_EQ(line.find("no menu has"), std::string::npos) << name << ": " << line;
        }
    }
    // Takes the picture's own coordinates and masks off the alpha byte, so the result compares
    // directly with pixel(). Using one point for both works as long as the background lies
    // unscaled at the stage's origin.
    uint32_t pictureAt(const char* name, int x, int y) {
        return core::AssetLibrary::getBitmap(name)->getPixel32(x, y) & 0xFFFFFF;
    }

    std::shared_ptr<MenuScreenManager> menus;
};

TEST_F(MenuHarnessTest, EveryMenuOfTheMainRoadIsDrawnFromItsPicturesWithItsLabels) {
    struct Case {
        const char* menu;
        const char* picture;
        int x, y;          // a point of the background that no item covers
        const char* label; // a text item's text; null: the menu has none (the loading screen)
    } cases[] = {{"preloader", "preloader.jpg", 40, 40, nullptr},
                 {"root", "root.jpg", 40, 40, "Play"},
                 {"chooseLevel", "root.jpg", 40, 40, "Back"},
                 {"credits", "credits.jpg", 40, 40, "Back"}};
    for (auto& c : cases) {
        show(c.menu);
        EXPECT_EQ(pixel(c.x, c.y), pictureAt(c.picture, c.x, c.y)) << c.menu;
        EXPECT_FALSE(menus->currentMenu()->menuList().empty()) << c.menu;
        shot(c.menu);
        if (!c.label) continue;
        // The label shows on the stage: pixels in its colour, inside its box, where the
        // background has another colour.
        std::shared_ptr<MenuItemBase> label;
        // There is no break, so the last item with this text is taken. The check on `w` passes
        // over wrappers that hold no widget.
        for (auto& item : menus->currentMenu()->menuList())
            if (auto w = item->myItem(); w && w->textField() && w->textField()->text() == c.label) label = w;
        ASSERT_NE(label, nullptr) << c.menu << ": no label \"" << c.label << "\"";
        const uint32_t color = label->textField()->textFormat().color;
        const runtime::geom::Rect box = label->textField()->getBounds(nullptr);
        // Counts exact matches only: the blended edges of a glyph have other colours and add
        // nothing. A point where the bare picture already has the label's colour is left out too,
        // so the background cannot pass for text.
        int inColour = 0;
        for (int y = int(box.y); y < int(box.bottom()); ++y)
            for (int x = int(box.x); x < int(box.right()); ++x)
                inColour += pixel(x, y) == color && pictureAt(c.picture, x, y) != color;
        EXPECT_GE(inColour, 50) << c.menu << ": the label \"" << c.label << "\" is not drawn in 0x" << std::hex
                                << color;
    }
}

TEST_F(MenuHarnessTest, TheLoadingScreenShowsItsLogoAndTheLoadingProgress) {
    // Set before the menu is shown, so that its first drawing already has an empty bar.
    GameState::set("loadingPercent", 0.0);
    show("preloader");
    auto& items = menus->currentMenu()->menuList();
    ASSERT_EQ(items.size(), 3u);
    // The logo is the registered animation itself.
    EXPECT_EQ(items[1]->myItem()->animation(), std::dynamic_pointer_cast<runtime::display::DisplayObject>(
                                                   core::AssetLibrary::getMovieClip("plLogo.swf")));
    const uint32_t gold = ElementReader::color(GameState::getText("rolloverTextColor"));
    // The bar's fill runs from x 310 over 404 pixels, in the middle of the frame at y 537.
    EXPECT_NE(pixel(312, 537), gold);
    // Half of 404 is 202, so the fill ends at 310 + 202 = 512: 510 is gold and 514 is not. At 1.0
    // it ends at 714, which puts 712 inside. The frame after each change lets the bar read the new
    // value.
    GameState::set("loadingPercent", 0.5);
    loop().nextFrame();
    EXPECT_EQ(pixel(312, 537), gold);
    EXPECT_EQ(pixel(510, 537), gold);
    EXPECT_NE(pixel(514, 537), gold);
    shot("preloader-half");
    GameState::set("loadingPercent", 1.0);
    loop().nextFrame();
    EXPECT_EQ(pixel(712, 537), gold);
}

TEST_F(MenuHarnessTest, EveryButtonOfRootShowsItsHoverLookAndRaisesItsActions) {
    show("root");
    struct Expected {
        const char* label;
        std::vector<std::string> raised; // a state button runs its action before its click sound
    } expected[] = {{"Play", {"mouseOverSound", "buttonClickSound", "showMenu,chooseLevel"}},
                    {"Credits", {"mouseOverSound", "buttonClickSound", "showCredits"}},
                    {"More Games", {"mouseOverSound", "buttonClickSound", "externalAPICall,moreGames"}},
                    {"Scenes", {"mouseOverSound", "buttonClickSound", "fullScreenSelector"}},
                    {"Gallery", {"mouseOverSound", "buttonClickSound", "showMenu,gallery"}},
                    {"Quit", {"mouseOverSound", "buttonClickSound", "externalAPICall,quitGame"}},
                    {"Music: on", {"mouseOverSound", "toggleMusic", "buttonClickSound"}},
                    {"Sounds: on", {"mouseOverSound", "toggleSounds", "buttonClickSound"}}};
    const uint32_t rollover = ElementReader::color(GameState::getText("rolloverTextColor"));
    const uint32_t normal = ElementReader::color(GameState::getText("baseTextColor"));
    // Buttons are collected in list order, and `expected` is matched to them by index. Moving a
    // button in the configuration means moving its row in the table.
    std::vector<std::shared_ptr<CustomButton>> buttons;
    for (auto& item : menus->currentMenu()->menuList())
        if (auto b = std::dynamic_pointer_cast<CustomButton>(item->myItem())) buttons.push_back(b);
    ASSERT_EQ(buttons.size(), std::size(expected));
    for (size_t i = 0; i < buttons.size(); i++) {
        auto& b = buttons[i];
        ASSERT_NE(b->textField(), nullptr);
        EXPECT_EQ(b->textField()->text(), expected[i].label);
        auto* wrapper = b->parent();
        // The text field is centred vertically in its item, so its own y counts as well. With a
        // wrapper at 300, a field at 4 and a text 24 high, the pointer goes to 300 + 4 + 12 = 316.
        double cx = wrapper->x() + b->textField()->boxWidth() / 2,
               cy = wrapper->y() + b->textField()->y() + b->textField()->textHeight() / 2;
        // Emptied before the pointer moves, since the hover sound belongs to the expected list.
        // The whole list is compared, so a missing, extra or swapped action fails.
        actions.clear();
        stage().mouseMove(cx, cy);
        loop().nextFrame();
        EXPECT_TRUE(b->mouseIsOver()) << expected[i].label;
        EXPECT_EQ(b->textField()->textFormat().color, rollover) << expected[i].label;
        // The filter is read again after the pointer has left, as the hover look and the normal
        // look differ in the shadow's colour. at(0) throws if the button has no filter at all.
        auto* glow = dynamic_cast<const runtime::filters::DropShadowFilter*>(b->filters().at(0).get());
        EXPECT_EQ(glow->color, 0x5a2a0au) << expected[i].label;
        EXPECT_TRUE(stage().wantsHandCursor());
        shot(std::string("root-hover-") + std::to_string(i));
        stage().mouseDown(cx, cy);
        stage().mouseUp(cx, cy);
        EXPECT_EQ(actions, expected[i].raised) << expected[i].label;
        // Leaves the button, so that the next round begins with no hover and raises its own hover
        // sound.
        stage().mouseMove(2, 2);
        loop().nextFrame();
        EXPECT_FALSE(b->mouseIsOver());
        EXPECT_EQ(b->textField()->textFormat().color, normal) << expected[i].label;
        EXPECT_EQ(dynamic_cast<const runtime::filters::DropShadowFilter*>(b->filters().at(0).get())->color, 0xffffffu);
    }
}

TEST_F(MenuHarnessTest, TheLevelChoicesStartTheGameAtTheirDifficulty) {
    show("chooseLevel");
    struct Choice {
        int x, y;
        const char* action;
    } choices[] = {{196, 348, "startGameEasy"},
                   {512, 348, "startGameMedium"},
                   {828, 348, "startGameHard"},
                   {512, 516, "showMainMenu"}};
    // The points are fixed stage positions, one on each button. No frame runs between moving and
    // clicking: the hover sound and the click's actions are raised by the pointer calls
    // themselves.
    for (auto& c : choices) {
        actions.clear();
        stage().mouseMove(c.x, c.y);
        stage().mouseDown(c.x, c.y);
        stage().mouseUp(c.x, c.y);
        EXPECT_EQ(actions, (std::vector<std::string>{"mouseOverSound", "buttonClickSound", c.action}));
    }
    // The loop ended on the button at (512, 516), so the pointer goes back to the middle choice
    // for the picture.
    stage().mouseMove(512, 348);
    loop().nextFrame();
    shot("chooseLevel-hover");
}

} // namespace engine::menu::test
