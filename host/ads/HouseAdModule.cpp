// The packaged house advertisement, libhousead.so: a module like the game, loaded beside the
// host whenever no remote advertisement can be had. Its class table makes the banner view its
// root and lists the interface class com.pellory.api.AdAPI with its class-level entry points.
#include "host/ads/AdAPI.h"
#include "host/ads/HouseAdView.h"
#include "runtime/module/BoundaryCall.h"
#include "runtime/module/ModuleTable.h"
#include "runtime/module/ObjectHandle.h"

#include <iterator>

namespace {

constexpr const char* ROOT_CLASS = "HouseAdView";

int32_t createView(const char*, RtObjectHandle** out, RtError* error) {
    return runtime::module::BoundaryCall::capture(error, [&] {
        auto view = std::make_shared<host::ads::HouseAdView>();
        host::ads::AdAPI::setView(view);
        *out = runtime::module::ObjectHandle::wrap(view);
    });
}

const RtModuleClass CLASSES[] = {
    {ROOT_CLASS, &createView, nullptr},
    {ADAPI_QUALIFIED_NAME, nullptr, &host::ads::AdAPI::entryPoints()},
};

const RtModuleTable TABLE = {sizeof(RtModuleTable),
                             RT_MODULE_TABLE_VERSION,
                             "house ad",
                             0,
                             int32_t(host::ads::HouseBanner::WIDTH),
                             int32_t(host::ads::HouseBanner::HEIGHT),
                             ROOT_CLASS,
                             uint32_t(std::size(CLASSES)),
                             CLASSES,
                             nullptr,
                             nullptr};

} // namespace

extern "C" __attribute__((visibility("default"))) const RtModuleTable* rt_module_table() { return &TABLE; }
