#include "runtime/module/ModuleLoader.h"

#include "runtime/clock/Loop.h"
#include "runtime/core/Deferred.h"
#include "runtime/core/Guard.h"
#include "runtime/core/Log.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/Stage.h"
#include "runtime/module/BoundaryCall.h"
#include "runtime/module/ElfImage.h"
#include "runtime/module/ObjectHandle.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

namespace runtime::module {
namespace {

struct PendingRelease {
    void* handle;
    int fd;
};
std::vector<PendingRelease>& pending() {
    // Never destroyed: a module may be unloaded while statics go away at exit.
    static auto* p = new std::vector<PendingRelease>();
    return *p;
}

std::string systemError(const std::string& what) { return what + ": " + std::strerror(errno); }

bool writeAll(int fd, const unsigned char* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

// Copies `length` bytes of `from` into `to` inside the kernel.
bool copyFile(int from, int to, size_t length) {
    off_t offset = 0;
    while (size_t(offset) < length) {
        ssize_t n = ::sendfile(to, from, &offset, length - size_t(offset));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
    }
    return true;
}

std::string tableProblem(const RtModuleTable* table) {
    if (!table) return "has no class table";
    if (table->version != RT_MODULE_TABLE_VERSION || table->structSize != sizeof(RtModuleTable))
        return "has a class table of version " + std::to_string(table->version) + " and " +
               std::to_string(table->structSize) + " bytes; this runtime reads version " +
               std::to_string(RT_MODULE_TABLE_VERSION) + " with " + std::to_string(sizeof(RtModuleTable)) + " bytes";
    return "";
}

// Rewrites the copy's file header, whose first bytes `header` holds, without its section table.
bool dropSectionTable(int fd, std::vector<unsigned char>& header) {
    ElfImage::dropSectionTable(header.data());
    return ::pwrite(fd, header.data(), ElfImage::HEADER_SIZE, 0) == ssize_t(ElfImage::HEADER_SIZE);
}

void release(void* handle, int fd) {
    if (handle) dlclose(handle);
    if (fd >= 0) close(fd);
}

} // namespace

LoadedModule::~LoadedModule() {
    if (!unloaded_) unload();
}

const RtModuleClass* LoadedModule::findClass(const std::string& name) const {
    if (!table_) return nullptr;
    for (uint32_t i = 0; i < table_->classCount; i++)
        if (table_->classes[i].qualifiedName && name == table_->classes[i].qualifiedName) return &table_->classes[i];
    return nullptr;
}

const void* LoadedModule::statics(const std::string& name) const {
    const RtModuleClass* c = findClass(name);
    return c ? c->statics : nullptr;
}

display::DisplayObjectPtr LoadedModule::createInstance(const std::string& name) const {
    const RtModuleClass* c = findClass(name);
    if (!c || !c->create) return nullptr;
    core::Domain::Scope scope(domain_);
    RtObjectHandle* handle = nullptr;
    RtError error{};
    BoundaryCall::raise(c->create(c->qualifiedName, &handle, &error), error);
    return ObjectHandle::take(handle);
}

void LoadedModule::unload() {
    if (unloaded_) return;
    unloaded_ = true;
    if (root_ && root_->parent()) root_->parent()->removeChild(root_.get());
    root_.reset();
    core::Domain::unload(domain_);
    display::LoaderInfo::remove(domain_);
    info_.reset();
    pending().push_back({handle_, fd_});
    handle_ = nullptr;
    fd_ = -1;
    table_ = nullptr;
    // The module's code may be on the stack right now (it asked for its own unload): release
    // it only once the current event and its deferred frees are over.
    if (clock::Loop::exists()) {
        // A reset drops the posted release with its loop: the reset releases them instead.
        static const bool releasedOnReset = (clock::Loop::addResetHook(&ModuleLoader::releasePending), true);
        (void)releasedOnReset;
        core::Domain::Scope host(core::HOST_DOMAIN);
        clock::Loop::instance().post(&ModuleLoader::releasePending);
    } else {
        ModuleLoader::releasePending();
    }
}

void ModuleLoader::releasePending() {
    if (pending().empty()) return;
    core::Deferred::drain();
    // The stage's remembered objects carry reference counts in the module's code.
    if (clock::Loop::exists()) clock::Loop::instance().stage().forgetExpired();
    auto batch = std::move(pending());
    pending().clear();
    for (auto& p : batch) release(p.handle, p.fd);
}

size_t ModuleLoader::pendingReleases() { return pending().size(); }

ModuleLoader::Loaded ModuleLoader::openCopy(int fd, const std::string& url, size_t size, const Options& options) {
    // The domain exists before any of the module's code runs, its static constructors included.
    core::DomainId domain = core::Domain::create(url);
    if (options.onError) core::Domain::setErrorHandler(domain, options.onError);
    auto fail = [&](void* handle, std::string why) {
        core::Domain::unload(domain);
        release(handle, fd);
        return core::Failure{std::move(why)};
    };
    std::string fdPath = "/proc/self/fd/" + std::to_string(fd);
    void* handle = nullptr;
    const RtModuleTable* table = nullptr;
    {
        core::Domain::Scope scope(domain);
        handle = dlopen(fdPath.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle) {
            auto entry = reinterpret_cast<RtModuleEntryFn>(dlsym(handle, RT_MODULE_ENTRY_SYMBOL));
            table = entry ? entry() : nullptr;
        }
    }
    if (!handle) {
        const char* e = dlerror();
        std::string reason = e ? e : "unknown error";
        // The dynamic loader names the anonymous copy; the module's own address says more.
        if (reason.rfind(fdPath + ": ", 0) == 0) reason.erase(0, fdPath.size() + 2);
        return fail(nullptr, "cannot open module " + url + ": " + reason);
    }
    if (std::string problem = tableProblem(table); !problem.empty())
        return fail(handle, "module " + url + " " + problem);
    if (table->name && *table->name) core::Domain::rename(domain, table->name);
    if (options.configuration) {
        if (!table->configure) return fail(handle, "module " + url + " takes no configuration document");
        RtError refused{};
        int32_t rc = RT_FAILED;
        {
            core::Domain::Scope scope(domain);
            rc = table->configure(options.configuration->data(), options.configuration->size(), &refused);
        }
        if (rc != RT_OK) return fail(handle, "module " + url + " refused its configuration: " + refused.text);
    }

    std::shared_ptr<LoadedModule> m(new LoadedModule());
    m->handle_ = handle;
    m->fd_ = fd;
    m->table_ = table;
    m->domain_ = domain;
    m->url_ = url;
    m->info_ = std::make_shared<display::LoaderInfo>(domain, url);
    display::LoaderInfo::set(domain, m->info_);
    // The whole file is here already.
    m->info_->reportProgress(double(size), double(size));
    if (table->rootClass && *table->rootClass) {
        // The module's start is an event of its own: what it throws reaches its domain's handler.
        core::Domain::Scope scope(domain);
        core::guarded("module start", [&] { m->root_ = m->createInstance(table->rootClass); });
        clock::Loop::endOfEvent();
        if (!m->root_) core::Log::write("module " + url + " made no root display object");
    }
    return m;
}

ModuleLoader::Loaded ModuleLoader::loadFile(const std::string& path, const Options& options) {
    using core::Failure;
    int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) return Failure{systemError("cannot read module file " + path)};
    struct stat st {};
    if (fstat(file, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(file);
        return Failure{"cannot read module file " + path + ": it is no regular file"};
    }
    size_t size = size_t(st.st_size);
    if (size > MAX_MODULE_BYTES) {
        close(file);
        return Failure{"cannot read module file " + path + ": it is larger than " + std::to_string(MAX_MODULE_BYTES) +
                       " bytes"};
    }
    std::vector<unsigned char> header(std::min(size, ElfImage::HEADER_READ));
    ssize_t got = header.empty() ? 0 : ::pread(file, header.data(), header.size(), 0);
    if (got < 0) {
        Failure failure{systemError("cannot read module file " + path)};
        close(file);
        return failure;
    }
    size_t prefix = ElfImage::loadablePrefix(header.data(), size_t(got), size);
    size_t length = prefix ? prefix : size;
    int fd = memfd_create("module", MFD_CLOEXEC);
    if (fd < 0) {
        Failure failure{systemError("memfd_create failed")};
        close(file);
        return failure;
    }
    bool copied = copyFile(file, fd, length);
    close(file);
    if (copied && prefix) copied = dropSectionTable(fd, header);
    if (!copied) {
        Failure failure{systemError("copying module file " + path + " failed")};
        close(fd);
        return failure;
    }
    char real[PATH_MAX];
    std::string abs = realpath(path.c_str(), real) ? real : path;
    return openCopy(fd, "file://" + abs, size, options);
}

ModuleLoader::Loaded ModuleLoader::loadSigned(std::string_view bytes, std::string_view signature,
                                              const ModuleVerifier& verifier, const std::string& url,
                                              const Options& options) {
    auto refuse = [&](const std::string& why) { return core::Failure{"module " + url + " is not opened: " + why}; };
    if (!verifier.keyProblem().empty()) return refuse(verifier.keyProblem());
    if (bytes.empty()) return refuse("it is empty");
    if (bytes.size() > MAX_MODULE_BYTES)
        return refuse("it is larger than " + std::to_string(MAX_MODULE_BYTES) + " bytes");
    int fd = memfd_create("module", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0) return refuse(systemError("memfd_create failed"));
    auto failed = [&](const std::string& why) {
        close(fd);
        return refuse(why);
    };
    if (!writeAll(fd, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()))
        return failed(systemError("writing its copy failed"));
    if (fcntl(fd, F_ADD_SEALS, F_SEAL_WRITE | F_SEAL_GROW | F_SEAL_SHRINK | F_SEAL_SEAL) != 0)
        return failed(systemError("sealing its copy failed"));
    void* sealed = mmap(nullptr, bytes.size(), PROT_READ, MAP_PRIVATE, fd, 0);
    if (sealed == MAP_FAILED) return failed(systemError("reading its sealed copy failed"));
    std::string problem = verifier.check(std::string_view(static_cast<const char*>(sealed), bytes.size()), signature);
    munmap(sealed, bytes.size());
    if (!problem.empty()) return failed(problem);
    return openCopy(fd, url, bytes.size(), options);
}

} // namespace runtime::module
