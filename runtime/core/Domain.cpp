#include "runtime/core/Domain.h"

#include "runtime/core/Log.h"

#include <exception>
#include <map>

namespace runtime::core {
namespace {
struct DomainInfo {
    std::string name;
    Domain::ErrorHandler onError;
};
struct DomainState {
    std::map<DomainId, DomainInfo> live;
    DomainId next = 1;
    DomainId current = HOST_DOMAIN;
    std::map<int, Domain::UnloadHook> hooks;
    int nextHook = 1;
    // The innermost scope an escaping error left, until the error is reported.
    bool hasErrorDomain = false;
    DomainId errorDomain = HOST_DOMAIN;
};
DomainState& st() {
    // Never destroyed: objects that die during static destruction still ask for their domain.
    static auto* s = new DomainState();
    return *s;
}
} // namespace

DomainId Domain::create(const std::string& name) {
    auto id = st().next++;
    st().live[id] = DomainInfo{name, {}};
    return id;
}

std::string Domain::name(DomainId id) {
    if (id == HOST_DOMAIN) return "host";
    auto it = st().live.find(id);
    return it == st().live.end() ? "unloaded" : it->second.name;
}

void Domain::rename(DomainId id, const std::string& name) {
    auto it = st().live.find(id);
    if (it != st().live.end()) it->second.name = name;
}

bool Domain::isAlive(DomainId id) { return id == HOST_DOMAIN || st().live.count(id) > 0; }
DomainId Domain::current() { return st().current; }

Domain::Scope::Scope(DomainId id) : previous_(st().current), unwinding_(std::uncaught_exceptions()) {
    st().current = id;
    st().hasErrorDomain = false; // an error caught meanwhile is no longer on its way out
}

Domain::Scope::~Scope() {
    // An error on its way out of the domain's code: the first scope it leaves is where it
    // was raised, which is the domain whose handler hears of it.
    if (std::uncaught_exceptions() > unwinding_ && !st().hasErrorDomain) {
        st().hasErrorDomain = true;
        st().errorDomain = st().current;
    }
    st().current = previous_;
}

DomainId Domain::takeErrorDomain() {
    DomainId d = st().hasErrorDomain ? st().errorDomain : st().current;
    st().hasErrorDomain = false;
    return d;
}

void Domain::setErrorHandler(DomainId id, ErrorHandler handler) {
    auto it = st().live.find(id);
    if (it != st().live.end()) it->second.onError = std::move(handler);
}

void Domain::reportError(DomainId id, const std::string& message, const std::string& where) {
    auto it = st().live.find(id);
    if (it == st().live.end() || !it->second.onError) return;
    auto handler = it->second.onError;
    Scope host(HOST_DOMAIN);
    // The handler is the end of an error's road: its own failure is only logged.
    try {
        handler(message, where);
    } catch (const std::exception& e) {
        core::Log::write("the error handler of domain " + name(id) + " failed: " + e.what());
    } catch (...) {
        core::Log::write("the error handler of domain " + name(id) + " failed");
    }
}

int Domain::addUnloadHook(UnloadHook hook) {
    st().hooks[st().nextHook] = std::move(hook);
    return st().nextHook++;
}

void Domain::unload(DomainId id) {
    if (id == HOST_DOMAIN || !st().live.count(id)) return;
    auto hooks = st().hooks;
    for (auto& [k, hook] : hooks) hook(id);
    st().live.erase(id);
}

void Domain::reset() {
    // Subsystems register their hooks once per process, so the hooks and the numbering of
    // the next one outlive the reset: a hook added later must not take a kept hook's number.
    auto hooks = std::move(st().hooks);
    const int nextHook = st().nextHook;
    st() = DomainState{};
    st().hooks = std::move(hooks);
    st().nextHook = nextHook;
}

} // namespace runtime::core
