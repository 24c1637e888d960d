/*
 * Builds a small XML document for one scene with pugixml and returns it as indented text. Each
 * patch gets a comment followed by its difArea, and the contact sheet relies on that order when it
 * reads the notes back. The rectangles and the scene's differences are matched by index.
 */
#include "ImageSetWriter.h"

#include <pugixml.hpp>

#include <sstream>
#include <stdexcept>

namespace games::marshwell::generator {

namespace {
// Comments may not hold "--".
std::string commentText(std::string s) {
    // Searches from the start after each replacement, because a replacement can form a new pair:
    // "a---b" becomes "a--b" and then "a-b".
    for (size_t i; (i = s.find("--")) != std::string::npos;) s.replace(i, 2, "-");
    // The trailing space also keeps a text that ends in "-" apart from the closing of the comment.
    return " " + s + " ";
}
} // namespace

std::string ImageSetWriter::write(int sceneIndex, const SceneDescription& scene, const std::vector<PatchRect>& rects) {
    // Checked before anything is built, as the loop below uses one index for both lists.
    if (rects.size() != scene.differences().size())
        throw std::logic_error(scene.where() + ": a rectangle for every difference is needed");
    pugi::xml_document doc;
    doc.append_child(pugi::node_comment)
        .set_value(commentText("scene " + std::to_string(sceneIndex) + ": Org" + std::to_string(sceneIndex)).c_str());
    pugi::xml_node set = doc.append_child("imageSet");
    set.append_attribute("name") = scene.name().c_str();
    set.append_attribute("displaycount") = scene.displayCount();
    set.append_attribute("findcount") = scene.findCount();
    if (!scene.transition().empty()) set.append_attribute("transition") = scene.transition().c_str();
    // The gallery's thumbnail of the scene.
    pugi::xml_node thumb = set.append_child("thumbArea");
    thumb.append_attribute("x") = scene.thumbArea().x;
    thumb.append_attribute("y") = scene.thumbArea().y;
    thumb.append_attribute("width") = scene.thumbArea().width;
    thumb.append_attribute("height") = scene.thumbArea().height;
    for (size_t k = 0; k < rects.size(); ++k) {
        const Difference& d = scene.differences()[k];
        set.append_child(pugi::node_comment)
            .set_value(commentText("Org" + std::to_string(sceneIndex) + "Dif" + std::to_string(k) + " " +
                                   std::to_string(rects[k].w) + "x" + std::to_string(rects[k].h) + ": " + d.note)
                           .c_str());
        pugi::xml_node area = set.append_child("difArea");
        area.append_attribute("x") = rects[k].x;
        area.append_attribute("y") = rects[k].y;
        area.append_attribute("points") = d.points;
        area.append_attribute("difficulty") = d.difficulty.c_str();
        // Flags are written only when set; a reader takes a missing attribute as false.
        if (d.hidden) area.append_attribute("hidden") = "true";
        if (d.alwaysInclude) area.append_attribute("alwaysInclude") = "true";
    }
    std::ostringstream out;
    // Printing the nodes one by one at depth 1 gives the indent of a child element and no XML
    // declaration.
    for (pugi::xml_node n = doc.first_child(); n; n = n.next_sibling())
        n.print(out, "  ", pugi::format_indent, pugi::encoding_utf8, 1);
    return out.str();
}

} // namespace games::marshwell::generator
