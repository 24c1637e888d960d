/*
 * Keeps the table of live domains and the one that is current, in a single static state without
 * locking. create hands out ids, a Scope makes one current for its own lifetime, and unload runs
 * the registered hooks before forgetting the id.
 */
#include "runtime/module/Domain.h"

#include <map>

namespace runtime::module {
namespace {
struct DomainInfo {
    std::string name;
    Domain::ErrorHandler onError;
};
struct DomainState {
    std::map<DomainId, DomainInfo> live;
    // Counts up without reusing ids, so until reset an unloaded id cannot come to mean a newer
    // domain.
    DomainId next = 1;
    DomainId current = HOST_DOMAIN;
    std::map<int, Domain::UnloadHook> hooks;
    int nextHook = 1;
};
DomainState& st() {
    static DomainState s;
    return s;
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

bool Domain::isAlive(DomainId id) { return id == HOST_DOMAIN || st().live.count(id) > 0; }
DomainId Domain::current() { return st().current; }

Domain::Scope::Scope(DomainId id) : previous_(st().current) { st().current = id; }
Domain::Scope::~Scope() { st().current = previous_; }

void Domain::setErrorHandler(DomainId id, ErrorHandler handler) {
    auto it = st().live.find(id);
    if (it != st().live.end()) it->second.onError = std::move(handler);
}

void Domain::reportError(DomainId id, const std::string& message) {
    auto it = st().live.find(id);
    if (it != st().live.end() && it->second.onError) {
        // A copy, so the handler survives a call that replaces it or unloads its own domain.
        auto handler = it->second.onError;
        handler(message);
    }
}

int Domain::addUnloadHook(UnloadHook hook) {
    st().hooks[st().nextHook] = std::move(hook);
    return st().nextHook++;
}

void Domain::unload(DomainId id) {
    if (id == HOST_DOMAIN || !st().live.count(id)) return;
    // Hooks run from a copy, so one may register another meanwhile. The domain is still alive
    // during them and its name can be read.
    auto hooks = st().hooks;
    for (auto& [k, hook] : hooks) hook(id);
    st().live.erase(id);
}

void Domain::reset() {
    auto hooks = std::move(st().hooks);
    st() = DomainState{};
    st().hooks = std::move(hooks); // subsystems register their hooks once per process
}

} // namespace runtime::module
