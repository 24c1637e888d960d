#pragma once
// Where the game screen puts the two scene pictures. The pictures are square, so the game lays
// them out side by side ("leftRight"): two 500x500 pictures with a 2 pixel separator fill a
// 1002x500 scene area at (11, 10) of the 1024x600 screen, and the in-game bar gets the 80
// pixels below it. The menu "interface" takes these numbers as sceneX, sceneY, sceneWidth,
// sceneHeight and hGap; the in-game background is drawn around the same rectangle.
namespace games::marshwell::generator::layout {

constexpr int SCREEN_WIDTH = 1024;
constexpr int SCREEN_HEIGHT = 600;
constexpr int PICTURE_WIDTH = 500;
constexpr int PICTURE_HEIGHT = 500;
constexpr int H_GAP = 2;
constexpr int SCENE_WIDTH = 2 * PICTURE_WIDTH + H_GAP;
constexpr int SCENE_HEIGHT = PICTURE_HEIGHT;
constexpr int SCENE_X = (SCREEN_WIDTH - SCENE_WIDTH) / 2;
constexpr int SCENE_Y = 10;
constexpr int BAR_Y = SCENE_Y + SCENE_HEIGHT + 10;
constexpr int BAR_HEIGHT = SCREEN_HEIGHT - BAR_Y;

// Loading-screen logo animations.
constexpr int LOGO_WIDTH = 550;
constexpr int LOGO_HEIGHT = 400;

} // namespace games::marshwell::generator::layout
