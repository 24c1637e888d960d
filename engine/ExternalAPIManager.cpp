/*
 * Joins the game to the external interfaces added through addAPI: play events go to all of them,
 * while translations and random numbers come from the first that answers, with a built-in
 * fallback. It also registers the script actions that raise such events, open links and call
 * functions of the hosting page. The manager built last is the one reached through REFERENCE.
 */
#include "engine/ExternalAPIManager.h"

#include "engine/GameState.h"
#include "engine/StatsManager.h"
#include "engine/core/Utility.h"
#include "runtime/core/Log.h"
#include "runtime/core/Random.h"
#include "runtime/net/HostingPage.h"
#include "runtime/net/UrlOpener.h"

namespace engine {

using core::ActionCallback;
using core::ActionManager;
using Args = std::vector<std::string>;

ExternalAPIManager* ExternalAPIManager::REFERENCE = nullptr;

ExternalAPIManager::ExternalAPIManager(runtime::display::DisplayObject* gameRoot) {
    (void)gameRoot;
    REFERENCE = this;
    runtime::core::Log::write("external api created");
    registerActions();
}

// Disposal comes first, while the members that the registered actions use still exist. REFERENCE
// is cleared only if it is still this object, so a newer manager stays reachable.
ExternalAPIManager::~ExternalAPIManager() {
    dispose();
    if (REFERENCE == this) REFERENCE = nullptr;
}

// The callbacks capture this, so their registrations must not outlive the manager. They read a[0]
// untested, relying on the minimum of 1 passed to make.
void ExternalAPIManager::registerActions() {
    auto add = [&](const char* name, int maxArgs, ActionCallback::Function run) {
        addRegistration(ActionManager::registerScoped(name, ActionCallback::make(1, maxArgs, std::move(run))));
    };
    add("openURL", 2, [this](const Args& a) { openURL(a[0], a.size() > 1 ? a[1] : "undefined"); });
    auto event = [this](const Args& a) {
        // Arguments win, 3, 4, 5 become event "win" with arg 3 and further 4 and 5. The min keeps
        // the start within the list when only the event name is given.
        std::vector<EventArgument> further(a.begin() + std::min<size_t>(2, a.size()), a.end());
        doAction(a[0], a.size() > 1 ? EventArgument(a[1]) : EventArgument("undefined"), std::move(further));
    };
    add("externalAPICall", ActionCallback::OPEN_ENDED, event);
    add("ExternalAPICall", ActionCallback::OPEN_ENDED, event);
    auto pageCall = [this](const Args& a) { externalInterfaceCall(a[0], Args(a.begin() + 1, a.end())); };
    add("externalInterfaceCall", ActionCallback::OPEN_ENDED, pageCall);
    add("ExternalInterfaceCall", ActionCallback::OPEN_ENDED, pageCall);
}

// The order of adding is the order of asking, so an earlier interface takes precedence for
// translations and random numbers.
void ExternalAPIManager::addAPI(std::shared_ptr<externalAPIs::ExternalAPIBase> api) { apis_.push_back(std::move(api)); }

// Interfaces get one flat list in which arg is at position 0 and the further arguments follow.
void ExternalAPIManager::doAction(const std::string& eventName, EventArgument arg, std::vector<EventArgument> further) {
    std::vector<EventArgument> args;
    args.reserve(1 + further.size());
    args.push_back(std::move(arg));
    for (auto& a : further) args.push_back(std::move(a));
    // The trace shows every play event, so a run without any interface can be followed.
    runtime::core::Log::write("external event: " + eventName);
    // An interface may add another while the event goes round; that one waits for the next event.
    const auto list = apis_;
    for (const auto& api : list) api->doAction(eventName, args);
}

// Does nothing without a manager, so callers need not test REFERENCE.
void ExternalAPIManager::raise(const std::string& eventName, EventArgument arg, std::vector<EventArgument> further) {
    if (REFERENCE) REFERENCE->doAction(eventName, std::move(arg), std::move(further));
}

std::string ExternalAPIManager::translateText(const std::string& text) {
    std::string out;
    translateText(text, out);
    return out;
}

// An empty answer means no translation. If no interface has one, the text itself is returned, so
// out is set in either case.
void ExternalAPIManager::translateText(const std::string& text, std::string& out) {
    // By position rather than over a copy of the list, which would allocate on every call; an
    // interface added meanwhile is asked too.
    for (size_t i = 0; i < apis_.size(); ++i) {
        // Copying the pointer keeps the interface alive during the call, even if the list grows
        // and moves its entries.
        const auto api = apis_[i];
        if (std::string answer = api->translateText(text); !answer.empty()) {
            out = std::move(answer);
            return;
        }
    }
    out.assign(text);
}

// An answer of exactly -1 means that the interface supplies no number. Other answers are passed on
// unchecked, so an interface must keep to the range from 0 up to but excluding 1 that the callers
// expect.
double ExternalAPIManager::random() {
    const auto list = apis_;
    for (const auto& api : list)
        if (double answer = api->random(); answer != -1) return answer;
    return runtime::core::Random::next();
}

// Placeholders are replaced only in the address that is opened and logged; the metric for an
// opened link records the link as it was given. Statistics are optional, hence the null tests.
void ExternalAPIManager::openURL(const std::string& link, const std::string& source) {
    const std::string address = core::Utility::replaceText(link);
    runtime::net::OpenResult result = runtime::net::UrlOpener::current().open(address);
    StatsManager* stats = StatsManager::REFERENCE;
    if (result.opened) {
        if (stats) stats->customMetric(source, link);
        return;
    }
    runtime::core::Log::write("openURL: " + address + " not opened: " + result.refusal);
    if (stats) stats->customMetric(GameState::getText("host"), "Blocked Links");
}

void ExternalAPIManager::externalInterfaceCall(const std::string& functionName, const std::vector<std::string>& args) {
    // A call over the limit is dropped whole rather than shortened; exactly the maximum still goes
    // through.
    if (args.size() > MAX_PAGE_CALL_ARGUMENTS) {
        runtime::core::Log::write("externalInterfaceCall: " + functionName + " not called: more than " +
                                  std::to_string(MAX_PAGE_CALL_ARGUMENTS) + " arguments");
        return;
    }
    runtime::net::HostingPage::call(functionName, args);
}

} // namespace engine
