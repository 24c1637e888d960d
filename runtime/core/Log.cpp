#include "runtime/core/Log.h"

#include "runtime/core/CallbackList.h"

#include <cstdio>
#include <deque>

namespace runtime::core {
namespace {
struct LogState {
    std::deque<std::string> lines;
    // A sink may remove itself or another one while a line goes round.
    CallbackList<const std::string&> sinks;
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
    if (s.lines.size() > kMaxLines) s.lines.pop_front();
    if (s.echo) std::fprintf(stderr, "%.*s\n", int(line.size()), line.data());
    s.sinks.call(s.lines.back());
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
    return int(s.sinks.add(std::move(sink)));
}

void Log::removeSink(int id) { state().sinks.remove(CallbackList<const std::string&>::Id(id)); }
void Log::setEcho(bool echo) { state().echo = echo; }

// nextSink keeps counting, so an id handed out before the reset cannot remove a sink added later.
void Log::reset() {
    auto& s = state();
    s.lines.clear();
    s.sinks.clear();
    s.echo = false;
}

} // namespace runtime::core
