// Fuzz target: lines of a headless script, read as the runner reads them (reading only; what
// a command does when it runs, such as "wait 1e9", is no concern here).
#include "runtime/headless/ScriptLine.h"

#include "tests/fuzz/FuzzSupport.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view script = fuzz::text(data, size);
    size_t start = 0;
    while (start <= script.size()) {
        const size_t end = std::min(script.find('\n', start), script.size());
        const std::string_view line = script.substr(start, end - start);
        const auto parsed = runtime::headless::ScriptLine::parse(line);
        // A line is read or refused with a reason; what follows a command is part of the line.
        if (!parsed && parsed.error().empty()) std::abort();
        if (parsed && parsed->text.size() > line.size()) std::abort();
        start = end + 1;
    }
    return 0;
}
