/*
 * Turns the bytes of a splash file into a SplashFile and back. Reading takes the whole file into
 * memory, checks the signature and the header figures, then cuts out the frames one after another,
 * still compressed. Writing builds the same layout in one string. Both take integers apart byte by
 * byte, so the machine's own byte order does not matter. The limits are checked by read alone, so
 * a caller of write has to keep within them.
 */
#include "host/gamewrapper/SplashFile.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace host::gamewrapper {
namespace {

constexpr char MAGIC[8] = {'M', 'W', 'S', 'P', 'L', 'A', 'S', 'H'};

// `at` never passes the end of `bytes`, so the unsigned difference of the two cannot wrap. A
// failed read moves nothing.
struct Reader {
    const std::string& bytes;
    size_t at = 0;
    bool u32(uint32_t& v) {
        if (bytes.size() - at < 4) return false;
        const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + at);
        // Lowest byte first: 01 02 00 00 gives 1 + 2 * 256 = 513.
        v = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
        at += 4;
        return true;
    }
};

void putU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; i++) out += char(v >> (8 * i) & 0xFF);
}

} // namespace

runtime::core::Result<SplashFile> SplashFile::read(const std::string& path) {
    using runtime::core::Failure;
    std::ifstream in(path, std::ios::binary);
    if (!in) return Failure{"cannot read " + path + ": " + std::strerror(errno)};
    in.seekg(0, std::ios::end);
    auto size = in.tellg();
    // tellg gives -1 on failure, which has to be caught before the cast to size_t.
    if (size < 0 || size_t(size) > MAX_FILE_BYTES)
        return Failure{path + " is larger than " + std::to_string(MAX_FILE_BYTES) + " bytes"};
    in.seekg(0);
    std::string bytes(size_t(size), '\0');
    if (!in.read(bytes.data(), size)) return Failure{"cannot read " + path};

    auto bad = [&](const std::string& why) { return Failure{path + " is no splash file: " + why}; };
    if (bytes.size() < sizeof MAGIC || std::memcmp(bytes.data(), MAGIC, sizeof MAGIC) != 0)
        return bad("wrong signature");
    Reader r{bytes, sizeof MAGIC};
    uint32_t version, w, h, milliRate, count;
    if (!r.u32(version) || !r.u32(w) || !r.u32(h) || !r.u32(milliRate) || !r.u32(count)) return bad("it is cut short");
    if (version != VERSION) return bad("version " + std::to_string(version) + " is not read here");
    if (w < 1 || h < 1 || w > uint32_t(MAX_SIDE) || h > uint32_t(MAX_SIDE))
        return bad("its size " + std::to_string(w) + "x" + std::to_string(h) + " is out of range");
    double rate = milliRate / 1000.0;
    // Zero is refused because the player divides by the rate; 12500 in the file means 12.5.
    if (!(rate > 0) || rate > MAX_FRAME_RATE) return bad("its frame rate is out of range");
    if (count < 1 || count > MAX_FRAMES) return bad(std::to_string(count) + " frames is out of range");
    // Multiplied in 64 bits: the largest figures let through so far, 4096 * 4096 * 4 * 240, come
    // to about 16 billion.
    if (uint64_t(w) * h * 4 * count > MAX_DECODED_BYTES) return bad("its frames would take too much memory");
    SplashFile f;
    f.width = int(w);
    f.height = int(h);
    f.frameRate = rate;
    for (uint32_t i = 0; i < count; i++) {
        uint32_t length;
        // The length is compared with what is left, so no sum can overflow.
        if (!r.u32(length) || bytes.size() - r.at < length) return bad("frame " + std::to_string(i) + " is cut short");
        f.frames.emplace_back(bytes.data() + r.at, length);
        r.at += length;
    }
    if (r.at != bytes.size()) return bad("it goes on after its last frame");
    return f;
}

runtime::core::Result<void> SplashFile::write(const std::string& path) const {
    std::string out(MAGIC, sizeof MAGIC);
    putU32(out, VERSION);
    putU32(out, uint32_t(width));
    putU32(out, uint32_t(height));
    // Rounded, so a product just under a whole number does not lose a thousandth.
    putU32(out, uint32_t(std::lround(frameRate * 1000)));
    putU32(out, uint32_t(frames.size()));
    for (const auto& f : frames) {
        putU32(out, uint32_t(f.size()));
        out += f;
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(out.data(), std::streamsize(out.size()));
    if (!file) return runtime::core::Failure{"cannot write " + path};
    return {};
}

} // namespace host::gamewrapper
