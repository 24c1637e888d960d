// The module entry of the sample game: its class table, with the configuration document that
// the build embedded into this file. The table function is the only symbol the module exports.
#include "engine/core/DataXML.h"
#include "game/ModuleClasses.h"
#include "game/TestHooks.h"
#include "runtime/module/BoundaryCall.h"
#include "runtime/module/ModuleTable.h"
#include "runtime/module/ObjectHandle.h"

#include <string_view>
#include <vector>

extern "C" {
extern const char marshwell_config_xml_data[];
extern const unsigned long long marshwell_config_xml_size;
}

namespace {
int32_t createByName(const char* name, RtObjectHandle** out, RtError* error) {
    return runtime::module::BoundaryCall::capture(error, [&] {
        auto object = game::ModuleClasses::create(name ? name : "");
        if (!object) throw std::runtime_error(std::string("no display class named ") + (name ? name : ""));
        *out = runtime::module::ObjectHandle::wrap(std::move(object));
    });
}
// The host's configuration document replaces the embedded one; a text that is no XML or has no
// root element difGame is refused, so the game never starts from half a configuration.
int32_t configure(const char* text, uint64_t size, RtError* error) {
    return runtime::module::BoundaryCall::capture(error, [&] {
        engine::core::DataXML::setSource(std::string_view(text ? text : "", text ? size_t(size) : 0));
        if (!engine::core::DataXML::xml().child("difGame"))
            throw std::runtime_error("the configuration document has no root element difGame");
    });
}
} // namespace

extern "C" __attribute__((visibility("default"))) const RtModuleTable* rt_module_table() {
    static std::vector<RtModuleClass> classes;
    static RtModuleTable table{};
    if (table.version == 0) {
        engine::core::DataXML::setSource(std::string_view(marshwell_config_xml_data, marshwell_config_xml_size));
        size_t count = 0;
        const game::ModuleClass* all = game::ModuleClasses::all(count);
        for (size_t i = 0; i < count; i++)
            classes.push_back({all[i].name, all[i].create ? &createByName : nullptr, all[i].statics});
        table = {sizeof(RtModuleTable),
                 RT_MODULE_TABLE_VERSION,
                 "marshwell",
                 30,
                 1024,
                 600,
                 "Preloader",
                 uint32_t(classes.size()),
                 classes.data(),
                 game::TestHooks::table(),
                 &configure};
    }
    return &table;
}
