#pragma once
// Puts the generated scene elements into the hand-written configuration document in place of
// its marker comment, leaving everything else of the file as it is.
#include <string>
#include <vector>

namespace games::marshwell::generator {

class ConfigMerger {
public:
    static constexpr const char* MARKER = "<!-- imageSets -->";

    // Throws when the marker is missing or found more than once, or when the result does not
    // parse or does not hold `fragments.size()` imageSet elements under the root.
    static std::string merge(const std::string& config, const std::vector<std::string>& fragments,
                             const std::string& where);
};

} // namespace games::marshwell::generator
