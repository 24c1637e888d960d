/*
 * Reads whole files and rewrites them only when their content differs, with failures reported as
 * exceptions that name the path.
 */
#include "FileText.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace games::marshwell::embed {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    // Binary mode keeps line ends as they are, so the comparison below is byte for byte.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path.string() + ": cannot be read");
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeIfChanged(const fs::path& path, const std::string& text) {
    std::error_code ec;
    // An existing file that cannot be read throws here instead of being overwritten.
    if (fs::exists(path, ec) && readFile(path) == text) return;
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) throw std::runtime_error(path.string() + ": cannot be written");
}

} // namespace games::marshwell::embed
