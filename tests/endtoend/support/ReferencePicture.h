#pragma once
// Screenshots of the end-to-end runs compared with the reference pictures kept in the tests'
// fixtures. Two pictures match when no pixel differs by more than the tolerance in any
// channel; otherwise the actual picture and a diff picture (the differing pixels red over a
// faded copy of the reference) go to <build>/test-artifacts/endtoend/. With the environment
// variable MW_UPDATE_REFERENCES=1 the actual picture replaces the reference instead
// (tools/update-references.sh runs the suite so after an intended change of look).
// The sample game's pictures are drawn at build time by its generator, whose floating-point
// drawing comes out a little different from another compiler: the references are those of the
// ordinary build (gcc), and other builds (the sanitizer build with clang) compare nothing.
#include <filesystem>
#include <string>

namespace endtoend {

class ReferencePicture {
public:
    // Largest difference of one channel (0 to 255) that still counts as the same pixel:
    // rounding in scaled and blended drawing, not a changed look.
    static constexpr int CHANNEL_TOLERANCE = 12;

    struct Result {
        bool matches = false;
        // What went wrong, or what differs and where the diff picture is.
        std::string message;
        long differingPixels = 0;
    };

    // Compares `actual` with the reference named `name` (a file name without ".png").
    static Result compare(const std::filesystem::path& actual, const std::string& name);

    static std::filesystem::path referenceDir();
    static std::filesystem::path artifactDir();
    static bool updating();
    // Whether this build draws the pictures the references were made from.
    static bool referenceBuild();
};

} // namespace endtoend
