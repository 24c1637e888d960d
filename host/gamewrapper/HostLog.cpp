#include "host/gamewrapper/HostLog.h"

#include "runtime/core/Log.h"

namespace host::gamewrapper {

std::string HostLog::line(const std::string& message, int level) {
    std::string out = level == 0 ? "host: " : "host error: ";
    for (char c : message) {
        if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else out += c;
    }
    return out;
}

void HostLog::toTrace(const std::string& message, int level) { runtime::core::Log::write(line(message, level)); }

void HostLog::nowhere(const std::string&, int) {}

} // namespace host::gamewrapper
