#pragma once
// Calls of functions of a hosting web page. On the desktop no page hosts the game: a call is
// written to the log and answers nothing, and never fails.
#include <string>
#include <vector>

namespace runtime::net {

class HostingPage {
public:
    static void call(const std::string& functionName, const std::vector<std::string>& args);
};

} // namespace runtime::net
