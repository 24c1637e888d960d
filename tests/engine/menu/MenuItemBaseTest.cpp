// The item wrapper and the base widget: the type table, positions, texts (defaults, line
// breaks, shrinking, centring, translation then placeholders), the polling rules of visibility
// and enabling with their loose and exact comparisons, states, effects, filters and disposal.
#include "tests/engine/menu/MenuFixture.h"

#include "engine/GameState.h"
#include "engine/core/Utility.h"
#include "engine/menu/CPMStarItem.h"
#include "engine/menu/CPMStarItem2.h"
#include "engine/menu/CustomButton.h"
#include "engine/menu/FlintEffectItem.h"
#include "engine/menu/GallerySelectorItem.h"
#include "engine/menu/GameElementItem.h"
#include "engine/menu/MenuItem.h"
#include "engine/menu/MenuText.h"
#include "engine/menu/SceneSelectorItem.h"
#include "engine/menu/SceneViewItem.h"
#include "engine/menu/SharedPictureItem.h"
#include "runtime/core/Log.h"
#include "runtime/filters/DropShadowFilter.h"
#include "runtime/tween/Tween.h"

#include <cmath>

namespace engine::menu::test {

using core::ActionManager;
using runtime::filters::DropShadowFilter;

class ItemTest : public MenuFixture {
protected:
    // A manager showing a menu "m" made of `items`.
    std::shared_ptr<MenuScreenManager> show(const std::string& items, const std::string& config = "") {
        // load() first cleans up the managers of an earlier call, so a test may call show() in a
        // loop. A widget kept from an earlier round is no longer part of the current menu. Game
        // variables survive the reload, which is why tests set them before calling this.
        load("<menu id=\"m\">" + items + "</menu>", config);
        auto m = manager();
        m->renderMenu("m");
        return m;
    }
    // Gives null both for an index past the end and for a filter of another kind. The pointer
    // belongs to the widget's filter list, so ask for it again once the filters have been rebuilt.
    const DropShadowFilter* shadow(const MenuItemBase& w, size_t i = 0) {
        return i < w.filters().size() ? dynamic_cast<const DropShadowFilter*>(w.filters()[i].get()) : nullptr;
    }
};

TEST_F(ItemTest, EachTypeBuildsItsWidgetAndOtherTypesBuildNothing) {
    using Check = bool (*)(const MenuItemBasePtr&);
    struct Case {
        const char* type;
        // A plain function pointer is enough because the lambdas below capture nothing. Their
        // double negation turns the cast pointer into a bool.
        Check is;
    } cases[] = {
        {"cpmstar", [](const MenuItemBasePtr& w) { return !!std::dynamic_pointer_cast<CPMStarItem>(w); }},
        {"cpmstar2", [](const MenuItemBasePtr& w) { return !!std::dynamic_pointer_cast<CPMStarItem2>(w); }},
        {"sceneSelector", [](const MenuItemBasePtr& w) { return !!std::dynamic_pointer_cast<SceneSelectorItem>(w); }},
        {"sceneViewer", [](const MenuItemBasePtr& w) { return !!std::dynamic_pointer_cast<SceneViewItem>(w); }},
        {"gameElement", [](const MenuItemBasePtr& w) { return !!std::dynamic_pointer_cast<GameElementItem>(w); }},
        {"sharedPicture", [](const MenuItemBasePtr& w) { return !!std::dynamic_pointer_cast<SharedPictureItem>(w); }},
        {"gallerySelector",
         [](const MenuItemBasePtr& w) { return !!std::dynamic_pointer_cast<GallerySelectorItem>(w); }},
        {"flintEffect", [](const MenuItemBasePtr& w) { return !!std::dynamic_pointer_cast<FlintEffectItem>(w); }}};
    // Items are made in table order, so cases[i] describes list[i]. The two added after them
    // follow at index 8, a type spelt with a capital B, and index 9, an item with no type.
    std::string items;
    for (auto& c : cases) items += std::string("<item type=\"") + c.type + "\"/>";
    items += R"(<item type="Button" x="40" y="50"/><item/>)";
    auto m = show(items);
    auto& list = m->currentMenu()->menuList();
    for (size_t i = 0; i < std::size(cases); i++) EXPECT_TRUE(cases[i].is(list[i]->myItem())) << cases[i].type;
    // The shared picture is a button.
    EXPECT_NE(std::dynamic_pointer_cast<CustomButton>(list[5]->myItem()), nullptr);
    // A type outside the table: an empty wrapper that keeps its place and takes no click.
    auto unknown = list[std::size(cases)];
    // The item asks for x 40 and y 50 but stays at 0, so a wrapper without a widget does not take
    // its position. The click at (45, 55) would lie within an item placed at (40, 50).
    EXPECT_EQ(unknown->myItem(), nullptr);
    EXPECT_EQ(unknown->numChildren(), 0u);
    EXPECT_EQ(unknown->x(), 0);
    EXPECT_FALSE(unknown->registerClick(45, 55));
    EXPECT_TRUE(unknown->exportPNG().empty());
    EXPECT_EQ(list.back()->myItem(), nullptr);
}

TEST_F(ItemTest, PositionsAreArithmeticTextsEvaluatedAtEveryCreation) {
    // The placeholder is filled before the sum is worked out: "{nativeGameWidth}/2" becomes
    // 1024/2, which is 512.
    GameState::set("nativeGameWidth", 1024);
    auto m = show(R"(<item type="static" medium="rect" width="10" height="10" x="{nativeGameWidth}/2" y="3*2+1"/>
                     <item type="static" medium="rect" width="10" height="10"/>
                     <item type="static" medium="rect" width="10" height="10" x="left"/>)");
    auto& list = m->currentMenu()->menuList();
    EXPECT_EQ(list[0]->x(), 512);
    // The part to the right of the multiplication is worked out first, so 3*2+1 gives 9 and not 7.
    // Position texts in a configuration depend on this order.
    EXPECT_EQ(list[0]->y(), 9); // 3 * (2 + 1)
    EXPECT_EQ(list[1]->x(), 0);
    EXPECT_EQ(list[1]->y(), 0);
    EXPECT_EQ(list[2]->x(), 0); // no number: logged, 0
    EXPECT_TRUE(
        runtime::core::Log::contains("MenuItem: the x \"left\" is no finite number, 0 is taken: "
                                     "<item type=\"static\" medium=\"rect\" width=\"10\" height=\"10\" x=\"left\"/>"));
    // update() evaluates the position text again with the variable's present value: 800/2 is 400.
    GameState::set("nativeGameWidth", 800);
    list[0]->update();
    EXPECT_EQ(list[0]->x(), 400);
}

TEST_F(ItemTest, ATextItemWithoutTextOrFontShowsDefaultTextInTheDeviceArial) {
    auto m = show(R"(<item type="static" medium="text" width="200" height="30"/>)");
    auto w = widget(*m);
    ASSERT_NE(w->textField(), nullptr);
    EXPECT_EQ(w->textField()->text(), "default text");
    // The default format is what the item was set up with. textFormat(), used in the sizing tests,
    // tells the size in effect after shrinking.
    EXPECT_EQ(w->textField()->defaultTextFormat().font, "Arial");
    EXPECT_FALSE(w->textField()->embedFonts());
    EXPECT_EQ(w->textField()->defaultTextFormat().size, 10);
    EXPECT_EQ(w->textField()->defaultTextFormat().color, 0x000000u);
    EXPECT_TRUE(w->textField()->wordWrap());
    EXPECT_FALSE(w->textField()->selectable());
    EXPECT_FALSE(w->mouseChildren()); // the widget takes the pointer as a whole
    EXPECT_EQ(w->getChildAt(0), w->textField());
}

TEST_F(ItemTest, FontsColoursAndSizesComeWithTheirPlaceholdersFilled) {
    // Placeholders have to be filled before the attributes are interpreted: "{baseTextColor}" is
    // no number, while the text it stands for, 0x7c3007, is.
    GameState::set("font1", "Marker Felt Wide");
    GameState::set("baseTextColor", "0x7c3007");
    auto m = show(R"(<item type="static" medium="text" text="Hi" font="{font1}" color="{baseTextColor}"
                       fontsize="24" align="center" bold="true" width="200" height="40"/>
                     <item type="static" medium="text" text="Hi" font="Marker Felt Wide" embedFont="false"
                       width="200" height="40"/>)");
    auto t = widget(*m, 0)->textField();
    EXPECT_EQ(t->defaultTextFormat().font, "Marker Felt Wide");
    // A named font is embedded unless the item says embedFont="false", as the second item does
    // with the same font.
    EXPECT_TRUE(t->embedFonts());
    EXPECT_EQ(t->defaultTextFormat().color, 0x7c3007u);
    EXPECT_EQ(t->defaultTextFormat().size, 24);
    EXPECT_EQ(t->defaultTextFormat().align, runtime::text::TextAlign::Center);
    EXPECT_TRUE(t->defaultTextFormat().bold);
    EXPECT_FALSE(widget(*m, 1)->textField()->embedFonts());
}

TEST_F(ItemTest, ABackslashNIsALineBreak) {
    // In a raw string the backslashes reach the menu as written. A doubled backslash is no escape
    // there: the first one stays, and the second forms a line break with the n after it.
    auto m = show(R"(<item type="static" medium="text" text="one\ntwo\\n" width="200" height="60"/>)");
    EXPECT_EQ(widget(*m)->textField()->text(), "one\ntwo\\\n");
}

TEST_F(ItemTest, ATextThatDoesNotFitShrinksOneSizeAtATimeDownToThree) {
    // Four hundred letters without a space give word wrap no place to break, so this text still
    // overflows when the lower limit is reached.
    const std::string longText(400, 'w');
    auto m = show(
        R"(<item type="static" medium="text" fontsize="10" width="200" height="20" text="Hello there, this is a text with many words in it"/>
                     <item type="static" medium="text" fontsize="10" width="200" height="20" text=")" +
        longText + R"("/>
                     <item type="static" medium="text" fontsize="10" width="200" height="20" text="Fits"/>)");
    auto shrunk = widget(*m, 0)->textField();
    // Shrinking goes in whole steps from 10, so the result must be a whole number from 3 to 9
    // whose text is at most 20 high.
    double size = shrunk->textFormat().size;
    EXPECT_LT(size, 10);
    EXPECT_GE(size, 3);
    EXPECT_EQ(size, std::floor(size));
    EXPECT_LE(shrunk->textHeight(), 20);
    // One size larger would not have fitted.
    runtime::text::TextField probe;
    // The probe needs the same wrapping and width as the widget's field, otherwise its
    // measurements would say nothing about the larger size. Only the size in the copied format
    // differs.
    probe.setWordWrap(true);
    probe.setMultiline(true);
    probe.setWidth(200);
    runtime::text::TextFormat f = shrunk->textFormat();
    f.size = size + 1;
    probe.setDefaultTextFormat(f);
    probe.setText(shrunk->text());
    EXPECT_TRUE(probe.textWidth() > 200 || probe.textHeight() > 20);
    // A text that fits at no size stops at 3.
    EXPECT_EQ(widget(*m, 1)->textField()->textFormat().size, 3);
    // Height and offset after sizing.
    auto fits = widget(*m, 2)->textField();
    // A text that fits keeps its size, and its box becomes 4 higher than the item's 20. The offset
    // centres the text and lifts it by 1: a text 12 high would sit at (20 - 12) / 2 - 1 = 3.
    EXPECT_EQ(fits->textFormat().size, 10);
    EXPECT_EQ(fits->boxHeight(), 24);
    EXPECT_DOUBLE_EQ(fits->y(), (20 - fits->textHeight()) / 2 - 1);
}

TEST_F(ItemTest, WithSkipTextResizeTheTextKeepsItsSizeAndIsOnlyCentred) {
    GameState::set("skipTextResize", "true");
    auto m = show(
        R"(<item type="static" medium="text" fontsize="10" width="200" height="20" text="Hello there, this is a text with many words in it"/>)");
    auto t = widget(*m)->textField();
    EXPECT_EQ(t->textFormat().size, 10);
    // Without resizing the box keeps the item's height of 20, not 24. The centring is the same,
    // and a text higher than its item gets a negative offset: 36 high gives -9, so it sticks out
    // above and below.
    EXPECT_EQ(t->boxHeight(), 20);
    EXPECT_DOUBLE_EQ(t->y(), (20 - t->textHeight()) / 2 - 1);
}

// Records what it is asked for and translates a single text. That text is "Hello Ann", with the
// name already filled in, so a match proves that placeholders are filled before the translation is
// requested.
class TranslatingAPI : public externalAPIs::ExternalAPIBase {
public:
    TranslatingAPI() : ExternalAPIBase(nullptr) {}
    std::string translateText(const std::string& text) override {
        asked.push_back(text);
        return text == "Hello Ann" ? greeting : "";
    }
    std::string greeting = "Bonjour {who}";
    std::vector<std::string> asked;
};

TEST_F(ItemTest, TextsAreTranslatedThenTheirPlaceholdersFilledAgain) {
    GameState::set("name", "Ann");
    GameState::set("who", "Anne");
    auto root = std::make_shared<runtime::display::Sprite>();
    // The manager of the APIs gets a raw pointer to `root`. Declaring `root` first makes it
    // outlive the manager when the test ends.
    ExternalAPIManager apis(root.get());
    auto api = std::make_shared<TranslatingAPI>();
    // Added before the menu is shown, because the very first drawing is already expected to be
    // translated.
    apis.addAPI(api);
    auto m = show(R"(<item type="indicator" medium="text" text="Hello {name}" width="200" height="30"/>
                     <item type="indicator" medium="text" text="Other" width="200" height="30"/>)");
    // The steps are "Hello {name}", "Hello Ann", "Bonjour {who}" and "Bonjour Anne": the
    // translation may bring placeholders of its own, and these are filled in a second pass.
    EXPECT_EQ(widget(*m, 0)->textField()->text(), "Bonjour Anne");
    EXPECT_EQ(widget(*m, 1)->textField()->text(), "Other");
    // Asked again on every frame: a translation that changes shows on the next one.
    size_t asked = api->asked.size();
    loop().nextFrame();
    // One request for each of the two indicators, although neither text has changed. An API must
    // therefore answer quickly, or remember its answers.
    EXPECT_EQ(api->asked.size(), asked + 2);
    api->greeting = "Hallo {who}";
    loop().nextFrame();
    EXPECT_EQ(widget(*m, 0)->textField()->text(), "Hallo Anne");
    GameState::set("skipTranslations", "true");
    GameState::set("name", "Bob");
    loop().nextFrame();
    EXPECT_EQ(widget(*m, 0)->textField()->text(), "Hello Bob");
}

TEST_F(ItemTest, AStaticTextIsDrawnOnceAndIndicatorsFollowTheirPlaceholders) {
    GameState::set("score", 10);
    auto m = show(R"(<item type="static" medium="text" text="Score {score}" width="200" height="30"/>
                     <item type="indicator" medium="text" text="Score {score}" width="200" height="30"/>
                     <item type="indicator" medium="text" text="Score {score}" updateOnlyOnce="true" width="200" height="30"/>)");
    // Changed after the first drawing, so the three items show who reads the variable again.
    // updateOnlyOnce makes an indicator keep its first text as a static item does.
    GameState::set("score", 25);
    loop().nextFrame();
    EXPECT_EQ(widget(*m, 0)->textField()->text(), "Score 10");
    EXPECT_EQ(widget(*m, 1)->textField()->text(), "Score 25");
    EXPECT_EQ(widget(*m, 2)->textField()->text(), "Score 10");
    // Nothing changed: nothing is drawn again.
    loop().nextFrame();
    loop().nextFrame();
    EXPECT_EQ(loop().lastRenderArea(), 0);
}

struct VisibleCase {
    const char* name;
    std::function<void()> set; // the value of showHelp
    int shown;                 // 1 shown, 0 hidden, -1 as it was
};
// GoogleTest finds this by the argument's type and prints the case's name instead of the bytes of
// the struct.
void PrintTo(const VisibleCase& c, std::ostream* os) { *os << c.name; }

class VisibleVarTest : public ItemTest, public ::testing::WithParamInterface<VisibleCase> {};

TEST_P(VisibleVarTest, VisibilityFollowsLooseTruthAndKeepsItsStateOtherwise) {
    for (bool negated : {false, true}) {
        for (bool startShown : {true, false}) {
            // With "!" the variable must hold the opposite text: to start shown, "!showHelp" needs
            // "false". Both starting states are tried, since a value that changes nothing can only
            // be told apart from one that shows or hides by comparing the two.
            GameState::set("showHelp", startShown != negated ? "true" : "false");
            auto m = show(std::string(R"(<item type="static" medium="rect" width="5" height="5" visibleVar=")") +
                          (negated ? "!" : "") + "showHelp\"/>");
            auto w = widget(*m);
            ASSERT_EQ(w->visible(), startShown);
            GetParam().set();
            loop().nextFrame();
            // A case marked -1 keeps the starting state, with or without "!". The others are
            // turned round by it: "textTrue" has shown 1, so a negated item is expected hidden, as
            // true != true is false.
            bool expected = GetParam().shown < 0 ? startShown : (GetParam().shown == 1) != negated;
            EXPECT_EQ(w->visible(), expected) << (negated ? "!" : "") << " from " << startShown;
        }
    }
}

// The value is compared with true and with false, not tested for being non-zero. The number 2
// equals neither and leaves the item alone, while 1 shows it and 0 hides it. The case names become
// test names, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Values, VisibleVarTest,
                         ::testing::Values(VisibleCase{"textFalse", [] { GameState::set("showHelp", "false"); }, 0},
                                           VisibleCase{"booleanFalse", [] { GameState::set("showHelp", false); }, 0},
                                           VisibleCase{"numberZero", [] { GameState::set("showHelp", 0); }, 0},
                                           VisibleCase{"textZero", [] { GameState::set("showHelp", "0"); }, 0},
                                           VisibleCase{"emptyText", [] { GameState::set("showHelp", ""); }, 0},
                                           VisibleCase{"textTrue", [] { GameState::set("showHelp", "true"); }, 1},
                                           VisibleCase{"booleanTrue", [] { GameState::set("showHelp", true); }, 1},
                                           VisibleCase{"textOne", [] { GameState::set("showHelp", "1"); }, 1},
                                           VisibleCase{"numberTwo", [] { GameState::set("showHelp", 2); }, -1},
                                           VisibleCase{"otherText", [] { GameState::set("showHelp", "yes"); }, -1},
                                           VisibleCase{"noValue", [] { GameState::set("showHelp", GameValue::none()); },
                                                       -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// A name without a value matches neither true nor false, so the widget keeps the visible state it
// was created with.
TEST_F(ItemTest, VisibilityOfANameNeverWrittenStaysAsItWas) {
    auto m = show(R"(<item type="static" medium="rect" width="5" height="5" visibleVar="neverWritten"/>)");
    loop().nextFrame();
    EXPECT_TRUE(widget(*m)->visible());
}

// Unlike visibility, enabling makes no loose comparison. The boolean false, the number 0 and
// "FALSE" all leave an enabled item enabled; the text "false" alone switches it off.
TEST_F(ItemTest, EnablingAcceptsOnlyTheExactTexts) {
    struct Case {
        GameValue value;
        bool active; // starting enabled
    } cases[] = {{GameValue("false"), false},
                 {GameValue(false), true},
                 {GameValue(0), true},
                 {GameValue("FALSE"), true},
                 {GameValue("true"), true}};
    for (auto& c : cases) {
        // Put back in each round, because the previous case left its own value behind and the
        // plain item has to start enabled.
        GameState::set("soundsFlag", "true");
        auto m = show(R"(<item type="static" medium="rect" width="5" height="5" enableVar="soundsFlag"/>
                         <item type="static" medium="rect" width="5" height="5" enableVar="!soundsFlag"/>)");
        EXPECT_TRUE(widget(*m, 0)->active());
        EXPECT_FALSE(widget(*m, 1)->active());
        GameState::set("soundsFlag", c.value);
        loop().nextFrame();
        EXPECT_EQ(widget(*m, 0)->active(), c.active) << c.value.toText();
        // The negated item starts disabled, and only the text "false" enables it. For the number 0
        // it therefore stays off while the plain item stays on.
        EXPECT_EQ(widget(*m, 1)->active(), !c.value.isText("false") ? false : true) << c.value.toText();
    }
}

TEST_F(ItemTest, HostListsShowAndHideAndHidingWins) {
    GameState::set("host", "site.com");
    // The entries are split at the commas and not trimmed: in the second item the entry is "
    // site.com" with its space, which does not equal the host. In the last item both lists match,
    // and hiding decides.
    auto m = show(R"(<item type="static" medium="rect" width="5" height="5" visibleOnHost="a.com,site.com"/>
                     <item type="static" medium="rect" width="5" height="5" visibleOnHost="a.com, site.com"/>
                     <item type="static" medium="rect" width="5" height="5" hideOnHost="site.com"/>
                     <item type="static" medium="rect" width="5" height="5" hideOnHost="a.com"/>
                     <item type="static" medium="rect" width="5" height="5" visibleOnHost="site.com" hideOnHost="site.com"/>)");
    std::vector<bool> shown;
    for (size_t i = 0; i < 5; i++) shown.push_back(widget(*m, i)->visible());
    EXPECT_EQ(shown, (std::vector<bool>{true, false, false, true, false}));
}

TEST_F(ItemTest, StatesMatchLooselyAndTheLaterOneWins) {
    struct Case {
        GameValue value;
        const char* text; // the text shown
    } cases[] = {
        {GameValue(1), "one"},       {GameValue("1"), "one"},  {GameValue(true), "one"},
        {GameValue("true"), "base"}, {GameValue(""), "empty"}, {GameValue(0), "empty"},
        {GameValue(false), "empty"}, {GameValue(2), "base"},   {GameValue::none(), "base"},
    };
    for (auto& c : cases) {
        // A number that is NaN equals nothing, so the state asking for level 5 can never match,
        // whatever `st` holds.
        GameState::set("level", GameValue("unset")); // a declared number: NaN
        GameState::set("st", c.value);
        // The first two states name no variable and use the item's own varName. The comparison is
        // loose for numbers and booleans, so 1, "1" and true all match varValue "1", but the text
        // "true" does not. Where no state matches, the item's own text stays.
        auto m = show(R"(<item type="static" medium="text" text="base" varName="st" width="100" height="20">
                           <state varValue="1" text="one"/>
                           <state text="empty"/>
                           <state varName="level" varValue="5" text="never"/>
                         </item>)");
        EXPECT_EQ(widget(*m)->textField()->text(), c.text) << c.value.toText();
    }
    // Both states match here and are applied in order. The second replaces the text of the first
    // but carries no colour, so the first one's colour remains.
    GameState::set("a", "x");
    GameState::set("b", "y");
    auto m = show(R"(<item type="static" medium="text" text="base" width="100" height="20" color="0x111111">
                       <state varName="a" varValue="x" text="first" color="0x222222"/>
                       <state varName="b" varValue="y" text="second"/>
                     </item>)");
    EXPECT_EQ(widget(*m)->textField()->text(), "second");
    EXPECT_EQ(widget(*m)->myColor(), "0x222222"); // only what the later state carries is replaced
}

TEST_F(ItemTest, FadeInStartsTransparentAndEndsOpaqueOneSecondAfterItsDelay) {
    // The delay is in seconds, while advance() takes milliseconds. The fade covers 2000 to 3000
    // and ends at full opacity in spite of the alpha attribute of 0.5.
    auto m = show(R"(<item type="static" medium="rect" width="5" height="5" fadeInAfter="2" alpha="0.5"/>)");
    auto w = widget(*m);
    EXPECT_EQ(w->alpha(), 0);
    loop().advance(2000);
    EXPECT_EQ(w->alpha(), 0);
    // Half way through, easeOutCubic stands at 1 - 0.5 * 0.5 * 0.5 = 0.875, which lies between the
    // two bounds.
    loop().advance(500);
    EXPECT_GT(w->alpha(), 0.5); // easeOutCubic is past its middle at half time
    EXPECT_LT(w->alpha(), 1);
    // This brings the clock to 3100, a little past the end of the fade, so the last step has
    // certainly run.
    loop().advance(600);
    EXPECT_EQ(w->alpha(), 1);
}

TEST_F(ItemTest, ThePulseFadesBetweenOneAndAFifthUntilDisposed) {
    auto m = show(R"(<item type="static" medium="rect" width="5" height="5" animation="pulse"/>)");
    auto w = widget(*m);
    // Each fade takes half a second: about 0.2 at 510, back to 1 at 1010 and 0.2 again at 1510.
    // The extra 10 carries the clock past the turning point, and the tolerance takes up the little
    // that the next fade has already done.
    loop().advance(510);
    EXPECT_NEAR(w->alpha(), 0.2, 0.01);
    loop().advance(500);
    EXPECT_NEAR(w->alpha(), 1, 0.01);
    loop().advance(500);
    EXPECT_NEAR(w->alpha(), 0.2, 0.01);
    // The test's own pointer keeps the widget alive after hiding, so its opacity can still be
    // read. It has to stay at the value held, with no jump back to 1.
    m->hide();
    double held = w->alpha();
    loop().advance(2000);
    EXPECT_EQ(w->alpha(), held);
}

TEST_F(ItemTest, OpacityFollowsThePointerDistance) {
    auto m = show(R"(<item type="static" medium="rect" x="100" y="100" width="20" height="20">
                       <interaction type="alphaMouse" distance="90"/></item>)");
    auto w = widget(*m);
    // The centre lies at (110, 110); full up to D/3 = 30, falling to 0 at 5D/6 = 75.
    struct Case {
        double dx, alpha;
    } cases[] = {{0, 1}, {29, 1}, {30, 1}, {52.5, 0.5}, {75, 0}, {89, 0}, {95, 0}};
    for (auto c : cases) {
        // The pointer moves along the centre's own height, so dx is the whole distance. Between 30
        // and 75 the opacity falls evenly: at 52.5 it is (75 - 52.5) / 45 = 0.5. At 95 the pointer
        // is beyond the full distance of 90, and the item stays clear.
        stage().mouseMove(110 + c.dx, 110);
        loop().nextFrame();
        EXPECT_NEAR(w->alpha(), c.alpha, 1e-9) << c.dx;
    }
}

TEST_F(ItemTest, AMissingPictureIsLoggedAndLeavesTheWidgetEmpty) {
    GameState::set("flag", "true");
    auto m = show(
        R"(<item type="static" medium="bitmap" id="gone.png" scaleX="2" visibleVar="flag"><filter type="dropShadow"/></item>)");
    auto w = widget(*m);
    EXPECT_TRUE(runtime::core::Log::contains(
        "Bitmap data not found:---------<item type=\"static\" medium=\"bitmap\" id=\"gone.png\" scaleX=\"2\" "
        "visibleVar=\"flag\"><filter type=\"dropShadow\"/></item>"));
    // Building stops at the missing picture. The scale of 2, the filter and the visibility rule
    // all come later and are never applied, although the element carries them.
    EXPECT_EQ(w->numChildren(), 0u);
    EXPECT_EQ(w->scaleX(), 1);
    EXPECT_TRUE(w->filters().empty());
    GameState::set("flag", "false");
    loop().nextFrame();
    EXPECT_TRUE(w->visible()); // it never polls
}

TEST_F(ItemTest, RectanglesTakeThePointerEvenWhenTransparentAndHiddenObjectsNever) {
    auto m = show(R"(<item type="button" medium="rect" x="10" y="10" width="40" height="40" action="rect"/>
                     <item type="button" medium="rect" x="100" y="10" width="40" height="40" alpha="0" action="clear"/>
                     <item type="button" medium="text" text="t" x="200" y="10" width="80" height="40" action="text"/>
                     <item type="button" medium="rect" x="300" y="10" width="40" height="40" visibleVar="hide" action="hidden"/>)");
    // The item starts visible because its variable has no value yet. It takes a frame for the
    // widget to notice "false" and hide before the clicks begin.
    GameState::set("hide", "false");
    loop().nextFrame();
    // The third point lies near the lower right corner of the text's box, which reaches from (200,
    // 10) to (280, 50). The fourth is on the hidden item and must add nothing. Pressing without
    // moving first still raises the hover sound.
    for (auto [x, y] : {std::pair{20, 20}, {110, 20}, {275, 45}, {310, 20}}) {
        stage().mouseDown(x, y);
        stage().mouseUp(x, y);
    }
    // The text field takes the pointer over its whole box, also where no glyph lies.
    EXPECT_EQ(actions,
              (std::vector<std::string>{"mouseOverSound", "buttonClickSound", "rect", "mouseOverSound",
                                        "buttonClickSound", "clear", "mouseOverSound", "buttonClickSound", "text"}));
}

TEST_F(ItemTest, ShadowsTakeTheMenuDefaultsAndTheAttributesGiven) {
    GameState::set("textDropShadowColor", "0xffffff");
    auto m = show(R"(<item type="static" medium="rect" width="20" height="20">
                       <filter type="dropShadow"/>
                       <filter type="glow"/>
                       <filter type="dropShadow" color="{textDropShadowColor}" angle="90" alpha="0.5" blurX="2" blurY="3"
                               distance="4" strength="1" quality="1" inner="true" knockout="true"/>
                     </item>)");
    auto w = widget(*m);
    ASSERT_EQ(w->filters().size(), 2u); // another type makes no filter
    // The first shadow has no attributes, so these are the values a bare filter element gets. The
    // "glow" element takes no place in the list, which puts the third element at index 1.
    auto d = shadow(*w, 0);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->distance, 0);
    EXPECT_EQ(d->angle, 45);
    EXPECT_EQ(d->color, 0u);
    EXPECT_EQ(d->alpha, 1);
    EXPECT_EQ(d->blurX, 5);
    EXPECT_EQ(d->blurY, 5);
    EXPECT_EQ(d->strength, 2);
    EXPECT_EQ(d->quality, 3);
    auto e = shadow(*w, 1);
    EXPECT_EQ(e->color, 0xFFFFFFu);
    EXPECT_EQ(e->angle, 90);
    EXPECT_EQ(e->alpha, 0.5);
    EXPECT_EQ(e->blurX, 2);
    EXPECT_EQ(e->blurY, 3);
    EXPECT_EQ(e->distance, 4);
    EXPECT_EQ(e->strength, 1);
    EXPECT_EQ(e->quality, 1);
    EXPECT_TRUE(e->inner); // read, and drawn as an outer shadow all the same
}

TEST_F(ItemTest, StateModifiersTakeEffectOnlyWhenFiltersAreBuiltAgain) {
    GameState::set("glowing", "no");
    // Both modifiers ask for the same value, and each changes just the attribute it carries. When
    // they match, the distance comes from the first and blurX from the second.
    auto m = show(R"(<item type="static" medium="rect" width="20" height="20">
                       <filter type="dropShadow" distance="1">
                         <stateModifier varName="glowing" varValue="yes" distance="6"/>
                         <stateModifier varName="glowing" varValue="yes" blurX="9"/>
                       </filter>
                     </item>)");
    auto w = widget(*m);
    EXPECT_EQ(shadow(*w)->distance, 1);
    GameState::set("glowing", "yes");
    // Half a second of frames goes by to show that filters, unlike texts and visibility, are not
    // polled. A changed variable needs the "updateFilters" action to reach them.
    loop().advance(500);
    EXPECT_EQ(shadow(*w)->distance, 1);
    ActionManager::doAction("updateFilters");
    EXPECT_EQ(shadow(*w)->distance, 6);
    EXPECT_EQ(shadow(*w)->blurX, 9);
}

TEST_F(ItemTest, ARecreatedItemLeavesOnlyItsNewWidgetAnsweringUpdateFilters) {
    GameState::set("glowing", "no");
    auto m = show(R"(<item type="static" medium="rect" width="20" height="20">
                       <filter type="dropShadow"><stateModifier varName="glowing" varValue="yes" distance="6"/></filter>
                     </item>)");
    // Holding the old widget keeps it alive past its replacement. If it still answered the action,
    // its distance would become 6 like that of the new one, instead of staying at the default of
    // 0.
    auto old = widget(*m);
    m->update();
    auto fresh = widget(*m);
    ASSERT_NE(old, fresh);
    GameState::set("glowing", "yes");
    ActionManager::doAction("updateFilters");
    EXPECT_EQ(shadow(*fresh)->distance, 6);
    EXPECT_EQ(shadow(*old)->distance, 0); // disposed: its registration ended
}

TEST_F(ItemTest, DisposingEndsPollingTweensAndRegistrations) {
    GameState::set("flag", "true");
    // One item combines the things that act over time: a polled text, a polled visibility, the
    // pulse and a fade that is still waiting for its delay.
    auto m = show(R"(<item type="indicator" medium="text" text="{flag}" width="80" height="20" visibleVar="flag"
                       animation="pulse" fadeInAfter="1"/>)");
    auto w = widget(*m);
    m->hide();
    EXPECT_TRUE(w->disposed());
    double alpha = w->alpha();
    GameState::set("flag", "false");
    // Three seconds reach past the fade's delay and its end, and cover several pulses. Anything
    // left running would have changed one of the values checked below.
    loop().advance(3000);
    EXPECT_TRUE(w->visible());
    EXPECT_EQ(w->alpha(), alpha);
    EXPECT_EQ(w->textField()->text(), "true"); // a disposed widget stays drawn as it was
    w->dispose();                              // only the first call acts
}

TEST_F(ItemTest, MouseEnabledFalseTakesTheWholeItemOutOfThePointer) {
    // Both rectangles cover the same spot and the later one lies on top. The click reaches the
    // lower one, so a switched-off item lets the pointer through instead of swallowing it.
    auto m = show(R"(<item type="button" medium="rect" x="10" y="10" width="40" height="40" action="under"/>
                     <item type="button" medium="rect" x="10" y="10" width="40" height="40" action="over" mouseEnabled="false"/>)");
    stage().mouseDown(20, 20);
    stage().mouseUp(20, 20);
    EXPECT_EQ(actions, (std::vector<std::string>{"mouseOverSound", "buttonClickSound", "under"}));
}

// Needs no stage and no managers: these functions work on texts and game variables alone.
class MenuTextTest : public engine::test::CleanEngineTest {};

TEST_F(MenuTextTest, FillingGivesWhatReplaceTextGives) {
    GameState::set("a", "1");
    // These two values contain braces themselves. They show whether a filled-in value is scanned
    // again, where both functions have to agree.
    GameState::set("v", "{a}+{a}");
    GameState::set("w", "x}y");
    const char* texts[] = {"plain", "{a}", "{a}{a}", "x{a}y{missing}z", "{{a}}", "a}{a}", "{a}{", "{v}", "{w}{a}",
                           "{}",    "}{",  "{a",     "tail}",           ""};
    // One string is reused for all the texts, so fill() must replace what the previous round left
    // and not append to it.
    std::string out;
    for (const char* t : texts) {
        MenuText::fill(t, out);
        // The expected text comes from replaceText itself. The test fixes that the two agree, so a
        // change to the placeholder rules has to be made in both.
        EXPECT_EQ(out, core::Utility::replaceText(t)) << t;
    }
    GameState::reset();
}

TEST_F(MenuTextTest, BackslashNBecomesALineBreakInPlace) {
    struct Case {
        std::string in, out;
    } cases[] = {{"a\\nb", "a\nb"}, {"\\n\\n", "\n\n"}, {"a\\b", "a\\b"}, {"end\\", "end\\"}, {"\\\\n", "\\\n"}};
    for (auto c : cases) {
        // The function changes its argument, so it works on a copy and the message can still show
        // the input. A backslash not followed by n stays as it is, also at the very end of the
        // text.
        std::string s = c.in;
        MenuText::fixXMLNewlines(s);
        EXPECT_EQ(s, c.out) << c.in;
    }
}

} // namespace engine::menu::test
