#pragma once
// The menu pictures of the game (backgrounds of the main menu, credits, options, won game and
// loading screens, the in-game background, the next button and the three choice panels),
// drawn as marsh landscapes with boards, banners and the game's title.
#include "AssetList.h"
#include "ScenePainter.h"
#include "TextPainter.h"

#include <string>

namespace games::marshwell::generator {

class MenuPictures {
public:
    MenuPictures(const ScenePainter& painter, const TextPainter& text) : painter_(painter), text_(text) {}

    // Writes menu/Bitmap0..9.png and preloader/Bitmap0.png under `outDir` and lists them.
    void writeAll(const std::string& outDir, AssetList& list) const;

private:
    Surface inGameBackground() const;
    Surface nextButton() const;
    Surface mainMenu(const std::string& time) const;
    Surface credits() const;
    Surface pause() const;
    Surface won() const;
    Surface choicePanel(int level) const;
    Surface loadingScreen() const;

    // A 1024x600 landscape of the marsh at the given time of day ("morning", "golden", "dusk").
    Surface backdrop(const std::string& time, int seed) const;
    void title(cairo_t* cr, double cx, double y, double size) const;
    void board(cairo_t* cr, double x, double y, double w, double h, const std::string& heading) const;

    const ScenePainter& painter_;
    const TextPainter& text_;
};

} // namespace games::marshwell::generator
