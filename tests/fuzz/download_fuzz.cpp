// Fuzz target: the bytes of a downloaded picture (PNG only; anything else is a failed download)
// or sound (what the sound decoder reads: WAV, Ogg, FLAC, MP3), through the asset library's
// download and decoding. Built twice, with MW_DOWNLOAD_KIND PICTURE and SOUND.
#include "tests/fuzz/DownloadHarness.h"

namespace {
fuzz::DownloadHarness* harness;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::DownloadHarness::prepare();
    harness = new fuzz::DownloadHarness(); // serves for the whole run
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    harness->download(fuzz::DownloadHarness::Kind::MW_DOWNLOAD_KIND, std::string(fuzz::text(data, size)));
    return 0;
}
