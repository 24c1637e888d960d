#pragma once
// Loads a module into a fresh code domain: its bytes are copied into an anonymous file and
// opened from there, so every load is a new copy with its own statics, and what runs is
// exactly the bytes that were read (and, for downloads, checked).
#include "runtime/display/DisplayObject.h"
#include "runtime/module/Domain.h"
#include "runtime/module/LoaderInfo.h"
#include "runtime/module/ModuleTable.h"

#include <memory>
#include <string>
#include <vector>

namespace runtime::module {

class LoadedModule {
public:
    ~LoadedModule();
    DomainId domain() const { return domain_; }
    const RtModuleTable& table() const { return *table_; }
    const std::string& url() const { return info_->url(); }
    std::shared_ptr<LoaderInfo> loaderInfo() const { return info_; }

    const RtModuleClass* findClass(const std::string& qualifiedName) const;
    // A new instance of a display class of the module, made inside its domain; null when the
    // module has no such class.
    display::DisplayObjectPtr createInstance(const std::string& qualifiedName) const;
    // The root display object made when the module was loaded.
    const display::DisplayObjectPtr& root() const { return root_; }

    // Stops everything the module started and drops its objects; the code itself is released
    // after the current event, once nothing of it can still be running.
    void unload();
    bool unloaded() const { return unloaded_; }

private:
    friend class ModuleLoader;
    LoadedModule() = default;
    DomainId domain_ = HOST_DOMAIN;
    void* handle_ = nullptr;
    // The anonymous file the copy was opened from. It stays open while the copy is loaded:
    // the dynamic loader knows loaded objects by path, and a closed descriptor's number (and
    // so its /proc/self/fd path) would be handed to the next load, which would then get this
    // copy back instead of a new one.
    int fd_ = -1;
    const RtModuleTable* table_ = nullptr;
    std::shared_ptr<LoaderInfo> info_;
    display::DisplayObjectPtr root_;
    bool unloaded_ = false;
};

class ModuleLoader {
public:
    // Loads from a file; `error` says what failed. The module's address is its file:// URL.
    static std::shared_ptr<LoadedModule> loadFile(const std::string& path, std::string& error);
    static std::shared_ptr<LoadedModule> loadBytes(const std::vector<unsigned char>& bytes, const std::string& url,
                                                   std::string& error);
};

} // namespace runtime::module
