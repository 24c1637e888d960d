#pragma once
// The list of generated files: what each is (kind, class and registry name) and its size, so
// that the step that embeds them can be generated from it. Each generating command writes its
// own part; `merge` joins the parts in a fixed order.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace games::marshwell::generator {

class AssetList {
public:
    explicit AssetList(std::string root) : root_(std::move(root)) {}

    // `file` is relative to the root; adds its byte size.
    nlohmann::json& add(const std::string& kind, const std::string& file);
    // Writes the part to <root>/lists/<part>.json.
    void writePart(const std::string& part) const;
    // Joins the parts into one document at `out`.
    static void merge(const std::vector<std::string>& partPaths, const std::string& out);

private:
    std::string root_;
    std::vector<nlohmann::json> entries_;
};

} // namespace games::marshwell::generator
