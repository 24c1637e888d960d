/*
 * Keeps recent log lines in one process-wide state that every method reaches through state(). A
 * written line is stored first, then echoed if asked, then passed to the sinks, so a sink that
 * reads the log already finds it there.
 */
#include "runtime/core/Log.h"

#include <cstdio>
#include <deque>
#include <map>

namespace runtime::core {
namespace {
struct LogState {
    std::deque<std::string> lines;
    std::map<int, Log::Sink> sinks;
    int nextSink = 1;
    bool echo = false;
};
LogState& state() {
    // Never destroyed: destructors that run during static destruction may still log.
    static auto* s = new LogState();
    return *s;
}
} // namespace

void Log::write(std::string_view line) {
    auto& s = state();
    s.lines.emplace_back(line);
    // The 200001st line pushes out the first, so the count stays at 200000.
    if (s.lines.size() > kMaxLines) s.lines.pop_front();
    if (s.echo) std::fprintf(stderr, "%.*s\n", int(line.size()), line.data());
    if (!s.sinks.empty()) {
        auto sinks = s.sinks; // a sink may remove itself
        for (auto& [id, sink] : sinks) sink(s.lines.back());
    }
}

std::vector<std::string> Log::lines() { return {state().lines.begin(), state().lines.end()}; }

bool Log::contains(std::string_view line) {
    for (auto& l : state().lines)
        if (l == line) return true;
    return false;
}

void Log::clear() { state().lines.clear(); }

int Log::addSink(Sink sink) {
    auto& s = state();
    s.sinks[s.nextSink] = std::move(sink);
    return s.nextSink++;
}

void Log::removeSink(int id) { state().sinks.erase(id); }
void Log::setEcho(bool echo) { state().echo = echo; }

// nextSink keeps counting, so an id handed out before the reset cannot remove a sink added later.
void Log::reset() {
    auto& s = state();
    s.lines.clear();
    s.sinks.clear();
    s.echo = false;
}

} // namespace runtime::core
