#pragma once
// Converts one part of the generator's asset list (a JSON array of generated files with kind,
// class and manifest) into the bytes to embed and their index: pictures and animation frames
// become premultiplied ARGB32 compressed with zstd, sounds keep their file's bytes.
#include <nlohmann/json.hpp>

#include <string>

namespace games::marshwell::embed {

class PartConverter {
public:
    // A good ratio that still converts a scene in a fraction of a second.
    static constexpr int ZSTD_LEVEL = 12;

    // Reads `partList` (its files relative to `generatedDir`), writes the bytes to `blobPath`
    // and the index (manifest, class, kind, size, frame, offset, length per entry) to `indexPath`.
    static void convert(const std::string& generatedDir, const std::string& partList, const std::string& blobPath,
                        const std::string& indexPath);

    // The embedded kind of a kind of the generator's list: "picture", "frame" or "sound".
    static std::string embeddedKind(const std::string& listKind);
};

} // namespace games::marshwell::embed
