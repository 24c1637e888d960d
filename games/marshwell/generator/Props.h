#pragma once
// Read access to the attributes of one scene object (a JSON object), with defaults and errors
// that name the object and the attribute.
#include "Color.h"

#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

namespace games::marshwell::generator {

class Props {
public:
    Props(nlohmann::json data, std::string where) : data_(std::move(data)), where_(std::move(where)) {}

    const std::string& where() const { return where_; }
    const nlohmann::json& json() const { return data_; }
    bool has(const std::string& key) const { return data_.contains(key); }

    double num(const std::string& key, double fallback) const;
    double num(const std::string& key) const;
    int integer(const std::string& key, int fallback) const;
    bool flag(const std::string& key, bool fallback) const;
    std::string text(const std::string& key, const std::string& fallback) const;
    Color color(const std::string& key, const Color& fallback) const;
    Color color(const std::string& key) const;
    // A list of [x, y] pairs.
    std::vector<std::pair<double, double>> points(const std::string& key) const;
    // A list of colour texts.
    std::vector<Color> colors(const std::string& key, const std::vector<Color>& fallback) const;
    // A list of four numbers.
    std::vector<double> box(const std::string& key) const;

private:
    [[noreturn]] void fail(const std::string& key, const std::string& what) const;
    const nlohmann::json* find(const std::string& key) const;

    nlohmann::json data_;
    std::string where_;
};

} // namespace games::marshwell::generator
