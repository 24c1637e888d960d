/*
 * Keeps one load record per domain in a process-wide map and announces progress on a record to its
 * listeners.
 */
#include "runtime/display/LoaderInfo.h"

#include <map>

namespace runtime::display {
namespace {
// Never destroyed, so records can still be looked up while other statics are being torn down.
std::map<core::DomainId, std::shared_ptr<LoaderInfo>>& infos() {
    static auto* m = new std::map<core::DomainId, std::shared_ptr<LoaderInfo>>();
    return *m;
}
} // namespace

void LoaderInfo::reportProgress(double loaded, double total) {
    bytesLoaded_ = loaded;
    bytesTotal_ = total;
    // Sent after both counts are stored, so listeners reading the record see the new values.
    events::ProgressEvent e(events::Event::PROGRESS, loaded, total);
    dispatchEvent(e);
}

// Creates the host's record on first request; any other unknown domain gives null.
std::shared_ptr<LoaderInfo> LoaderInfo::forDomain(core::DomainId domain) {
    auto it = infos().find(domain);
    if (it != infos().end()) return it->second;
    // The host's own record: the address of the running program.
    if (domain == core::HOST_DOMAIN) {
        auto host = std::make_shared<LoaderInfo>(core::HOST_DOMAIN, "file:///");
        infos()[core::HOST_DOMAIN] = host;
        return host;
    }
    return nullptr;
}

void LoaderInfo::set(core::DomainId domain, std::shared_ptr<LoaderInfo> info) { infos()[domain] = std::move(info); }
void LoaderInfo::remove(core::DomainId domain) { infos().erase(domain); }
void LoaderInfo::reset() { infos().clear(); }

} // namespace runtime::display
