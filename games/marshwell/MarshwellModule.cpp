// The module entry of the sample game: its class table, with the configuration document that
// the build embedded into this file.
#include "runtime/module/ModuleTable.h"

extern "C" {
extern const char marshwell_config_xml_data[];
extern const unsigned long long marshwell_config_xml_size;
}

namespace {
const RtModuleTable TABLE = {RT_MODULE_TABLE_VERSION, "marshwell", 30, 1024, 600, "", 0, nullptr, nullptr};
}

extern "C" __attribute__((visibility("default"))) const RtModuleTable* rt_module_table() { return &TABLE; }
