#pragma once
// Writes the sources that put the converted parts into the game module: an assembler file that
// includes every part's bytes (.incbin) and a C++ file with the table of all entries.
#include <string>
#include <vector>

namespace games::marshwell::embed {

class EmbedSources {
public:
    // `indexPaths`: the index of each part, its bytes beside it with the extension ".bin".
    // Files whose text is unchanged are left alone, so nothing recompiles needlessly.
    static void write(const std::vector<std::string>& indexPaths, const std::string& asmPath,
                      const std::string& cppPath);
};

} // namespace games::marshwell::embed
