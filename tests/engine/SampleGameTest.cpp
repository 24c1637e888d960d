// The sample game itself: its generated configuration and embedded assets on a 1024x600 stage,
// played with the mouse through the buttons of its menus. Screenshots of the play screens go to
// <build>/test-artifacts/flow.
#include "tests/engine/GameFlowFixture.h"

#include "engine/SceneConfig.h"
#include "engine/playerUnique/InitMainAssets.h"
#include "engine/playerUnique/InitPreloaderAssets.h"

#include <filesystem>
#include <fstream>

namespace engine::test {

namespace fs = std::filesystem;

// Drives the real game through its own configuration. A test calls startSample() first;
// clickItem() then finds buttons by their place in the configured menus, and shownMenu() tells
// which menu came up.
class SampleGameTest : public GameFlowFixture {
protected:
    // Found from the output directory's parent: with MW_OUT_DIR at /b/out this is
    // /b/games/marshwell/generated.
    static fs::path generated() { return fs::path(MW_OUT_DIR).parent_path() / "games" / "marshwell" / "generated"; }
    // Opened in binary so that the bytes arrive unchanged. A missing file throws, which ends the
    // test with a message naming it.
    static std::string read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        if (!in) throw std::runtime_error(file.string() + " is missing; build the project first");
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The reset follows the base set-up, so the stage size given here is the one in force when the
    // test body runs.
    void SetUp() override {
        GameFlowFixture::SetUp();
        runtime::clock::Loop::reset(true, 1024, 600);
    }
    // The sample game as the loading screen and the main object start it, at its main menu.
    void startSample(const std::function<void()>& before = {}) {
        // The steps in this function are ordered: preset variables, then the game size, then the
        // assets, then the test's own changes.
        start(read(generated() / "config.xml"), [&] {
            for (pugi::xml_node v : core::DataXML::presetGameVars().children("gameVar"))
                GameState::set(v.attribute("varName").value(), GameValue::fromConfig(v.attribute("varValue").value()));
            // Set after the presets, so a preset of the same name cannot change the size.
            GameState::set("nativeGameWidth", 1024);
            GameState::set("nativeGameHeight", 600);
            playerUnique::InitPreloaderAssets preloaderAssets;
            playerUnique::InitMainAssets mainAssets;
            // Runs last so that a test's values win over the presets. The check is needed because
            // calling an empty std::function throws.
            if (before) before();
        });
    }

    // A click in the middle of the item of menu `menu` that has attribute `key` = `value`.
    void clickItem(const char* menu, const char* key, const char* value) {
        // The first direct child that matches is taken, or a null node if there is none.
        const pugi::xml_node item = SceneConfig::menuById(menu).find_child_by_attribute("item", key, value);
        ASSERT_TRUE(item) << menu << " has no item with " << key << " " << value;
        // A missing attribute reads as 0, so an item without a width would be clicked at its left
        // edge.
        auto at = [&](const char* a) { return item.attribute(a).as_double(); };
        // The point comes from the configuration, not from the display, so a hidden item can be
        // clicked too. With x 100 and width 50 the click lands at 125.
        clickStage(at("x") + at("width") / 2, at("y") + at("height") / 2);
        settle();
    }
    void clickButton(const char* menu, const char* label) { clickItem(menu, "text", label); }
    // An empty string stands for a hidden menu screen, whatever menu it showed last.
    std::string shownMenu() const {
        return game_->menuScreenManager->visible() ? game_->menuScreenManager->currentMenuName() : "";
    }
    // Wins the game from where it is: the key N completes each scene (cheats are on in this game).
    void winByKeys() {
        // Counts in its own variable, so the loop ends even if a key press changes no scene. From
        // scene 1 of 4 it presses the key three times.
        for (double n = screen().currentSceneNumber; n < number("totalScenes"); ++n) {
            stage().keyDown(ActionManagerPellory::CHEAT_KEY);
            runtime::clock::Loop::endOfEvent();
        }
        settle();
        ASSERT_EQ(shownMenu(), "won");
    }
    // Whether the won menu shows its word for a hard game.
    bool hardWordShown() const {
        // The item is recognised by the variable that governs its visibility. An item without that
        // attribute gives an empty text and is passed over.
        for (const auto& item : game_->menuScreenManager->currentMenu()->menuList())
            if (std::string(item->myData().attribute("visibleVar").value()) == "showHardWinScreen")
                return item->myItem()->visible();
        // ASSERT macros return nothing and cannot be used in a function with a result, so the
        // failure is recorded and false returned.
        ADD_FAILURE() << "the won menu has no word for a hard game";
        return false;
    }

    static fs::path artifacts() {
        fs::path dir = fs::path(MW_OUT_DIR).parent_path() / "test-artifacts" / "flow";
        fs::create_directories(dir);
        return dir;
    }
    void shot(const std::string& name) { ASSERT_TRUE(stage().writePng((artifacts() / (name + ".png")).string())); }

    // The difficulty of every patch in play in the current scene, in patch order.
    std::vector<std::string> difficultiesInPlay() const {
        std::vector<std::string> out;
        // Patches marked alwaysInclude are left out, so the list holds just those whose presence
        // can depend on the chosen difficulty.
        for (const auto& patch : game_->gameInterface->curScene->orgImage->differenceAreas)
            if (patch->active && !SceneConfig::isTrue(patch->myData.attribute("alwaysInclude")))
                out.push_back(patch->myData.attribute("difficulty").value());
        return out;
    }
};

TEST_F(SampleGameTest, TheSceneAreaIsWhereTheGeneratorLaysOutThePictures) {
    const auto layout = nlohmann::json::parse(read(generated() / "assets.json"))["layout"];
    pugi::xml_document config;
    ASSERT_TRUE(config.load_string(read(generated() / "config.xml").c_str()));
    const pugi::xml_node bar = config.child("difGame").find_child_by_attribute("menu", "id", "interface");
    // The default of -1 keeps a missing attribute from passing as a layout value of 0.
    for (const char* key : {"sceneX", "sceneY", "sceneWidth", "sceneHeight", "hGap"})
        EXPECT_EQ(bar.attribute(key).as_int(-1), layout[key].get<int>()) << key;
    // The in-game bar lies below the scene area.
    for (pugi::xml_node item : bar.children("item")) {
        // An item without a y would read as 0 and fail the comparison below, so it is skipped.
        if (!item.attribute("y")) continue;
        EXPECT_GE(item.attribute("y").as_int(), layout["barY"].get<int>()) << item.attribute("text").value();
    }
}

TEST_F(SampleGameTest, AStartedGameShowsTheEmbeddedPictures) {
    startSample();
    bus("startGame");
    settle();
    const auto images = core::AssetLibrary::getDataArray("images");
    const auto differences = core::AssetLibrary::getDataArray("differences");
    EXPECT_EQ(number("totalScenes"), double(images->size()));
    const auto embedded = std::static_pointer_cast<runtime::display::Bitmap>(images->object(0))->bitmapData();
    const auto& scene = *screen().curScene;
    // Compares pointers, not pixels: both pictures of the scene must share the one embedded
    // bitmap.
    EXPECT_EQ(scene.orgImage->basePicture(), embedded);
    EXPECT_EQ(scene.difImage->basePicture(), embedded);
    const auto png = runtime::bitmap::BitmapData::fromPngFile((generated() / "scenes" / "Org0.png").string());
    ASSERT_NE(png, nullptr);
    // Swapping x and y leaves the first three points unchanged; (123, 456) is the one that would
    // reveal it.
    for (auto [x, y] : {std::pair{0, 0}, {250, 250}, {499, 499}, {123, 456}})
        EXPECT_EQ(embedded->getPixel32(x, y), png->getPixel32(x, y)) << x << "," << y;
    // The patches of scene 0 are the pictures of entry 0 of "differences".
    const auto patches = differences->array(0);
    // Stops here on a difference, as the loop below uses the same index in both lists.
    ASSERT_EQ(scene.orgImage->differenceAreas.size(), patches->size());
    for (size_t k = 0; k < patches->size(); ++k)
        EXPECT_EQ(scene.orgImage->differenceAreas[k]->bitmapData,
                  std::static_pointer_cast<runtime::display::Bitmap>(patches->object(k))->bitmapData());
    shot("interface");
}

TEST_F(SampleGameTest, EveryMenuIsReachedWithTheMouse) {
    startSample();
    EXPECT_EQ(shownMenu(), "root");
    clickButton("root", "Credits");
    EXPECT_EQ(shownMenu(), "credits");
    clickButton("credits", "Back");
    EXPECT_EQ(shownMenu(), "root");
    clickButton("root", "Play");
    EXPECT_EQ(shownMenu(), "chooseLevel");
    clickButton("chooseLevel", "Back");
    EXPECT_EQ(shownMenu(), "root");
    clickButton("root", "Play");
    clickItem("chooseLevel", "id", "choice1.jpg");
    // The bar shown in play belongs to a separate menu manager, so no menu here and "interface"
    // there hold together.
    EXPECT_EQ(shownMenu(), "");
    EXPECT_EQ(screen().hudMenuManager()->currentMenuName(), "interface");
    EXPECT_EQ(number("difficultyLevel"), 0);

    // In play: the options and back, the next button after a find, the hints.
    clickButton("interface", "Options");
    EXPECT_EQ(shownMenu(), "optionsFromGame");
    EXPECT_FALSE(screen().curScene->timer.running());
    shot("optionsFromGame");
    clickButton("optionsFromGame", "Resume");
    EXPECT_EQ(shownMenu(), "");
    EXPECT_TRUE(screen().curScene->timer.running());
    // Hint power grows again while clickItem() settles, so the check below asks for less than this
    // value, not for an exact cost.
    const double power = number("hintPower");
    clickButton("interface", "Hint 2");
    EXPECT_EQ(number("mediumHintsUsed"), 1);
    EXPECT_LT(number("hintPower"), power);
    clickButton("interface", "Hint 3");
    EXPECT_EQ(number("largeHintsUsed"), 0) << "not enough hint power: the button is off";
    loop().nextFrame();
    EXPECT_EQ(text("showNext"), "false");
    clickItem("interface", "id", "nextButton.png");
    EXPECT_EQ(screen().currentSceneNumber, 0) << "hidden until a find";
    // Sets the flag directly instead of making a find. The frame after it lets the button appear
    // before the click.
    GameState::set("showNext", "true");
    loop().nextFrame();
    clickItem("interface", "id", "nextButton.png");
    EXPECT_EQ(screen().currentSceneNumber, 1);

    // The won game, and back.
    winByKeys();
    EXPECT_FALSE(hardWordShown());
    shot("won");
    clickButton("won", "Main menu");
    EXPECT_EQ(shownMenu(), "root");
    clickButton("root", "Play");
    loop().nextFrame();
    shot("chooseLevel-hard-mode");
    clickButton("chooseLevel", "Hard mode");
    EXPECT_EQ(shownMenu(), "");
    EXPECT_EQ(text("difficultyMode"), "hard");
    // The main menu's last buttons send their requests out.
    clickButton("interface", "Options");
    clickButton("optionsFromGame", "Main menu");
    // Taken after the return to the main menu, so the trace covers just the two clicks that
    // follow.
    const size_t mark = logSize();
    clickButton("root", "More Games");
    clickButton("root", "Quit");
    EXPECT_EQ(trace({"event moreGames", "event quitGame"}, mark),
              (std::vector<std::string>{"event moreGames \"undefined\"", "event quitGame \"undefined\""}));
}

TEST_F(SampleGameTest, MainMenuFromTheOptionsEndsTheGame) {
    startSample();
    clickButton("root", "Play");
    clickItem("chooseLevel", "id", "choice2.jpg");
    clickButton("interface", "Options");
    clickButton("optionsFromGame", "Main menu");
    EXPECT_EQ(shownMenu(), "root");
    EXPECT_FALSE(GameState::get("gameRunning").toBoolean());
    // A scene request alone sets the game running again and hides the main menu, without a pass
    // through the level choice.
    bus("setScene,3");
    EXPECT_TRUE(GameState::get("gameRunning").toBoolean());
    EXPECT_EQ(screen().currentSceneNumber, 3);
    EXPECT_EQ(shownMenu(), "");
}

TEST_F(SampleGameTest, AHardGameDoesNotStick) {
    startSample([] { GameState::set("hardModeUnlocked", "true"); });
    clickButton("root", "Play");
    clickButton("chooseLevel", "Hard mode");
    // Without this check an empty list would let the loop below pass with nothing compared.
    ASSERT_FALSE(difficultiesInPlay().empty());
    for (const auto& d : difficultiesInPlay()) EXPECT_EQ(d, "hard");
    winByKeys();
    EXPECT_TRUE(hardWordShown());
    shot("won-hard");
    clickButton("won", "Main menu");
    clickButton("root", "Play");
    // The same button starts a normal game in the mouse test; here it must do so after a hard one,
    // in both the mode and the patches in play.
    clickItem("chooseLevel", "id", "choice1.jpg");
    EXPECT_EQ(text("difficultyMode"), "normal");
    ASSERT_FALSE(difficultiesInPlay().empty());
    for (const auto& d : difficultiesInPlay()) EXPECT_EQ(d, "normal");
}

} // namespace engine::test
