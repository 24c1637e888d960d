#pragma once
// The widget of the item type "button": reacts to the pointer with sound, colour, picture,
// opacity and shadow, and runs its actions when the pointer is released over it (a press that
// began elsewhere counts). It also follows the emulated pointer and takes its clicks inside its
// item box.
#include "engine/menu/MenuItemBase.h"

namespace engine::menu {

class CustomButton : public MenuItemBase {
public:
    // The emulated pointer's click (and a scene picture's): taken when the button shows, is
    // enabled and the point lies strictly inside its item box.
    bool registerClick(double x, double y) override;
    std::vector<ImageExport> exportPNG() override;

    void buttonOver();
    void buttonOut();
    virtual void buttonClick();
    bool mouseIsOver() const { return mouseIsOver_; }

    // False when `o` or one of its ancestors is hidden or fully transparent.
    static bool isVisible(const runtime::display::DisplayObject& o);
    // Whether a point in the screen's coordinates lies strictly inside the item box: the
    // wrapper's placed position to that position plus `width` and `height`.
    bool insideItemBox(double x, double y) const;

protected:
    friend class MenuItemBase;
    using MenuItemBase::MenuItemBase;
    void create() override;
    void finishConstruction() override;
    // Lets go of the emulated pointer.
    void onDispose() override;
    void applyFilters() override;
    void checkStates() override;

    // Hover and click sounds, unless `disableSound` is "true".
    bool makesSounds() const;

    bool mouseIsOver_ = false;

private:
    void followEmulatedPointer();
};

} // namespace engine::menu
