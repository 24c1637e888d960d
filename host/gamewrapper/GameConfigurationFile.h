#pragma once
// A configuration document for the game module given on the host's command line: read whole,
// bounded in size, and checked to be XML with the root element difGame before the host starts,
// so a bad file stops the host with its reason instead of starting a game from it.
#include <string>

namespace host::gamewrapper {

class GameConfigurationFile {
public:
    // Larger files are refused: the sample game's document is about 16 KB.
    static constexpr size_t MAX_BYTES = 4 * 1024 * 1024;

    // True with the file's text in `text`; false with what failed in `error`.
    static bool read(const std::string& path, std::string& text, std::string& error);
};

} // namespace host::gamewrapper
