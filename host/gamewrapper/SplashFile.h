#pragma once
// The splash animation file of the host ("plSplashAnim.dat"): a few frames of the host's logo,
// to be played at a declared rate. Little-endian:
//   "MWSPLASH", u32 version (1), u32 width, u32 height, u32 frame rate in thousandths of a
//   frame per second, u32 frame count, then per frame u32 length and that many bytes: the
//   frame's premultiplied ARGB32 rows (width * 4 bytes each) in one zstd frame.
// Every figure is checked against its bound before anything is allocated for it.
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

    // False with `error` saying what is wrong with the file.
    static bool read(const std::string& path, SplashFile& out, std::string& error);
    bool write(const std::string& path, std::string& error) const;

    static constexpr uint32_t VERSION = 1;
    static constexpr int MAX_SIDE = 4096;
    static constexpr uint32_t MAX_FRAMES = 240;
    static constexpr double MAX_FRAME_RATE = 120;
    static constexpr size_t MAX_FILE_BYTES = 64u << 20;
    // All frames decoded together may take no more than this.
    static constexpr uint64_t MAX_DECODED_BYTES = 128u << 20;
};

} // namespace host::gamewrapper
