#pragma once
// The host's log: one message with a level (0 information, any other an error). The testing
// build shows it in its console and writes it to the module's trace too, one line a message
// tagged as the host's; store builds write nothing.
#include <functional>
#include <string>

namespace host::gamewrapper {

using LogFunction = std::function<void(const std::string& message, int level)>;

class HostLog {
public:
    // Writes each message as one line of the module's trace; line breaks inside it are shown as \n.
    static void toTrace(const std::string& message, int level);
    // Writes nothing.
    static void nowhere(const std::string& message, int level);
    // The one line a message becomes.
    static std::string line(const std::string& message, int level);
    // The two lines, at level 2, of an error that a loaded module raised and did not catch:
    // `tag` says which module, `where` the kind of event the error ended.
    static void uncaughtModuleError(const LogFunction& log, const std::string& tag, const std::string& message,
                                    const std::string& where);
};

} // namespace host::gamewrapper
