#pragma once
// What the sample game's scene descriptions (games/marshwell/scenes/sceneNN.json, the only
// source of each scene) say about its content, so that tests of the generated and embedded
// scenes take their counts from there instead of repeating them.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace games_test {

// The number of differences of each scene, scene 0 first: one patch each.
inline std::vector<size_t> differencesPerScene() {
    std::vector<size_t> counts;
    const std::filesystem::path folder = std::filesystem::path(MW_SOURCE_DIR) / "games" / "marshwell" / "scenes";
    for (int i = 0;; ++i) {
        const std::string number = (i < 10 ? "0" : "") + std::to_string(i);
        std::ifstream in(folder / ("scene" + number + ".json"));
        if (!in) break;
        counts.push_back(nlohmann::json::parse(in).at("differences").size());
    }
    if (counts.empty()) throw std::runtime_error("no scene descriptions in " + folder.string());
    return counts;
}

} // namespace games_test
