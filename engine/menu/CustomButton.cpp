#include "engine/menu/CustomButton.h"

#include "engine/core/ActionManager.h"
#include "engine/core/MouseEmulator.h"
#include "engine/core/Utility.h"
#include "engine/menu/ElementReader.h"
#include "engine/menu/MenuText.h"
#include "runtime/events/MouseEvent.h"

#include <cmath>

namespace engine::menu {

using core::ActionManager;
namespace ev = runtime::events;

namespace {
// Clears the emulated pointer's active target when it is `self`.
void releaseEmulatedPointer(const core::EmulatedMouseClickInterface* self) {
    // The pointer may already have moved on to another button, whose claim must stay, hence the
    // comparison with `self`.
    auto* pointer = core::MouseEmulator::REFERENCE;
    if (!pointer) return;
    if (auto active = pointer->activeButton.lock(); active.get() == self) pointer->activeButton.reset();
}
} // namespace

bool CustomButton::makesSounds() const { return !ElementReader::isTrue(myData_, "disableSound"); }

void CustomButton::finishConstruction() {
    MenuItemBase::finishConstruction();
    std::weak_ptr<CustomButton> weak = std::static_pointer_cast<CustomButton>(self());
    auto on = [&](const char* type, void (CustomButton::*handler)()) {
        addRegistration(listen(type, [weak, handler](ev::Event&) {
            if (auto b = weak.lock(); b && !b->disposed()) ((*b).*handler)();
        }));
    };
    on(ev::MouseEvent::ROLL_OVER, &CustomButton::buttonOver);
    on(ev::MouseEvent::ROLL_OUT, &CustomButton::buttonOut);
    // A release over the button counts, wherever the press began.
    on(ev::MouseEvent::MOUSE_UP, &CustomButton::buttonClick);
    setButtonMode(true);
    setUseHandCursor(true);
    // Keyboard focus order: the runtime has none, so there is nothing to leave.
    listenToFrames();
}

void CustomButton::create() {
    MenuItemBase::create();
    // The first state check belongs to creation, before the widget follows the emulated
    // pointer: the item is not placed yet, so its box would be measured from 0,0 and the
    // pointer there would hover it (with its sound). From the first frame on it is placed.
    checkStates();
}

void CustomButton::onDispose() {
    releaseEmulatedPointer(this);
    MenuItemBase::onDispose();
}

void CustomButton::applyFilters() { buildFilters(mouseIsOver_); }

void CustomButton::buttonOver() {
    // Hovered even while disabled; a disabled button shows nothing of it.
    mouseIsOver_ = true;
    // The flag is set even on an inactive button, so filters built later by applyFilters know the
    // pointer is inside; sound and looks are skipped.
    if (!active_) return;
    auto keep = self();
    // The hover sound, then the rollover colour, opacity, picture and shadows.
    if (makesSounds()) ActionManager::doAction("mouseOverSound");
    // 3
    if (medium_ == "text") setTextColor(myRolloverColor_);
    // 4
    if (pugi::xml_node over = myData_.child("rollover"); over && ElementReader::has(over, "alpha"))
        setAlpha(core::Utility::calculateValue(ElementReader::text(over, "alpha")));
    // 5
    if (medium_ == "bitmap" && ElementReader::has(myData_, "overSource"))
        showPicture(std::string(ElementReader::text(myData_, "overSource")));
    // 6
    buildFilters(true);
}

// Runs without testing active_, so a button that was disabled while the pointer was over it still
// returns to its normal look.
void CustomButton::buttonOut() {
    // Back to the normal look: colour, picture, opacity and shadows (also when disabled).
    mouseIsOver_ = false;
    // 2
    if (medium_ == "text") setTextColor(myColor_);
    // 3
    if (medium_ == "bitmap" && ElementReader::has(myData_, "overSource")) showPicture(pictureName());
    // 4
    setAlpha(myAlpha_);
    // 5
    buildFilters(false);
}

// The click sound comes before the active test, so a disabled button still sounds but runs no
// action.
void CustomButton::buttonClick() {
    // The actions may dispose this button's screen; the button stays alive for its own steps.
    auto keep = self();
    // Copied before any action runs, because an action may change or dispose the item while the
    // loop is still reading the list.
    const pugi::xml_node element = myData_;
    const std::string actions = myAction_;
    // The click sound plays also for a disabled button, which does nothing more.
    if (makesSounds()) ActionManager::doAction("buttonClickSound");
    // 2
    if (!active_) return;
    // Each piece of the action in turn, then `action2`, also after a piece replaced this screen.
    size_t start = 0;
    while (true) {
        size_t semicolon = actions.find(';', start);
        // For "a;bc" the first pass takes "a" and moves start to 2, and the second finds no
        // semicolon and takes "bc" to the end. Empty pieces are passed on too, so "a;" also runs
        // an empty action.
        ActionManager::doAction(std::string_view(actions).substr(start, semicolon - start));
        if (semicolon == std::string::npos) break;
        start = semicolon + 1;
    }
    // 4
    if (ElementReader::has(element, "action2")) ActionManager::doAction(ElementReader::text(element, "action2"));
}

void CustomButton::checkStates() {
    MenuItemBase::checkStates();
    // The label follows its placeholders on every frame (drawn again only when it changes).
    if (medium_ == "text") setText();
    // With emulation on, the emulated pointer decides the hover state.
    if (emulatedMouse_) followEmulatedPointer();
}

void CustomButton::followEmulatedPointer() {
    auto* pointer = core::MouseEmulator::REFERENCE;
    if (!pointer) return;
    bool inside = insideItemBox(pointer->xPos, pointer->yPos);
    if (inside && !mouseIsOver_) {
        auto me = self();
        pointer->activeButton = std::shared_ptr<core::EmulatedMouseClickInterface>(
            me, static_cast<core::EmulatedMouseClickInterface*>(this));
        buttonOver();
    } else if (!inside && mouseIsOver_) {
        releaseEmulatedPointer(this);
        buttonOut();
    }
}

// The walk starts at the object itself and ends at the topmost parent; an alpha just above 0 still
// counts as visible.
bool CustomButton::isVisible(const runtime::display::DisplayObject& o) {
    for (const runtime::display::DisplayObject* p = &o; p; p = p->parent())
        if (!p->visible() || p->alpha() == 0) return false;
    return true;
}

bool CustomButton::insideItemBox(double x, double y) const {
    // The widget sits at its wrapper's origin; the wrapper is placed in the screen.
    const runtime::display::DisplayObject* wrapper = parent();
    double left = wrapper ? wrapper->x() : 0, top = wrapper ? wrapper->y() : 0;
    // With the wrapper at 100 and a width of 50, x = 100 and x = 150 are outside and 100.5 is
    // inside.
    return x > left && x < left + boxWidth() && y > top && y < top + boxHeight();
}

// Returns true only when the click was taken; each refusal leaves the button unchanged.
bool CustomButton::registerClick(double x, double y) {
    // Refused when it or an ancestor is hidden or transparent, outside the item box, or disabled.
    if (!isVisible(*this)) return false;
    // 2
    if (!insideItemBox(x, y)) return false;
    // 3
    if (!active_ || !visible()) return false;
    auto keep = self();
    // An emulated click leaves the hover, which the next frame takes up again (sound included).
    buttonClick();
    if (emulatedMouse_) {
        // Forgetting the hover makes the next followEmulatedPointer treat a pointer still inside
        // as newly entered, so it claims the button and runs buttonOver again.
        mouseIsOver_ = false;
        releaseEmulatedPointer(this);
    }
    // 5
    return true;
}

// Makes up to two pictures, one for each path attribute present. Only text buttons differ between
// the two, by colour; other kinds are drawn as they look now.
std::vector<ImageExport> CustomButton::exportPNG() {
    std::vector<ImageExport> out;
    auto draw = [&](const char* pathAttribute, const std::string& color) {
        if (!ElementReader::has(myData_, pathAttribute)) return;
        // Sizes are rounded up and kept at 1 or more: 40.2 becomes 41 and 0 becomes 1.
        int w = int(std::max(1.0, std::ceil(boxWidth()))), h = int(std::max(1.0, std::ceil(boxHeight())));
        auto picture = std::make_shared<runtime::bitmap::BitmapData>(w, h, true, 0x00000000);
        std::string shown = myColor_;
        if (medium_ == "text") setTextColor(color);
        picture->draw(*this);
        // The colour goes back to the one that fits the current hover state, so exporting leaves
        // the button on screen as it was.
        if (medium_ == "text") setTextColor(mouseIsOver_ ? myRolloverColor_ : shown);
        out.push_back({std::string(ElementReader::text(myData_, pathAttribute)), picture});
    };
    draw("src", myColor_);
    draw("srcOver", myRolloverColor_);
    return out;
}

} // namespace engine::menu
