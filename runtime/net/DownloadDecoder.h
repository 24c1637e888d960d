#pragma once
// Decodes downloaded pictures and sounds on a worker thread, so that even the largest allowed
// one never stalls the loop. The result comes back on the loop's thread in a later turn, in
// the code domain that asked, unless the job was cancelled or that domain unloaded meanwhile.
//
// The worker runs only the runtime's own decoders (or those a test sets): a module's code may
// be released while the worker runs, so no code of the asker ever runs there, and the asker's
// callback is only ever run, and dropped, on the loop's thread. Each decoder refuses, from the
// header and before decoding, what would take more memory than the job allows; an exception in
// a decoder is a failed job with its reason. Jobs are decoded one at a time, in start order.
#include "runtime/bitmap/BitmapData.h"
#include "runtime/sound/Sound.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace runtime::net {

class DownloadDecoder {
public:
    enum class Kind { PICTURE, SOUND };
    struct Result {
        bitmap::BitmapDataPtr picture;
        sound::SoundPtr sound;
        // The memory the decoded pixels or samples take.
        size_t decodedBytes = 0;
        // Why nothing was decoded; empty on success.
        std::string error;
    };
    using Id = uint64_t;
    using Done = std::function<void(Result&)>;
    using Decoder = std::function<Result(const std::string& bytes, size_t maxDecodedBytes)>;

    // Decodes `bytes` as `kind`, allowing at most `maxDecodedBytes` of pixels or samples;
    // `done` runs once, on the loop's thread in a later turn.
    static Id start(Kind kind, std::string bytes, size_t maxDecodedBytes, Done done);
    // Drops a job: its `done` never runs.
    static void cancel(Id id);
    // Jobs started whose `done` has not run yet.
    static size_t pending();
    // Waits at most `ms` for a result to be ready for the next turn (tests and tools that turn
    // the loop themselves on a manual clock); returns at once when no job is pending.
    static void waitForResult(int ms);

    // The runtime's own decoding of `kind`.
    static Decoder standard(Kind kind);
    // Tests: the decoding of `kind` (null: the runtime's own again).
    static void setDecoderForTests(Kind kind, Decoder decoder);
    // Tests: lets the job in hand end, drops every job and result, and the decoders set for
    // tests.
    static void reset();
};

} // namespace runtime::net
