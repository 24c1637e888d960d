#pragma once
// Whole-file reads and writes of the embedding tool.
#include <filesystem>
#include <string>

namespace games::marshwell::embed {

// The bytes of a file; throws naming the file when it cannot be read.
std::string readFile(const std::filesystem::path& path);
// Writes `text` unless the file already holds exactly it, so that the build sees no change.
void writeIfChanged(const std::filesystem::path& path, const std::string& text);

} // namespace games::marshwell::embed
