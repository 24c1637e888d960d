#include "runtime/module/LoaderInfo.h"

#include <map>

namespace runtime::module {
namespace {
std::map<DomainId, std::shared_ptr<LoaderInfo>>& infos() {
    // Never destroyed, so lookups during static destruction still find a valid map.
    static auto* m = new std::map<DomainId, std::shared_ptr<LoaderInfo>>();
    return *m;
}
} // namespace

void LoaderInfo::reportProgress(double loaded, double total) {
    // The counts are stored before the event goes out, so listeners that read them see the new
    // values.
    bytesLoaded_ = loaded;
    bytesTotal_ = total;
    events::ProgressEvent e(events::Event::PROGRESS, loaded, total);
    dispatchEvent(e);
}

std::shared_ptr<LoaderInfo> LoaderInfo::forDomain(DomainId domain) {
    auto it = infos().find(domain);
    if (it != infos().end()) return it->second;
    // The host's own record: the address of the running program.
    if (domain == HOST_DOMAIN) {
        auto host = std::make_shared<LoaderInfo>(HOST_DOMAIN, "file:///");
        infos()[HOST_DOMAIN] = host;
        return host;
    }
    return nullptr;
}

void LoaderInfo::set(DomainId domain, std::shared_ptr<LoaderInfo> info) { infos()[domain] = std::move(info); }
void LoaderInfo::remove(DomainId domain) { infos().erase(domain); }
void LoaderInfo::reset() { infos().clear(); }

} // namespace runtime::module
