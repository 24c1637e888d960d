#pragma once
// The text form of a local record: a JSON object, read within bounds and written so that it
// reads back the same.
//
// Reading refuses a text larger than MAX_BYTES, one that holds a NUL byte and one that nests
// deeper than MAX_DEPTH (a record of the game never nests at all), and never recurses. A number
// too large for a double (1e400) is read as +Infinity or -Infinity instead of making the whole
// text unreadable; writing gives the infinities back as 1e999 and -1e999, so that keys nobody
// wrote keep their values. NaN, which JSON lacks, is written as null.
#include "runtime/core/Result.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace runtime::storage {

class RecordText {
public:
    static constexpr size_t MAX_BYTES = size_t(1) << 20;
    static constexpr int MAX_DEPTH = 16;

    // The record in `text`, or the failure saying what is wrong when it is no JSON object within
    // the bounds.
    static core::Result<nlohmann::json> read(std::string_view text);
    // The record as indented JSON, or the failure saying why when the text could not be read
    // back (nested deeper than MAX_DEPTH, or larger than MAX_BYTES).
    static core::Result<std::string> write(const nlohmann::json& record);
};

} // namespace runtime::storage
