/*
 * Reads one scene's imageSet back from the merged configuration, pairs its difArea elements with
 * the numbered patch pictures and composes a PNG from them. The pairing goes by position alone:
 * the k-th difArea gets the picture with k in its name, so the order of the elements matters.
 * Parsing comes first and collects the areas into a list, because the sheet's height depends on
 * how many there are. The same list then drives the panels and the legend, so a number in the
 * third panel is also the number of its legend line.
 */
#include "ContactSheet.h"

#include "Pen.h"
#include "PngFile.h"
#include "TextPainter.h"

#include <pugixml.hpp>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace games::marshwell::generator {

namespace fs = std::filesystem;

namespace {

struct Area {
    int x, y;
    Surface picture;
    std::string difficulty;
    std::string points;
    bool alwaysInclude, hidden;
    std::string note;
};

constexpr int PANEL = 500, GAP = 12, TITLE = 44, LINE = 19;

// alwaysInclude wins over the difficulty: a hard area that is always included comes out red, not
// magenta.
Color difficultyColor(const Area& a) {
    if (a.alwaysInclude) return Color::parse("#ff3030");
    return a.difficulty == "hard" ? Color::parse("#ff30ff") : Color::parse("#ffe000");
}

} // namespace

void ContactSheet::write(int index, const std::string& configPath, const std::string& generatedDir,
                         const std::string& outDir, const TextPainter& text) {
    pugi::xml_document doc;
    // pugixml's default parsing drops comments, and the legend's notes are held in comments, so
    // the flag has to be added.
    const auto parsed = doc.load_file(configPath.c_str(), pugi::parse_default | pugi::parse_comments);
    if (!parsed) throw std::runtime_error(configPath + ": " + parsed.description());
    pugi::xml_node set;
    // Counts from zero. With three imageSet elements, index 3 matches none, `set` stays null and
    // the check below throws.
    int i = 0;
    for (pugi::xml_node s : doc.child("difGame").children("imageSet"))
        if (i++ == index) set = s;
    if (!set) throw std::runtime_error(configPath + ": has no imageSet for scene " + std::to_string(index));

    const std::string org = "Org" + std::to_string(index);
    const Surface picture = PngFile::read((fs::path(generatedDir) / "scenes" / (org + ".png")).string());
    std::vector<Area> areas;
    std::string note;
    for (pugi::xml_node n : set.children()) {
        if (n.type() == pugi::node_comment) {
            // "OrgNDifK WxH: what changed"
            note = n.value();
            // Cuts after the first ": " only, so " Org2Dif0 40x32: hat: red " keeps "hat: red "
            // and then loses its trailing space.
            if (const size_t colon = note.find(": "); colon != std::string::npos) note = note.substr(colon + 2);
            while (!note.empty() && note.back() == ' ') note.pop_back();
            continue;
        }
        if (std::string(n.name()) != "difArea") continue;
        // The list's size before the push is the number of the patch, so comments and other
        // elements in between do not shift the numbering.
        const std::string file = org + "Dif" + std::to_string(areas.size()) + ".png";
        areas.push_back({n.attribute("x").as_int(), n.attribute("y").as_int(),
                         PngFile::read((fs::path(generatedDir) / "scenes" / file).string()),
                         n.attribute("difficulty").as_string("normal"), n.attribute("points").as_string(),
                         std::string(n.attribute("alwaysInclude").as_string()) == "true",
                         std::string(n.attribute("hidden").as_string()) == "true", note});
        // A note belongs to the next difArea only; without this, an area with no comment of its
        // own would show its neighbour's.
        note.clear();
    }

    // Two entries share a row, rounded up: 7 areas need 4 rows, which makes the sheet 44 + 500 +
    // 12 + 76 + 24 = 656 high.
    const int legendRows = static_cast<int>(areas.size() + 1) / 2;
    const int width = 3 * PANEL + 4 * GAP, height = TITLE + PANEL + GAP + legendRows * LINE + 2 * GAP;
    Surface sheet(width, height);
    cairo_t* cr = cairo_create(sheet.get());
    cairo_set_source_rgb(cr, 0.16, 0.18, 0.22);
    cairo_paint(cr);
    TextPainter::Style title{.size = 22, .bold = true, .fill = Color{1, 1, 1}, .align = TextPainter::Align::Left};
    char head[256];
    std::snprintf(head, sizeof head, "Scene %d: %s   (displaycount %s, findcount %s, %zu patches)", index,
                  set.attribute("name").as_string(), set.attribute("displaycount").as_string(),
                  set.attribute("findcount").as_string(), areas.size());
    text.draw(cr, head, GAP, 8, title);

    for (int panel = 0; panel < 3; ++panel) {
        const double ox = GAP + panel * (PANEL + GAP), oy = TITLE;
        cairo_set_source_surface(cr, picture.get(), ox, oy);
        cairo_paint(cr);
        if (panel == 0) continue;
        for (const Area& a : areas) {
            cairo_set_source_surface(cr, a.picture.get(), ox + a.x, oy + a.y);
            cairo_paint(cr);
        }
        if (panel == 1) continue;
        Pen pen(cr);
        for (size_t k = 0; k < areas.size(); ++k) {
            const Area& a = areas[k];
            // The half pixel puts the line on pixel centres, and the size less one keeps it on the
            // patch's outermost pixels. The wider black stroke goes first and leaves a rim of 0.85
            // on both sides of the coloured one.
            cairo_rectangle(cr, ox + a.x + 0.5, oy + a.y + 0.5, a.picture.width() - 1, a.picture.height() - 1);
            pen.stroke(Color{0, 0, 0}, 3.5);
            cairo_rectangle(cr, ox + a.x + 0.5, oy + a.y + 0.5, a.picture.width() - 1, a.picture.height() - 1);
            pen.stroke(difficultyColor(a), 1.8);
            TextPainter::Style label{.size = 13,
                                     .bold = true,
                                     .fill = difficultyColor(a),
                                     .outline = Color{0, 0, 0},
                                     .outlineWidth = 2,
                                     .align = TextPainter::Align::Left};
            text.draw(cr, std::to_string(k), ox + a.x + 3, oy + a.y + 1, label);
        }
    }
    TextPainter::Style legend{
        .size = 14, .bold = false, .fill = Color{0.9, 0.92, 0.95}, .align = TextPainter::Align::Left};
    for (size_t k = 0; k < areas.size(); ++k) {
        const Area& a = areas[k];
        // Even numbers go left, odd ones right: k = 5 lands in the right column at x = 12 + 774,
        // in the third row.
        const double x = GAP + (k % 2) * (width / 2.0), y = TITLE + PANEL + GAP + (k / 2) * LINE;
        char line[320];
        std::snprintf(line, sizeof line, "%2zu  %-6s %s pts%s%s  at (%d, %d) %dx%d  %s", k, a.difficulty.c_str(),
                      a.points.c_str(), a.alwaysInclude ? "  always" : "", a.hidden ? "  hidden" : "", a.x, a.y,
                      a.picture.width(), a.picture.height(), a.note.c_str());
        legend.fill = difficultyColor(a).lighter(0.35);
        text.draw(cr, line, x, y, legend);
    }
    cairo_destroy(cr);
    char name[32];
    std::snprintf(name, sizeof name, "scene%02d.png", index);
    PngFile::write(sheet, (fs::path(outDir) / name).string());
}

} // namespace games::marshwell::generator
