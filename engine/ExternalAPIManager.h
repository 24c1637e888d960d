#pragma once
// The list of external interfaces: every game event goes to each of them in list order;
// random numbers and translations are asked of each in turn, with local answers when none
// gives one. Also opens links and calls functions of a hosting page, and registers the
// actions that reach these from configuration texts.
#include "engine/core/ActionManager.h"
#include "engine/externalAPIs/ExternalAPIBase.h"
#include "runtime/core/Disposable.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ExternalAPIManager : public runtime::core::Disposable {
public:
    using EventArgument = externalAPIs::EventArgument;

    // Registers "openURL", "externalAPICall", "ExternalAPICall", "externalInterfaceCall" and
    // "ExternalInterfaceCall", which dispose() or the destructor unregisters; the latest
    // manager made is REFERENCE.
    explicit ExternalAPIManager(runtime::display::DisplayObject* gameRoot);
    ~ExternalAPIManager() override;
    ExternalAPIManager(const ExternalAPIManager&) = delete;
    ExternalAPIManager& operator=(const ExternalAPIManager&) = delete;

    static ExternalAPIManager* REFERENCE;

    void addAPI(std::shared_ptr<externalAPIs::ExternalAPIBase> api);
    const std::vector<std::shared_ptr<externalAPIs::ExternalAPIBase>>& APIList() const { return apis_; }

    // Sends the event (name, arg, further arguments) to every external interface.
    void doAction(const std::string& eventName, EventArgument arg = EventArgument("undefined"),
                  std::vector<EventArgument> further = {});
    // doAction of the published manager; nothing while there is none.
    static void raise(const std::string& eventName, EventArgument arg = EventArgument("undefined"),
                      std::vector<EventArgument> further = {});
    // The first non-empty translation offered, else the text itself.
    std::string translateText(const std::string& text);
    // The same into `out`, reusing its room: nothing is allocated when no interface answers
    // and `out` already has room for the text (the menus' labels ask on every frame).
    void translateText(const std::string& text, std::string& out);
    // The first answer that is not -1, else a runtime random number in [0, 1).
    double random();
    // Opens the link (placeholders replaced) in the browser and records the metric (source,
    // link as given); a refused link records (host, "Blocked Links") instead.
    void openURL(const std::string& link, const std::string& source = "undefined");
    // Calls the hosting page's function with up to three arguments; with more, nothing is called.
    void externalInterfaceCall(const std::string& functionName, const std::vector<std::string>& args);

    static constexpr size_t MAX_PAGE_CALL_ARGUMENTS = 3;

    // Tests: forget the published instance.
    static void reset() { REFERENCE = nullptr; }

private:
    void registerActions();

    std::vector<std::shared_ptr<externalAPIs::ExternalAPIBase>> apis_;
};

} // namespace engine
