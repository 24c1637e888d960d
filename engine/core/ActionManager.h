#pragma once
// The module-wide action registry: callbacks registered under action names, and the runner of
// action texts such as "showMenu,credits;playSound,click".
#include "runtime/core/Registration.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine::core {

// One registered operation and the argument counts it accepts.
struct ActionCallback {
    using Function = std::function<void(const std::vector<std::string>& args)>;
    static constexpr int OPEN_ENDED = -1;

    int minArgs = 0;
    int maxArgs = 0; // OPEN_ENDED: any number from minArgs on
    Function run;

    static std::shared_ptr<ActionCallback> make(int minArgs, int maxArgs, Function run);
    bool accepts(size_t argumentCount) const;
};

// A callback's identity (for unregisterAction) is this pointer.
using ActionCallbackPtr = std::shared_ptr<ActionCallback>;

// Raised when an action is run with an argument count its callback does not accept.
class ActionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ActionManager {
public:
    // The name under which the handler of every unregistered name is registered.
    static constexpr std::string_view DEFAULT_HANDLER = "DEFAULT";

    // Appends the callback to the name's list (duplicates allowed).
    static void registerAction(std::string_view name, ActionCallbackPtr callback);
    // The same, unregistered again when the returned registration ends.
    [[nodiscard]] static runtime::core::Registration registerScoped(std::string_view name, ActionCallbackPtr callback);
    // Removes the first occurrence of the callback; the name keeps its (possibly empty) list.
    static void unregisterAction(std::string_view name, const ActionCallbackPtr& callback);
    // Runs an action text. Errors of callbacks and ActionError pass out to the caller.
    static void doAction(std::string_view actionText);
    // Empties the handler table; whether a default handler was ever registered is kept.
    static void clear();
    // For tests: empty table and no default handler.
    static void reset();

private:
    static void runPiece(std::string_view piece);
    static void runCallbacks(std::string_view name, const std::vector<std::string>& args);
};

} // namespace engine::core
