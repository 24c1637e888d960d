/*
 * Logs an uncaught error, then hands it to the domain it escaped from, so one without a handler
 * still leaves a line.
 */
#include "runtime/core/Guard.h"

#include "runtime/core/Domain.h"
#include "runtime/core/Log.h"

#include <string>

namespace runtime::core {

void reportUncaught(std::string_view where, std::string_view message) {
    std::string line = "Uncaught error in " + std::string(where) + ": " + std::string(message);
    Log::write(line);
    Domain::reportError(Domain::takeErrorDomain(), std::string(message), std::string(where));
}

} // namespace runtime::core
