/*
 * Writes a page call to the log the way it would look in script: f with the arguments a and b
 * gives f("a", "b").
 */
#include "runtime/net/HostingPage.h"

#include "runtime/core/Log.h"

namespace runtime::net {

void HostingPage::call(const std::string& functionName, const std::vector<std::string>& args) {
    std::string line = "hosting page call " + functionName + "(";
    for (size_t i = 0; i < args.size(); ++i) line += (i ? ", \"" : "\"") + args[i] + "\"";
    core::Log::write(line + ") not made: no web page hosts the game");
}

} // namespace runtime::net
