/*
 * Collects a record for each generated file, writes them as one JSON part, and later joins several
 * parts into a single document with the screen layout and the summed size. Adding comes first,
 * then writePart; merge is static and works only from the part files on disk.
 */
#include "AssetList.h"

#include "ScreenLayout.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace games::marshwell::generator {

namespace fs = std::filesystem;

namespace {
void writeJson(const nlohmann::json& doc, const std::string& path) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path);
    out << doc.dump(1) << '\n';
    if (!out) throw std::runtime_error(path + ": cannot be written");
}
} // namespace

// The file must already exist under the root, since its size is read here; on failure nothing is
// added. The returned reference lets the caller add further keys, but it points into a vector, so
// use it before the next add, which may reallocate.
nlohmann::json& AssetList::add(const std::string& kind, const std::string& file) {
    std::error_code ec;
    const auto bytes = fs::file_size(fs::path(root_) / file, ec);
    if (ec) throw std::runtime_error((fs::path(root_) / file).string() + ": " + ec.message());
    entries_.push_back({{"kind", kind}, {"file", file}, {"bytes", bytes}});
    return entries_.back();
}

void AssetList::writePart(const std::string& part) const {
    writeJson(nlohmann::json(entries_), (fs::path(root_) / "lists" / (part + ".json")).string());
}

void AssetList::merge(const std::vector<std::string>& partPaths, const std::string& out) {
    // Starts as an array so that merging no entries yields [] and not null.
    nlohmann::json files = nlohmann::json::array();
    std::uintmax_t total = 0;
    for (const auto& path : partPaths) {
        std::ifstream in(path);
        if (!in) throw std::runtime_error(path + ": cannot be read");
        nlohmann::json part;
        try {
            part = nlohmann::json::parse(in);
        } catch (const nlohmann::json::parse_error& e) {
            throw std::runtime_error(path + ": not valid JSON: " + e.what());
        }
        for (auto& e : part) {
            // An entry without "bytes" counts as 0: entries of 100, none and 250 give a total of
            // 350.
            total += e.value("bytes", std::uintmax_t{0});
            // Entries keep the order of partPaths, then their order within each part, so equal
            // input gives equal output.
            files.push_back(std::move(e));
        }
    }
    const nlohmann::json doc = {{"layout",
                                 {{"screenWidth", layout::SCREEN_WIDTH},
                                  {"screenHeight", layout::SCREEN_HEIGHT},
                                  {"pictureWidth", layout::PICTURE_WIDTH},
                                  {"pictureHeight", layout::PICTURE_HEIGHT},
                                  {"sceneX", layout::SCENE_X},
                                  {"sceneY", layout::SCENE_Y},
                                  {"sceneWidth", layout::SCENE_WIDTH},
                                  {"sceneHeight", layout::SCENE_HEIGHT},
                                  {"hGap", layout::H_GAP},
                                  {"barY", layout::BAR_Y},
                                  {"barHeight", layout::BAR_HEIGHT}}},
                                {"totalBytes", total},
                                {"files", files}};
    writeJson(doc, out);
}

} // namespace games::marshwell::generator
