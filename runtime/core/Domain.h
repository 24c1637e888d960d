#pragma once
// Code domains: everything a loaded module creates (display objects, listeners, timers, tweens,
// sounds, requests) is tagged with the domain that was current when it was made, so that
// unloading the module can stop all of it at once. Domain 0 is the host and the runtime itself.
#include <cstdint>
#include <functional>
#include <string>

namespace runtime::core {

using DomainId = uint32_t;
constexpr DomainId HOST_DOMAIN = 0;

class Domain {
public:
    // An uncaught error: its text and the kind of event it ended ("timer", "action", ...).
    using ErrorHandler = std::function<void(const std::string& message, const std::string& where)>;
    using UnloadHook = std::function<void(DomainId)>;

    static DomainId create(const std::string& name);
    static std::string name(DomainId id);
    // A live domain's new name (a module is known by its address until its table names it).
    static void rename(DomainId id, const std::string& name);
    static bool isAlive(DomainId id);
    static DomainId current();

    // Makes `id` current while it lives; runs callbacks in the domain that registered them.
    class Scope {
    public:
        explicit Scope(DomainId id);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        DomainId previous_;
        int unwinding_; // exceptions already in flight when the scope began
    };
    // The domain an uncaught error was raised in: the innermost scope it escaped from, else
    // the current domain. Forgets the record.
    static DomainId takeErrorDomain();

    // Uncaught errors raised while `id` is current reach this handler (the module's loader).
    // The handler runs in the host's domain: whatever it makes belongs to the host.
    static void setErrorHandler(DomainId id, ErrorHandler handler);
    static void reportError(DomainId id, const std::string& message, const std::string& where = "");

    // Each runtime subsystem that keeps domain-tagged things registers one hook at start.
    static int addUnloadHook(UnloadHook hook);
    // Stops everything `id` started; the domain is dead afterwards.
    static void unload(DomainId id);

    static void reset();
};

} // namespace runtime::core
