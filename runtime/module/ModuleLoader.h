#pragma once
// Loads a module into a fresh code domain: its bytes are copied into an anonymous file and
// opened from there, so every load is a new copy with its own statics, and what runs is
// exactly the bytes that were read (and, for downloads, checked). Of a file only the part the
// dynamic loader maps is copied; a download is kept whole, as it was signed.
#include "runtime/core/Domain.h"
#include "runtime/core/Result.h"
#include "runtime/display/DisplayObject.h"
#include "runtime/display/LoaderInfo.h"
#include "runtime/module/ModuleTable.h"
#include "runtime/module/ModuleVerifier.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace runtime::module {

class LoadedModule {
public:
    ~LoadedModule();
    core::DomainId domain() const { return domain_; }
    // The module's table; only while it is loaded.
    const RtModuleTable& table() const { return *table_; }
    const std::string& url() const { return url_; }
    std::shared_ptr<display::LoaderInfo> loaderInfo() const { return info_; }

    const RtModuleClass* findClass(const std::string& qualifiedName) const;
    // The class-level entry points of a class, or null when there is no such class or it has
    // none.
    const void* statics(const std::string& qualifiedName) const;
    // A new instance of a display class of the module, made inside its domain; null when the
    // module has no such class. A failure inside the module is thrown as std::runtime_error.
    display::DisplayObjectPtr createInstance(const std::string& qualifiedName) const;
    // The root display object made when the module was loaded; null when its start failed.
    const display::DisplayObjectPtr& root() const { return root_; }

    // Stops everything the module started and drops its objects; the code itself is released
    // once the current event and its deferred frees are over.
    void unload();
    bool unloaded() const { return unloaded_; }

private:
    friend class ModuleLoader;
    LoadedModule() = default;
    core::DomainId domain_ = core::HOST_DOMAIN;
    void* handle_ = nullptr;
    // The anonymous file the copy was opened from. It stays open while the copy is loaded:
    // the dynamic loader knows loaded objects by path, and a closed descriptor's number (and
    // so its /proc/self/fd path) would be handed to the next load, which would then get this
    // copy back instead of a new one.
    int fd_ = -1;
    const RtModuleTable* table_ = nullptr;
    std::string url_;
    std::shared_ptr<display::LoaderInfo> info_;
    display::DisplayObjectPtr root_;
    bool unloaded_ = false;
};

class ModuleLoader {
public:
    struct Options {
        // Uncaught errors of the module's code, its start included (set before any of it runs).
        core::Domain::ErrorHandler onError;
        // A configuration document the module uses instead of its own, handed to it before its
        // root class is made; a module that takes none, or refuses this one, is not loaded.
        std::optional<std::string> configuration;
    };

    // The module loaded from a file, or the failure saying what failed. The module's address is
    // its file:// URL.
    using Loaded = core::Result<std::shared_ptr<LoadedModule>>;
    static Loaded loadFile(const std::string& path, const Options& options = {});
    // Loads a downloaded module, `url` being where it came from, only when `signature` holds
    // for it under `verifier`'s key. The bytes are written whole into an anonymous file sealed
    // against writing, growing and shrinking, and the signature is checked over that sealed
    // file's content: the very bytes the dynamic loader then maps. When the check fails the
    // file is never opened, so none of the module's code runs.
    static Loaded loadSigned(std::string_view bytes, std::string_view signature, const ModuleVerifier& verifier,
                             const std::string& url, const Options& options = {});

    // Releases the code of modules unloaded before the current event (the loop calls this
    // after each turn and when it is reset; nothing is ever left unreleased).
    static void releasePending();
    static size_t pendingReleases();

    // A module file larger than this is refused.
    static constexpr size_t MAX_MODULE_BYTES = size_t(1) << 30;

private:
    // Opens the copy in `fd` (taken over) as a module of its own domain and starts it.
    static Loaded openCopy(int fd, const std::string& url, size_t size, const Options& options);
};

} // namespace runtime::module
