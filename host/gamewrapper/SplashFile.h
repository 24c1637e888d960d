#pragma once
// The splash animation file of the host ("plSplashAnim.dat"): a few frames of the host's logo,
// to be played at a declared rate. Little-endian:
//   "MWSPLASH", u32 version (1), u32 width, u32 height, u32 frame rate in thousandths of a
//   frame per second, u32 frame count, then per frame u32 length and that many bytes: the
//   frame's premultiplied ARGB32 rows (width * 4 bytes each) in one zstd frame.
// Every figure is checked against its bound before anything is allocated for it.
#include "runtime/core/Result.h"

#include <cstdint>
#include <string>
#include <vector>

namespace host::gamewrapper {

class SplashFile {
public:
    int width = 0;
    int height = 0;
    double frameRate = 0;
    std::vector<std::string> frames;

    // The file read, or the failure saying what is wrong with it.
    static runtime::core::Result<SplashFile> read(const std::string& path);
    runtime::core::Result<void> write(const std::string& path) const;

    static constexpr uint32_t VERSION = 1;
    static constexpr int MAX_SIDE = 4096;
    static constexpr uint32_t MAX_FRAMES = 240;
    static constexpr double MAX_FRAME_RATE = 120;
    static constexpr size_t MAX_FILE_BYTES = 64u << 20;
    // All frames decoded together may take no more than this.
    static constexpr uint64_t MAX_DECODED_BYTES = 128u << 20;
};

} // namespace host::gamewrapper
