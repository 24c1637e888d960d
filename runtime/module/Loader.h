#pragma once
// A display container that loads a module and shows it: the module's root becomes its child.
// Loading is asynchronous, as on every platform the game knows: load() returns at once, the
// module is read, opened and started on a later turn (its root arrives on the stage then), and
// "complete" follows once the module has run its first frame, so a host never meets the module
// during its start. A module that cannot be loaded gives "ioError" (an ErrorEvent with the
// reason) instead. Uncaught errors of the module's code, its start included, reach the
// loader's error handler. A module from the web is loaded signed only (loadSigned).
#include "runtime/clock/FrameHook.h"
#include "runtime/clock/Loop.h"
#include "runtime/display/Sprite.h"
#include "runtime/module/ModuleLoader.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace runtime::module {

class Loader : public display::Sprite {
public:
    Loader() = default;
    ~Loader() override;

    // Starts loading the module file at `address` (a path or a file:// address). A load
    // already under way or finished is unloaded first.
    void load(const std::string& address);
    // Starts loading a module from the https address `url`: the answer's body is the module
    // and its signature comes in the same answer (ModuleFetch). The module opens only when the
    // signature holds under `publicKey` (ModuleVerifier); anything else (no key, no https, a
    // download that fails or takes too long, a missing or wrong signature, a class table that
    // does not fit) is an "ioError", and none of the module's code runs. A load already under
    // way or finished is unloaded first.
    void loadSigned(const std::string& url, const std::string& publicKey);
    // The loaded module from its start on; null before, after a failure and after unloading.
    const std::shared_ptr<LoadedModule>& module() const { return module_; }
    // The module's root display object, or null.
    display::DisplayObjectPtr content() const { return module_ ? module_->root() : nullptr; }
    bool loading() const { return task_ != 0 || fetch_ != 0 || completion_.active() || completeTask_ != 0; }

    // Receives the uncaught errors of the module's code from its start on; set it before the
    // load starts or during the same event.
    void setUncaughtErrorHandler(core::Domain::ErrorHandler handler) { onError_ = std::move(handler); }
    // The configuration document the next loads hand to their module in place of its own
    // (ModuleLoader::Options::configuration); none by default.
    void setConfiguration(std::optional<std::string> text) { configuration_ = std::move(text); }

    // Stops a load under way, unloads the module and stops everything it started.
    void unloadAndStop();

private:
    using Opener = std::function<ModuleLoader::Loaded(const ModuleLoader::Options&)>;
    // Opens the module through `open` and starts it, or reports why it could not be opened.
    void start(const Opener& open);
    void cancelPending();

    std::shared_ptr<LoadedModule> module_;
    core::Domain::ErrorHandler onError_;
    std::optional<std::string> configuration_;
    clock::TaskId task_ = 0, completeTask_ = 0;
    uint64_t fetch_ = 0;
    clock::FrameHook completion_;
};

} // namespace runtime::module
