/*
 * Formats host messages and hands them to the runtime's log or to a given log function.
 */
#include "host/gamewrapper/HostLog.h"

#include "runtime/core/Log.h"

namespace host::gamewrapper {

// Keeping a message on one line stops its text from starting a line that looks like a separate
// entry: a, line break, b at level 2 becomes "host error: a\nb". Backslashes are not escaped, so a
// literal \n in a message reads the same.
std::string HostLog::line(const std::string& message, int level) {
    std::string out = level == 0 ? "host: " : "host error: ";
    for (char c : message) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

void HostLog::toTrace(const std::string& message, int level) { runtime::core::Log::write(line(message, level)); }

void HostLog::nowhere(const std::string&, int) {}

void HostLog::uncaughtModuleError(const LogFunction& log, const std::string& tag, const std::string& message,
                                  const std::string& where) {
    // The runtime's errors carry no number and no stack: the event they ended says where.
    log(tag + " id=0,error=" + message + "/raw=[UncaughtErrorEvent type=\"uncaughtError\" where=\"" + where + "\"]", 2);
    log("--->stack:(none; the error ended the module's " + where + " event)", 2);
}

} // namespace host::gamewrapper
