/*
 * Keeps a module-wide table of callbacks by action name and runs action texts against it. A text
 * is cut at ";", then a piece has its placeholders replaced and is split at "," into a name and
 * arguments. Callbacks under that name run in registration order; a name missing from the table
 * goes to the default handler, if one was registered. Scoped registrations undo themselves through
 * the object they return.
 */
#include "engine/core/ActionManager.h"

#include "engine/core/Utility.h"
#include "runtime/core/Log.h"

#include <algorithm>
#include <map>

namespace engine::core {
namespace {

struct Registry {
    // The transparent comparison lets a string_view be looked up without building a string.
    std::map<std::string, std::vector<ActionCallbackPtr>, std::less<>> table;
    // Set by the first registration under DEFAULT_HANDLER; clear() keeps it.
    bool hasDefault = false;
};

Registry& registry() {
    static Registry r;
    return r;
}

std::string plural(int n) { return n == 1 ? " argument" : " arguments"; }

std::string describeAccepted(const ActionCallback& cb) {
    if (cb.maxArgs == ActionCallback::OPEN_ENDED) return "at least " + std::to_string(cb.minArgs) + plural(cb.minArgs);
    if (cb.minArgs == cb.maxArgs)
        return cb.minArgs == 0 ? "no arguments" : std::to_string(cb.minArgs) + plural(cb.minArgs);
    return std::to_string(cb.minArgs) + " to " + std::to_string(cb.maxArgs) + " arguments";
}

} // namespace

std::shared_ptr<ActionCallback> ActionCallback::make(int minArgs, int maxArgs, Function run) {
    return std::make_shared<ActionCallback>(ActionCallback{minArgs, maxArgs, std::move(run)});
}

bool ActionCallback::accepts(size_t argumentCount) const {
    // Made signed so that the comparison with the int limits is not done in unsigned arithmetic.
    const long n = long(argumentCount);
    return n >= minArgs && (maxArgs == OPEN_ENDED || n <= maxArgs);
}

void ActionManager::registerAction(std::string_view name, ActionCallbackPtr callback) {
    auto& r = registry();
    auto it = r.table.find(name);
    if (it == r.table.end()) it = r.table.emplace(std::string(name), std::vector<ActionCallbackPtr>{}).first;
    it->second.push_back(std::move(callback));
    if (name == DEFAULT_HANDLER) r.hasDefault = true;
}

runtime::core::Registration ActionManager::registerScoped(std::string_view name, ActionCallbackPtr callback) {
    registerAction(name, callback);
    // The name is copied because the string_view may not outlive this call, while the undo can run
    // much later.
    return runtime::core::Registration(
        [name = std::string(name), callback = std::move(callback)] { unregisterAction(name, callback); });
}

void ActionManager::unregisterAction(std::string_view name, const ActionCallbackPtr& callback) {
    auto& table = registry().table;
    auto it = table.find(name);
    if (it == table.end()) return;
    auto& list = it->second;
    // Matched by pointer, not by content, and one entry goes per call: a callback registered twice
    // stays once.
    auto found = std::find(list.begin(), list.end(), callback);
    // The name keeps its table entry even when the list becomes empty, so its actions then run
    // nothing and do not go to the default handler.
    if (found != list.end()) list.erase(found);
}

void ActionManager::doAction(std::string_view actionText) {
    // The ";" split is made on the raw text, so a ";" inside a placeholder's value never
    // separates actions.
    size_t start = 0;
    while (true) {
        const size_t semicolon = actionText.find(';', start);
        // For the last piece the count is far beyond the end and substr cuts it to the rest. "a;b"
        // gives "a" and "b"; "a;" gives "a" and an empty piece, which is run too.
        runPiece(actionText.substr(start, semicolon - start));
        if (semicolon == std::string_view::npos) return;
        start = semicolon + 1;
    }
}

void ActionManager::runPiece(std::string_view piece) {
    // Replaced before the comma split, so a placeholder whose value is "x,y" supplies two
    // arguments.
    const std::string replaced = Utility::replaceText(piece);
    std::vector<std::string> parts = Utility::split(replaced, ',');
    // Relies on split giving at least one part, even for an empty piece.
    const std::string name = std::move(parts.front());
    parts.erase(parts.begin());

    auto& r = registry();
    if (r.table.contains(name)) {
        runCallbacks(name, parts);
        return;
    }
    runtime::core::Log::write("Unhandled action: " + name);
    if (!r.hasDefault) return;
    runtime::core::Log::write("Passing to the default handler:");
    // The default handler gets the whole replaced text as one argument, commas included, so it
    // must accept a count of 1.
    runCallbacks(DEFAULT_HANDLER, {replaced});
}

void ActionManager::runCallbacks(std::string_view name, const std::vector<std::string>& args) {
    auto& table = registry().table;
    auto it = table.find(name);
    // Reached for the default handler after clear(), which empties the table but leaves hasDefault
    // set.
    if (it == table.end()) return;
    // Callbacks may register or unregister while the run goes on; the run keeps to the list
    // as it was when it began.
    const std::vector<ActionCallbackPtr> snapshot = it->second;
    // The copied shared pointers keep a callback alive while it unregisters itself.
    for (const auto& callback : snapshot) {
        // Checked callback by callback: on a mismatch the earlier ones have already run, while the
        // later ones and the remaining pieces of the text do not.
        if (!callback->accepts(args.size()))
            throw ActionError("Action \"" + std::string(name) + "\" takes " + describeAccepted(*callback) +
                              " but was given " + std::to_string(args.size()));
        if (callback->run) callback->run(args);
    }
}

void ActionManager::clear() { registry().table.clear(); }

void ActionManager::reset() {
    auto& r = registry();
    r.table.clear();
    r.hasDefault = false;
}

} // namespace engine::core
