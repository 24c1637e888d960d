#include "host/gamewrapper/HostLog.h"

#include <cstdio>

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

void HostLog::toStandardError(const std::string& message, int level) {
    std::string l = line(message, level) + "\n";
    std::fwrite(l.data(), 1, l.size(), stderr);
    std::fflush(stderr);
}

void HostLog::nowhere(const std::string&, int) {}

} // namespace host::gamewrapper
