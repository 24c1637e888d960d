/*
 * Turns one asset list into two output files: a blob of payload bytes and a JSON index saying
 * where each payload lies. Each entry's kind decides the path: sounds are copied as they are,
 * while other kinds go through PngPixels and then compress. Both outputs are built in memory and
 * written after the last entry, so an entry that throws leaves existing outputs untouched.
 */
#include "PartConverter.h"

#include "FileText.h"
#include "PngPixels.h"

#include <zstd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace games::marshwell::embed {

namespace fs = std::filesystem;

namespace {
// The buffer starts at zstd's worst-case size for the input, 4 bytes per pixel, and is then cut to
// the length really produced.
std::string compress(const std::vector<uint32_t>& pixels, const std::string& what) {
    const size_t rawSize = pixels.size() * 4;
    std::string out(ZSTD_compressBound(rawSize), '\0');
    const size_t n = ZSTD_compress(out.data(), out.size(), pixels.data(), rawSize, PartConverter::ZSTD_LEVEL);
    if (ZSTD_isError(n)) throw std::runtime_error(what + ": cannot be compressed: " + ZSTD_getErrorName(n));
    out.resize(n);
    return out;
}
// Writes beside the target and renames, so the target's name never points at a half-written file.
// The inner block closes the stream before the rename.
void writeFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    const fs::path temp = path.string() + ".part";
    {
        std::ofstream out(temp, std::ios::binary);
        out << bytes;
        if (!out) throw std::runtime_error(temp.string() + ": cannot be written");
    }
    fs::rename(temp, path);
}
} // namespace

std::string PartConverter::embeddedKind(const std::string& listKind) {
    if (listKind == "sound") return "sound";
    if (listKind == "logoFrame") return "frame";
    if (listKind == "scene" || listKind == "patch" || listKind == "menu" || listKind == "preloader") return "picture";
    throw std::runtime_error("unknown kind of generated asset: " + listKind);
}

void PartConverter::convert(const std::string& generatedDir, const std::string& partList, const std::string& blobPath,
                            const std::string& indexPath) {
    nlohmann::json list;
    try {
        list = nlohmann::json::parse(readFile(partList));
    } catch (const nlohmann::json::parse_error& e) {
        throw std::runtime_error(partList + ": not valid JSON: " + e.what());
    }
    std::string blob;
    nlohmann::json index = nlohmann::json::array();
    for (const auto& entry : list) {
        const std::string file = entry.at("file").get<std::string>();
        const std::string kind = embeddedKind(entry.at("kind").get<std::string>());
        const fs::path path = fs::path(generatedDir) / file;
        // The offset is the blob's length before this entry's bytes are appended, so this must
        // come before the append below.
        nlohmann::json out = {{"manifest", entry.value("manifest", "main")},
                              {"class", entry.at("class").get<std::string>()},
                              {"kind", kind},
                              {"file", file},
                              {"offset", blob.size()}};
        std::string bytes;
        if (kind == "sound") {
            bytes = readFile(path);
        } else {
            PngPixels png(path.string());
            out["width"] = png.width();
            out["height"] = png.height();
            out["opaque"] = png.opaque();
            out["frame"] = entry.value("frame", 0);
            bytes = compress(png.pixels(), path.string());
        }
        // Taken before the padding, so a reader gets the exact payload length. Payloads of 20 and
        // 40 bytes get offsets 0 and 32, and the blob ends at 80.
        out["size"] = bytes.size();
        blob += bytes;
        // Keeps every entry 16-byte aligned inside the blob.
        blob.resize((blob.size() + 15) / 16 * 16, '\0');
        index.push_back(std::move(out));
    }
    writeFile(blobPath, blob);
    writeFile(indexPath, index.dump(1) + "\n");
}

} // namespace games::marshwell::embed
