#pragma once
// The stage's settings that take one of a few named values: how the stage is scaled to its
// window, where it sits in the window when it is not scaled, and whether it fills the screen.
namespace runtime::display {

// "showAll", "noScale", "exactFit", "noBorder".
enum class StageScaleMode { SHOW_ALL, NO_SCALE, EXACT_FIT, NO_BORDER };

// Which edges the unscaled stage keeps to: "" (centred), "T", "B", "L", "R", "TL", "TR", "BL",
// "BR".
enum class StageAlign { CENTRE, TOP, BOTTOM, LEFT, RIGHT, TOP_LEFT, TOP_RIGHT, BOTTOM_LEFT, BOTTOM_RIGHT };

// "normal", "fullScreen", "fullScreenInteractive".
enum class StageDisplayState { NORMAL, FULL_SCREEN, FULL_SCREEN_INTERACTIVE };

} // namespace runtime::display
