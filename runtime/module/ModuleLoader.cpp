/*
 * Brings a compiled module into the process, creates its root object and takes it all down again.
 * loadFile() reads the file and hands over to loadBytes(), which copies the bytes to an anonymous
 * in-memory file, opens that as a shared library, checks its class table and gives the module its
 * own domain and load record. The LoadedModule then owns the library handle and the descriptor.
 * unload() releases things in a fixed order, with the library last, because objects made by the
 * module depend on its code.
 */
#include "runtime/module/ModuleLoader.h"

#include "runtime/clock/Loop.h"
#include "runtime/core/Deferred.h"
#include "runtime/core/Guard.h"
#include "runtime/core/Log.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/Stage.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fstream>
#include <iterator>
#include <sys/mman.h>
#include <unistd.h>

namespace runtime::module {

LoadedModule::~LoadedModule() {
    if (!unloaded_) unload();
}

// Searches for the exact qualified name. The result points into the library's own table, so it is
// valid only while the library is open; after unload() nothing is found.
const RtModuleClass* LoadedModule::findClass(const std::string& name) const {
    if (!table_) return nullptr;
    for (uint32_t i = 0; i < table_->classCount; i++)
        if (name == table_->classes[i].qualifiedName) return &table_->classes[i];
    return nullptr;
}

display::DisplayObjectPtr LoadedModule::createInstance(const std::string& name) const {
    const RtModuleClass* c = findClass(name);
    if (!c || !c->create) return nullptr;
    Domain::Scope scope(domain_);
    // create() returns a heap-allocated owning pointer as void*. The object is moved out before
    // the holder is deleted, so it survives.
    auto* holder = static_cast<display::DisplayObjectPtr*>(c->create(c->qualifiedName));
    if (!holder) return nullptr;
    display::DisplayObjectPtr p = std::move(*holder);
    delete holder;
    return p;
}

void LoadedModule::unload() {
    if (unloaded_) return;
    // Set first, so a second call made while this one is still running returns at once.
    unloaded_ = true;
    if (root_ && root_->parent()) root_->parent()->removeChild(root_.get());
    root_.reset();
    Domain::unload(domain_);
    LoaderInfo::remove(domain_);
    info_.reset();
    // Copied to locals because the posted task may run after this object is gone; it captures the
    // two values and not this.
    void* handle = handle_;
    int fd = fd_;
    handle_ = nullptr;
    fd_ = -1;
    table_ = nullptr;
    if (!handle) {
        if (fd >= 0) close(fd);
        return;
    }
    // The module's code may be on the stack right now (it asked for its own unload): release
    // it only once the current event and its deferred frees are over.
    if (clock::Loop::exists()) {
        clock::Loop::instance().post([handle, fd] {
            // Pending frees may run destructors that live in the library, so they must be finished
            // before dlclose().
            core::Deferred::drain();
            clock::Loop::instance().stage().forgetExpired();
            dlclose(handle);
            close(fd);
        });
    } else {
        core::Deferred::drain();
        dlclose(handle);
        close(fd);
    }
}

std::shared_ptr<LoadedModule> ModuleLoader::loadFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read module file " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    // One read of the whole file: a module with its embedded assets is tens of megabytes.
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    // A failed tellg() gives -1, which the cast to size_t below would turn into a huge size.
    if (size < 0) {
        error = "cannot read module file " + path + ": its size is unknown";
        return nullptr;
    }
    std::vector<unsigned char> bytes(static_cast<size_t>(size));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        error = "cannot read module file " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    char real[PATH_MAX];
    std::string abs = realpath(path.c_str(), real) ? real : path;
    return loadBytes(bytes, "file://" + abs, error);
}

std::shared_ptr<LoadedModule> ModuleLoader::loadBytes(const std::vector<unsigned char>& bytes, const std::string& url,
                                                      std::string& error) {
    int fd = memfd_create("module", MFD_CLOEXEC);
    if (fd < 0) {
        error = std::string("memfd_create failed: ") + std::strerror(errno);
        return nullptr;
    }
    size_t done = 0;
    while (done < bytes.size()) {
        // write() may accept fewer bytes than asked, so the loop continues from where it stopped.
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            error = std::string("writing the module copy failed: ") + std::strerror(errno);
            close(fd);
            return nullptr;
        }
        done += size_t(n);
    }
    // The descriptor stays open as long as the library does, so another load cannot get the same
    // number and with it the same path.
    std::string fdPath = "/proc/self/fd/" + std::to_string(fd);
    // RTLD_NOW makes unresolved functions fail here, where the error can be reported, and not at a
    // later call. RTLD_LOCAL keeps the module's symbols out of the lookup for libraries opened
    // afterwards.
    void* handle = dlopen(fdPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* e = dlerror();
        std::string reason = e ? e : "unknown error";
        // The dynamic loader names the anonymous copy; the module's own address says more.
        if (reason.rfind(fdPath + ": ", 0) == 0) reason.erase(0, fdPath.size() + 2);
        error = "cannot open module " + url + ": " + reason;
        close(fd);
        return nullptr;
    }
    auto entry = reinterpret_cast<RtModuleEntryFn>(dlsym(handle, RT_MODULE_ENTRY_SYMBOL));
    const RtModuleTable* table = entry ? entry() : nullptr;
    // The version is checked before other fields are read, since another version may lay the table
    // out differently.
    if (!table || table->version != RT_MODULE_TABLE_VERSION) {
        error = "module " + url + " has no class table of version " + std::to_string(RT_MODULE_TABLE_VERSION);
        dlclose(handle);
        close(fd);
        return nullptr;
    }
    // From here on the LoadedModule owns the handle and descriptor, so a later failure goes
    // through unload() instead of closing them by hand.
    std::shared_ptr<LoadedModule> m(new LoadedModule());
    m->handle_ = handle;
    m->fd_ = fd;
    m->table_ = table;
    m->domain_ = Domain::create(table->name ? table->name : url);
    m->info_ = std::make_shared<LoaderInfo>(m->domain_, url);
    // Registered before the root is created, so that its constructor can already find the record
    // through LoaderInfo::forDomain().
    LoaderInfo::set(m->domain_, m->info_);
    // The whole file is here already.
    m->info_->reportProgress(double(bytes.size()), double(bytes.size()));
    if (table->rootClass && *table->rootClass) {
        std::string failure;
        {
            Domain::Scope scope(m->domain_);
            try {
                m->root_ = m->createInstance(table->rootClass);
            } catch (const std::exception& e) {
                failure = e.what();
            }
        }
        if (!failure.empty() || !m->root_) {
            // The message is built before unload(), because rootClass points into the library,
            // which unload() closes at once when there is no loop.
            error = "module " + url + " failed to start: " + (failure.empty() ? "no root class " + std::string(table->rootClass) : failure);
            m->unload();
            return nullptr;
        }
    }
    return m;
}

} // namespace runtime::module
