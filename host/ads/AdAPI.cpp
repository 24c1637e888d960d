/*
 * Passes messages between the host and the house advertisement. Incoming calls go through a table
 * of C functions that convert the arguments and hand them to one dispatcher; outgoing ones go
 * through the callback the host assigned earlier. That callback, its context and the current view
 * are shared static state, without a lock.
 */
#include "host/ads/AdAPI.h"

#include "host/ads/HouseAdView.h"
#include "runtime/core/Log.h"
#include "runtime/module/BoundaryCall.h"

namespace host::ads {

using runtime::core::Log;
using runtime::module::BoundaryCall;
using runtime::module::ModuleValue;

namespace {

AdApiCallback hostCallback = nullptr;
void* hostContext = nullptr;
// Held weakly, so this class does not keep the view alive; a "next" that comes after the view is
// gone does nothing.
std::weak_ptr<HouseAdView> currentView;

std::string firstText(const AdAPI::Arguments& args) {
    return !args.empty() && args[0].isText() ? args[0].text() : std::string();
}

int32_t wrapperAssignCallback(AdApiCallback callback, void* context, RtError* error) {
    return BoundaryCall::capture(error, [&] {
        hostCallback = callback;
        hostContext = context;
    });
}

} // namespace

// The host calls in through these; what the module throws goes back as the call's error.
const AdApiEntryPoints& AdAPI::entryPoints() {
    static const AdApiEntryPoints points = {
        sizeof(AdApiEntryPoints), ADAPI_ENTRY_POINTS_VERSION, &wrapperAssignCallback,
        [](const char* message, const RtValue* args, uint32_t count, RtError* error) {
            return BoundaryCall::capture(error,
                                         [&] { receive(message ? message : "", ModuleValue::fromC(args, count)); });
        }};
    return points;
}

void AdAPI::setView(std::weak_ptr<HouseAdView> view) { currentView = std::move(view); }

void AdAPI::receive(const std::string& message, const Arguments& args) {
    if (message == ADAPI_MSG_SET_GAME_ID) {
        Log::write("house ad: shown for the game " + firstText(args));
    } else if (message == ADAPI_MSG_LOG) {
        Log::write("house ad: " + firstText(args));
    } else if (message == ADAPI_MSG_NEXT) {
        if (auto view = currentView.lock()) view->showNext();
    } else {
        Log::write("house ad: the message \"" + message + "\" means nothing here");
    }
}

void AdAPI::openLink(const std::string& address) { sendToHost(ADAPI_MSG_OPEN_LINK, {ModuleValue(address)}); }

void AdAPI::sendToHost(const std::string& message, const Arguments& args) {
    // Until the callback is assigned, a message is logged and dropped; it is not queued for later.
    if (!hostCallback) {
        Log::write("house ad: \"" + message + "\" not sent: the host has not handed over its callback");
        return;
    }
    // The list has to outlive the call, since the host receives a pointer into it.
    ModuleValue::List list(args);
    RtError error{};
    BoundaryCall::raise(hostCallback(hostContext, message.c_str(), list.data(), list.size(), &error), error);
}

} // namespace host::ads
