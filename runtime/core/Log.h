#pragma once
// The debug log of the runtime and every module: one line per call, kept in memory so that
// tests and the headless runner can read it back, and optionally echoed to stderr.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace runtime::core {

class Log {
public:
    using Sink = std::function<void(const std::string& line)>;

    // Appends one line to the log.
    static void write(std::string_view line);
    // Lines written since the last clear (the oldest are dropped past kMaxLines).
    static std::vector<std::string> lines();
    static bool contains(std::string_view line);
    static void clear();
    // Extra receivers of every line (the host's log window, a test capture).
    static int addSink(Sink sink);
    static void removeSink(int id);
    static void setEcho(bool echoToStderr);
    // Back to the start state: no lines, no sinks, no echo.
    static void reset();

    static constexpr size_t kMaxLines = 200000;
};

} // namespace runtime::core
