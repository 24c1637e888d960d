/*
 * Opens a module from a file or a signed download, adds its root as a child and reports the
 * outcome as an event. load and loadSigned first drop what was loaded or pending, then give start
 * an opener from a loop task or the fetch's callback. start dispatches IO_ERROR on failure;
 * otherwise it sets completion_ going, which leads to COMPLETE. cancelPending covers each of these
 * waiting steps.
 */
#include "runtime/module/Loader.h"

#include "runtime/core/Guard.h"
#include "runtime/core/Log.h"
#include "runtime/events/Event.h"
#include "runtime/module/ModuleFetch.h"
#include "runtime/module/ModuleVerifier.h"

namespace runtime::module {

Loader::~Loader() {
    // The waiting callbacks hold `this`, so they are cancelled before the members go.
    cancelPending();
    if (module_) module_->unload();
}

void Loader::cancelPending() {
    if (fetch_) ModuleFetch::cancel(fetch_);
    fetch_ = 0;
    // The tasks belong to the loop; once it is gone there is nothing to cancel in it.
    if (!clock::Loop::exists()) return;
    auto& loop = clock::Loop::instance();
    if (task_) loop.cancel(task_);
    if (completeTask_) loop.cancel(completeTask_);
    task_ = completeTask_ = 0;
    completion_.stop();
}

void Loader::unloadAndStop() {
    cancelPending();
    if (!module_) return;
    // module_ is emptied before unload runs, so a call that comes back here meanwhile finds no
    // module and does not unload it twice.
    auto m = std::move(module_);
    module_.reset();
    m->unload();
}

void Loader::load(const std::string& address) {
    unloadAndStop();
    std::string path = address.rfind("file://", 0) == 0 ? address.substr(7) : address;
    std::weak_ptr<events::EventDispatcher> self = weak_from_this();
    // The loader's own work belongs to the host, whichever code asked for the load.
    core::Domain::Scope host(core::HOST_DOMAIN);
    auto& loop = clock::Loop::instance();
    // Opening waits for a task, so listeners added right after load() still hear an error. The
    // task tests `self` before it touches any member.
    task_ = loop.schedule(loop.now(), [this, self, path] {
        if (self.expired()) return;
        task_ = 0;
        start([&path](const ModuleLoader::Options& options) { return ModuleLoader::loadFile(path, options); });
    });
}

void Loader::loadSigned(const std::string& url, const std::string& publicKey) {
    unloadAndStop();
    std::weak_ptr<events::EventDispatcher> self = weak_from_this();
    core::Domain::Scope host(core::HOST_DOMAIN);
    auto verifier = std::make_shared<ModuleVerifier>(publicKey);
    if (!verifier->keyProblem().empty()) {
        // Without a key nothing is fetched: it could not run anyway.
        auto& loop = clock::Loop::instance();
        task_ = loop.schedule(loop.now(), [this, self, url, verifier] {
            if (self.expired()) return;
            task_ = 0;
            start([&](const ModuleLoader::Options&) -> ModuleLoader::Loaded {
                return core::Failure{"module " + url + " is not loaded: " + verifier->keyProblem()};
            });
        });
        return;
    }
    fetch_ = ModuleFetch::start(url, [this, self, url, verifier](ModuleFetch::Result& fetched) {
        if (self.expired()) return;
        fetch_ = 0;
        // The opener can capture by reference because start calls it before returning and does not
        // keep it.
        start([&](const ModuleLoader::Options& options) -> ModuleLoader::Loaded {
            if (!fetched.error.empty()) return core::Failure{fetched.error};
            return ModuleLoader::loadSigned(fetched.bytes, fetched.signature, *verifier, url, options);
        });
    });
}

void Loader::start(const Opener& open) {
    std::weak_ptr<events::EventDispatcher> self = weak_from_this();
    ModuleLoader::Options options;
    // The module may report errors long after start has returned, so this checks that the loader
    // still exists.
    options.onError = [this, self](const std::string& message, const std::string& where) {
        if (!self.expired() && onError_) onError_(message, where);
    };
    options.configuration = configuration_;
    ModuleLoader::Loaded opened = open(options);
    if (!opened) {
        events::ErrorEvent e(events::Event::IO_ERROR, opened.error());
        dispatchEvent(e);
        return;
    }
    module_ = std::move(*opened);
    if (auto root = module_->root()) {
        // The root's arrival runs the module's start steps: an event of the module's own.
        core::Domain::Scope scope(module_->domain());
        core::guarded("module start", [&] { addChild(root); });
        clock::Loop::endOfEvent();
    }
    if (!module_) return; // unloaded by the start itself
    // "complete" once the module has run its first frame.
    completion_.start(1000, [this, self] {
        if (self.expired()) return;
        // Stopped on its first call, so that one load leads to one COMPLETE.
        completion_.stop();
        auto& loop = clock::Loop::instance();
        // COMPLETE goes out from its own task with completeTask_ already cleared, so a listener
        // may start another load from it.
        completeTask_ = loop.schedule(loop.now(), [this, self] {
            if (self.expired()) return;
            completeTask_ = 0;
            events::Event e(events::Event::COMPLETE);
            dispatchEvent(e);
        });
    });
}

} // namespace runtime::module
