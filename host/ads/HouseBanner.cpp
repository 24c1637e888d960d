/*
 * Draws a banner from one design in layers. The banner's own graphics hold the gradient frame and
 * the button, and its children lie above them in the order they are added: the clipped scene
 * picture, the panel's border, then the texts. The constructor's order of calls therefore decides
 * what covers what. Coordinates are in the banner's own space, and each small fill helper opens
 * and closes one fill of its own.
 */
#include "host/ads/HouseBanner.h"

#include "runtime/text/TextField.h"

#include <cmath>
#include <memory>

namespace host::ads {

using runtime::display::GradientType;
using runtime::display::Graphics;

namespace {

// The picture panel at the banner's left.
constexpr double PANEL_X = 6, PANEL_Y = 6, PANEL_W = 84, PANEL_H = 48;
// The button at its right.
constexpr double BUTTON_X = 370, BUTTON_Y = 14, BUTTON_W = 88, BUTTON_H = 32;
constexpr const char* FONT = "Marker Felt Wide";

std::shared_ptr<runtime::text::TextField> label(const std::string& text, double x, double y, double w, double h,
                                                double size, uint32_t color, bool bold,
                                                runtime::text::TextAlign align = runtime::text::TextAlign::Left) {
    auto field = std::make_shared<runtime::text::TextField>();
    runtime::text::TextFormat format;
    format.font = FONT;
    format.size = size;
    format.color = color;
    format.bold = bold;
    format.align = align;
    // Set before the text, because a default format applies to text put in after it.
    field->setDefaultTextFormat(format);
    field->setText(text);
    field->setPosition(x, y);
    field->setWidth(w);
    field->setHeight(h);
    field->setSelectable(false);
    // Clicks anywhere on the banner belong to the banner.
    field->setMouseEnabled(false);
    return field;
}

void fillRect(Graphics& g, double x, double y, double w, double h, uint32_t rgb) {
    g.beginFill(rgb);
    g.drawRect(x, y, w, h);
    g.endFill();
}

void fillCircle(Graphics& g, double x, double y, double r, uint32_t rgb) {
    g.beginFill(rgb);
    g.drawCircle(x, y, r);
    g.endFill();
}

void fillTriangle(Graphics& g, double x1, double y1, double x2, double y2, double x3, double y3, uint32_t rgb) {
    g.beginFill(rgb);
    g.moveTo(x1, y1);
    g.lineTo(x2, y2);
    g.lineTo(x3, y3);
    // Back to the first corner, so that the outline is closed before the fill ends.
    g.lineTo(x1, y1);
    g.endFill();
}

} // namespace

// The list is built on the first call and lives until the program ends, so references to it and
// its entries stay valid. It must not become empty: the view takes its index modulo the list's
// size and shows entry 0 at the start.
const std::vector<HouseBanner::Design>& HouseBanner::designs() {
    static const std::vector<Design> all = {
        {"Hidden Harbour", "Spot what changed in a busy fishing port",
         "https://www.pellory-games.example/games/hiddenharbour", Scene::Harbour, 0x1f5f8b, 0x0d3350, 0xffc436},
        {"Quiet Meadow", "Find the differences among the wildflowers",
         "https://www.pellory-games.example/games/quietmeadow", Scene::Meadow, 0x5b9a3c, 0x2f5d1e, 0xfff1a8},
        {"Lantern Woods", "Differences glow in the woods at night",
         "https://www.pellory-games.example/games/lanternwoods", Scene::Woods, 0x3a2f6b, 0x17122e, 0xffb347},
    };
    return all;
}

// The design is copied, so the banner does not depend on the caller's object; its texts are
// pointers and must outlive the banner, as the literals in designs() do.
HouseBanner::HouseBanner(const Design& design) : design_(design) {
    setName(std::string("house banner ") + design.title);
    drawFrame();
    drawPicture();
    addTexts();
}

void HouseBanner::drawFrame() {
    Graphics& g = graphics();
    g.lineStyle(2, 0xffffff, 0.9);
    // Both colours are opaque and sit at the two ends of the 0 to 255 range. The quarter turn
    // makes the gradient run from top to bottom instead of left to right.
    g.beginGradientFill(GradientType::Linear, {design_.backgroundTop, design_.backgroundBottom}, {1, 1}, {0, 255},
                        Graphics::createGradientBox(WIDTH, HEIGHT, runtime::geom::radians(M_PI / 2)));
    // Set in by 1 on each side because the line is 2 wide and centred on its path: its outer edge
    // then falls on 0 and on WIDTH and HEIGHT, not outside the banner.
    g.drawRoundRect(1, 1, WIDTH - 2, HEIGHT - 2, 16, 16);
    g.endFill();
    // A thickness of NAN turns the outline off, so the button's shapes are filled without a
    // border.
    g.lineStyle(NAN);
    // The button, with a darker lower edge.
    g.beginFill(0x000000, 0.25);
    // The same shape as the button, 2 lower: it spans y 16 to 48 and the button 14 to 46, so only
    // the strip below the button stays visible.
    g.drawRoundRect(BUTTON_X, BUTTON_Y + 2, BUTTON_W, BUTTON_H, 14, 14);
    g.endFill();
    g.beginFill(design_.accent);
    g.drawRoundRect(BUTTON_X, BUTTON_Y, BUTTON_W, BUTTON_H, 14, 14);
    g.endFill();
}

void HouseBanner::drawPicture() {
    // The picture's shapes may reach beyond the panel: it shows only what lies inside.
    auto picture = std::make_shared<runtime::display::Sprite>();
    picture->setClipRect(runtime::geom::Rect{PANEL_X, PANEL_Y, PANEL_W, PANEL_H});
    addChild(picture);
    Graphics& g = picture->graphics();
    const double x = PANEL_X, y = PANEL_Y, w = PANEL_W, h = PANEL_H;
    switch (design_.scene) {
    case Scene::Harbour:
        // The sky takes 0.55 of the panel's height and the sea the other 0.45; with a height of 48
        // the waterline is at y + 26.4. The two shares must add up to 1 to fill the panel.
        fillRect(g, x, y, w, h * 0.55, 0x9fd3f0);
        fillRect(g, x, y + h * 0.55, w, h * 0.45, 0x2b7bb9);
        // A lighthouse with red bands and its lamp.
        fillRect(g, x + 8, y + 8, 10, h * 0.55 - 2, 0xffffff);
        fillRect(g, x + 8, y + 14, 10, 5, 0xd8432e);
        fillRect(g, x + 8, y + 24, 10, 5, 0xd8432e);
        fillCircle(g, x + 13, y + 6, 4, 0xffe066);
        // A boat with its sail.
        fillTriangle(g, x + 38, y + 30, x + 74, y + 30, x + 68, y + 38, 0x7a3b12);
        fillTriangle(g, x + 54, y + 8, x + 54, y + 29, x + 70, y + 29, 0xfdf6e3);
        // Three ripples start at 6, 32 and 58 from the panel's left; the last ends at 72, inside
        // the width of 84.
        for (int i = 0; i < 3; i++) fillRect(g, x + 6 + i * 26, y + h * 0.8, 14, 2, 0xbfe3f7);
        break;
    case Scene::Meadow:
        fillRect(g, x, y, w, h, 0xbfe6ff);
        fillCircle(g, x + w - 14, y + 12, 7, 0xffd23f);
        g.beginFill(0x6cbf45);
        // The hill is an ellipse 20 wider than the panel on both sides and as tall as the panel,
        // starting at half its height. The clip cuts off its lower half, leaving a gentle curve.
        g.drawEllipse(x - 20, y + h * 0.5, w + 40, h);
        g.endFill();
        g.beginFill(0x4e9a33);
        g.drawEllipse(x + 30, y + h * 0.65, w, h);
        g.endFill();
        for (int i = 0; i < 6; i++) {
            // The flowers stand 13 apart, from 8 to 73, in two rows: even ones at y + 34.56, odd
            // ones 6 lower.
            const double fx = x + 8 + i * 13, fy = y + h * 0.72 + (i % 2) * 6;
            // The colour repeats every three flowers and the row every two, so the six flowers
            // show each colour once in each row.
            fillCircle(g, fx, fy, 3, i % 3 == 0 ? 0xff6f91 : i % 3 == 1 ? 0xffffff : 0xffd23f);
        }
        break;
    case Scene::Woods:
        fillRect(g, x, y, w, h, 0x1c1940);
        fillCircle(g, x + 68, y + 10, 6, 0xf5f0c8);
        // A disc in the sky's colour covers part of the moon and leaves a crescent; the two
        // colours must stay the same.
        fillCircle(g, x + 71, y + 8, 5, 0x1c1940);
        for (int i = 0; i < 4; i++) {
            const double tx = x + 6 + i * 20;
            // Each tree is 18 wide and they start 20 apart, so the fourth spans 66 to 84 and ends
            // at the panel's right edge. The tops alternate between y + 12 and y + 18.
            fillTriangle(g, tx, y + h, tx + 9, y + 12 + (i % 2) * 6, tx + 18, y + h, 0x1f4d3a);
        }
        // Lanterns among the trees.
        for (int i = 0; i < 3; i++) fillCircle(g, x + 16 + i * 24, y + 34 - (i % 2) * 8, 3, 0xffb347);
        break;
    }
    // The panel's own frame, over the picture.
    auto frame = std::make_shared<runtime::display::Sprite>();
    // A sprite of its own and not part of the picture, whose clip would cut off the outer half of
    // this line.
    frame->graphics().lineStyle(2, 0xffffff, 0.8);
    frame->graphics().drawRoundRect(x, y, w, h, 8, 8);
    addChild(frame);
}

void HouseBanner::addTexts() {
    // The texts start 8 right of the panel and end at 98 + 268 = 366, which leaves 4 before the
    // button at 370. A change of width here has to respect both.
    addChild(label(design_.title, 98, 3, 268, 30, 22, 0xffffff, true));
    addChild(label(design_.tagline, 98, 32, 268, 22, 13, 0xf4f4f4, false));
    addChild(label("Play free", BUTTON_X, BUTTON_Y + 5, BUTTON_W, BUTTON_H - 6, 16, 0x3a1c05, true,
                   runtime::text::TextAlign::Center));
}

} // namespace host::ads
