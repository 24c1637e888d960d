/*
 * Looks attributes up in one JSON object and hands them out as checked C++ values. The getters go
 * through find() and then test the JSON type; a wrong type ends in fail(), which throws with the
 * object's place and the attribute's name. An absent attribute gives the caller's fallback where
 * the getter takes one and is an error otherwise, while a present one of the wrong type, null
 * included, is an error in both cases.
 */
#include "Props.h"

#include <stdexcept>

namespace games::marshwell::generator {

void Props::fail(const std::string& key, const std::string& what) const {
    throw std::runtime_error(where_ + ": attribute \"" + key + "\" " + what);
}

// The pointer reaches into data_, so it is good only while this Props lives. Null means absent,
// which differs from a JSON null.
const nlohmann::json* Props::find(const std::string& key) const {
    auto it = data_.find(key);
    return it == data_.end() ? nullptr : &*it;
}

double Props::num(const std::string& key, double fallback) const {
    const auto* v = find(key);
    if (!v) return fallback;
    if (!v->is_number()) fail(key, "is not a number");
    return v->get<double>();
}

double Props::num(const std::string& key) const {
    if (!find(key)) fail(key, "is missing");
    // The key is known to be there, so the 0 is never returned; the call adds the type check.
    return num(key, 0);
}

int Props::integer(const std::string& key, int fallback) const {
    const auto* v = find(key);
    if (!v) return fallback;
    // The check is on how the number is written: 12 passes, while 12.0 is a float to the JSON
    // library and fails.
    if (!v->is_number_integer()) fail(key, "is not a whole number");
    return v->get<int>();
}

bool Props::flag(const std::string& key, bool fallback) const {
    const auto* v = find(key);
    if (!v) return fallback;
    if (!v->is_boolean()) fail(key, "is not true or false");
    return v->get<bool>();
}

std::string Props::text(const std::string& key, const std::string& fallback) const {
    const auto* v = find(key);
    if (!v) return fallback;
    if (!v->is_string()) fail(key, "is not a text");
    return v->get<std::string>();
}

Color Props::color(const std::string& key, const Color& fallback) const {
    const auto* v = find(key);
    if (!v) return fallback;
    if (!v->is_string()) fail(key, "is not a colour text");
    try {
        return Color::parse(v->get<std::string>());
    } catch (const std::invalid_argument& e) {
        // Turns the parser's error into one that names the object and the attribute.
        fail(key, e.what());
    }
}

Color Props::color(const std::string& key) const {
    if (!find(key)) fail(key, "is missing");
    return color(key, Color{});
}

std::vector<std::pair<double, double>> Props::points(const std::string& key) const {
    const auto* v = find(key);
    if (!v) fail(key, "is missing");
    if (!v->is_array()) fail(key, "is not a list of points");
    // An empty list passes and gives an empty result, unlike in colors().
    std::vector<std::pair<double, double>> out;
    for (const auto& p : *v) {
        if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
            fail(key, "holds an entry that is not [x, y]");
        out.emplace_back(p[0].get<double>(), p[1].get<double>());
    }
    return out;
}

std::vector<Color> Props::colors(const std::string& key, const std::vector<Color>& fallback) const {
    const auto* v = find(key);
    if (!v) return fallback;
    if (!v->is_array() || v->empty()) fail(key, "is not a list of colours");
    std::vector<Color> out;
    for (const auto& c : *v) {
        if (!c.is_string()) fail(key, "holds an entry that is not a colour text");
        try {
            out.push_back(Color::parse(c.get<std::string>()));
        } catch (const std::invalid_argument& e) {
            fail(key, e.what());
        }
    }
    return out;
}

std::vector<double> Props::box(const std::string& key) const {
    const auto* v = find(key);
    if (!v) fail(key, "is missing");
    if (!v->is_array() || v->size() != 4) fail(key, "is not a list of four numbers");
    std::vector<double> out;
    for (const auto& n : *v) {
        if (!n.is_number()) fail(key, "is not a list of four numbers");
        out.push_back(n.get<double>());
    }
    return out;
}

} // namespace games::marshwell::generator
