/*
 * Reads a scene's JSON into a SceneDescription and checks it on the way. load() handles the file
 * and its syntax; parse() then takes the general fields, the objects and last the differences,
 * because a difference is tested against the ids collected from the objects. Faults reported
 * through fail() carry a place that grows from the file path to the entry, as in "path: difference
 * 2". Type names and painting attributes are not judged here but kept for the painters.
 */
#include "SceneDescription.h"

#include "ScreenLayout.h"

#include <fstream>
#include <set>
#include <stdexcept>

namespace games::marshwell::generator {

namespace {

[[noreturn]] void fail(const std::string& where, const std::string& what) {
    throw std::runtime_error(where + ": " + what);
}

std::string requireText(const nlohmann::json& j, const char* key, const std::string& where) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_string() || it->get<std::string>().empty())
        fail(where, std::string("\"") + key + "\" must be a non-empty text");
    return it->get<std::string>();
}

int optionalInt(const nlohmann::json& j, const char* key, int fallback, const std::string& where) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_number_integer()) fail(where, std::string("\"") + key + "\" must be a whole number");
    return it->get<int>();
}

bool optionalBool(const nlohmann::json& j, const char* key, const std::string& where) {
    auto it = j.find(key);
    if (it == j.end()) return false;
    if (!it->is_boolean()) fail(where, std::string("\"") + key + "\" must be true or false");
    return it->get<bool>();
}

// Makes the default note from the first rule that fits: visibility, position, size, direction,
// colour, then whatever key comes first. A change of both "x" and "color" on a bird thus reads
// "bird moved". `change` must not be empty, as the last line reads its first entry; parse() checks
// that before calling.
std::string describeChange(const SceneObject& obj, const nlohmann::json& change) {
    const bool wasVisible = obj.props.value("visible", true);
    if (change.contains("visible")) {
        const bool nowVisible = change["visible"].is_boolean() && change["visible"].get<bool>();
        if (wasVisible && !nowVisible) return obj.type + " removed";
        if (!wasVisible && nowVisible) return obj.type + " added";
    }
    if (change.contains("x") || change.contains("y") || change.contains("x0")) return obj.type + " moved";
    if (change.contains("s") || change.contains("h") || change.contains("w") || change.contains("r"))
        return obj.type + " resized";
    if (change.contains("flip")) return obj.type + " turned round";
    // The keys come in alphabetical order, so new colours for a bird's "wing" and "beak" are noted
    // as "bird beak recoloured".
    for (const auto& [key, value] : change.items())
        if (value.is_string() && value.get<std::string>().starts_with("#")) return obj.type + " " + key + " recoloured";
    return obj.type + " changed (" + change.begin().key() + ")";
}

} // namespace

SceneDescription SceneDescription::load(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error(path + ": cannot be read");
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(in);
    } catch (const nlohmann::json::parse_error& e) {
        throw std::runtime_error(path + ": not valid JSON: " + e.what());
    }
    return parse(doc, path);
}

SceneDescription SceneDescription::parse(const nlohmann::json& doc, const std::string& where) {
    SceneDescription s;
    s.where_ = where;
    if (!doc.is_object()) fail(where, "the description must be a JSON object");
    s.name_ = requireText(doc, "name", where);
    s.displayCount_ = optionalInt(doc, "displaycount", 5, where);
    // With "displaycount" 7 and no "findcount", both counts are 7.
    s.findCount_ = optionalInt(doc, "findcount", s.displayCount_, where);
    s.transition_ = doc.value("transition", std::string());
    if (doc.contains("tint")) {
        const auto& t = doc["tint"];
        const std::string w = where + ": tint";
        try {
            // requireText runs first and also rejects a tint that is no JSON object, so value() is
            // called on an object here.
            s.tint_ = Tint{Color::parse(requireText(t, "color", w)), t.value("alpha", 0.5)};
        } catch (const std::invalid_argument& e) {
            fail(w, e.what());
        }
    }
    if (doc.contains("thumbArea")) {
        const auto& t = doc["thumbArea"];
        const std::string w = where + ": thumbArea";
        if (!t.is_object()) fail(w, "must be a JSON object");
        // The fallbacks -1 and 0 fail the test below, which makes all four numbers required once a
        // thumbArea is given. Its edges may touch the picture's: x 20 with width 480 ends at 500
        // and passes.
        ThumbArea a{optionalInt(t, "x", -1, w), optionalInt(t, "y", -1, w), optionalInt(t, "width", 0, w),
                    optionalInt(t, "height", 0, w)};
        if (a.x < 0 || a.y < 0 || a.width <= 0 || a.height <= 0 || a.x + a.width > layout::PICTURE_WIDTH ||
            a.y + a.height > layout::PICTURE_HEIGHT)
            fail(w, "must give x, y, width and height of a rectangle inside the " +
                        std::to_string(layout::PICTURE_WIDTH) + "x" + std::to_string(layout::PICTURE_HEIGHT) +
                        " picture");
        s.thumbArea_ = a;
    }
    if (!doc.contains("objects") || !doc["objects"].is_array()) fail(where, "\"objects\" must be a list");
    std::set<std::string> ids;
    int n = 0;
    for (const auto& o : doc["objects"]) {
        const std::string w = where + ": object " + std::to_string(n++);
        if (!o.is_object()) fail(w, "is not a JSON object");
        SceneObject obj;
        obj.type = requireText(o, "type", w);
        obj.id = o.value("id", std::string());
        // Any number of objects may go without an id; they just cannot be the target of a
        // difference.
        if (!obj.id.empty() && !ids.insert(obj.id).second) fail(w, "the id \"" + obj.id + "\" is used twice");
        obj.props = o;
        s.objects_.push_back(std::move(obj));
    }
    if (!doc.contains("differences") || !doc["differences"].is_array()) fail(where, "\"differences\" must be a list");
    n = 0;
    for (const auto& d : doc["differences"]) {
        const std::string w = where + ": difference " + std::to_string(n++);
        if (!d.is_object()) fail(w, "is not a JSON object");
        Difference dif;
        dif.objectId = requireText(d, "object", w);
        if (!ids.count(dif.objectId)) fail(w, "names the object \"" + dif.objectId + "\", which the scene has not");
        if (!d.contains("change") || !d["change"].is_object() || d["change"].empty())
            fail(w, "\"change\" must be a non-empty JSON object");
        dif.change = d["change"];
        // Both were copied into the SceneObject above, and the painter is looked up by that copy,
        // so a change to them would not reach it.
        if (dif.change.contains("type") || dif.change.contains("id"))
            fail(w, "a change cannot alter \"type\" or \"id\"");
        dif.difficulty = d.value("difficulty", std::string("normal"));
        if (dif.difficulty != "normal" && dif.difficulty != "hard")
            fail(w, "\"difficulty\" must be \"normal\" or \"hard\"");
        dif.points = optionalInt(d, "points", dif.difficulty == "hard" ? 150 : 100, w);
        dif.alwaysInclude = optionalBool(d, "alwaysInclude", w);
        dif.hidden = optionalBool(d, "hidden", w);
        // The id check above makes sure that this search succeeds, so the pointer can be followed
        // without a test.
        const SceneObject* target = nullptr;
        for (const auto& o : s.objects_)
            if (o.id == dif.objectId) target = &o;
        // The default note is worked out even when the entry brings its own.
        dif.note = d.value("note", describeChange(*target, dif.change));
        s.differences_.push_back(std::move(dif));
    }
    return s;
}

} // namespace games::marshwell::generator
