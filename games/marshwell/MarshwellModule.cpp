// The module entry of the sample game: its class table, with the configuration document that
// the build embedded into this file.
#include "engine/core/DataXML.h"
#include "game/ModuleClasses.h"
#include "game/TestHooks.h"
#include "runtime/module/ModuleTable.h"

#include <string_view>
#include <vector>

extern "C" {
extern const char marshwell_config_xml_data[];
extern const unsigned long long marshwell_config_xml_size;
}

namespace {
// Returns a heap-allocated shared pointer as an untyped handle, or null for an unknown name. The
// receiver owns that box, and the object lives at least as long as the box does.
void* createByName(const char* name) {
    auto object = game::ModuleClasses::create(name);
    return object ? new runtime::display::DisplayObjectPtr(std::move(object)) : nullptr;
}
} // namespace

extern "C" __attribute__((visibility("default"))) const RtModuleTable* rt_module_table() {
    // Static because the returned table points into this vector's storage.
    static std::vector<RtModuleClass> classes;
    static RtModuleTable table{};
    // A zero version marks the table as not yet filled, so later calls return the same one without
    // adding the classes again.
    if (table.version == 0) {
        // The explicit size means the embedded text needs no terminating zero.
        engine::core::DataXML::setSource(std::string_view(marshwell_config_xml_data, marshwell_config_xml_size));
        size_t count = 0;
        const game::ModuleClass* all = game::ModuleClasses::all(count);
        // All entries go in before `data()` is taken, since growing the vector could move them.
        for (size_t i = 0; i < count; i++) classes.push_back({all[i].name, &createByName, nullptr});
        table = {RT_MODULE_TABLE_VERSION, "marshwell", 30, 1024, 600, "Preloader", uint32_t(classes.size()),
                 classes.data(), game::TestHooks::table()};
    }
    return &table;
}
