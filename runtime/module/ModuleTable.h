#pragma once
// The C-only table through which a loaded module makes itself known. A module exports one
// function, RT_MODULE_ENTRY_SYMBOL, returning this table; the loader never looks up C++ symbols.
// Only plain C types cross here, so a module and the host agree on nothing but this layout
// and the one shared libruntime.so.
#include <stdint.h>

extern "C" {

#define RT_MODULE_TABLE_VERSION 1
#define RT_MODULE_ENTRY_SYMBOL "rt_module_table"

// One class of the module, found by its qualified name ("Main", "com.example.Api").
struct RtModuleClass {
    const char* qualifiedName;
    // Creates an instance; returns a heap `std::shared_ptr<runtime::display::DisplayObject>*`
    // that the caller takes over, or NULL for classes that are not display objects.
    void* (*create)(const char* qualifiedName);
    // Static entry points of the class (a class-specific C struct), or NULL.
    const void* statics;
};

// Calls that only the headless runner and tests use: run an action text, dump the game state.
struct RtModuleTestHooks {
    void (*runAction)(const char* actionText);
    // Returns a malloc'ed UTF-8 JSON object; free it with freeText.
    char* (*dumpState)(void);
    void (*freeText)(char* text);
};

struct RtModuleTable {
    uint32_t version;
    const char* name;
    double frameRate;
    int32_t width;
    int32_t height;
    // Class created as the module's root display object when it is loaded.
    const char* rootClass;
    uint32_t classCount;
    const RtModuleClass* classes;
    const RtModuleTestHooks* testHooks;
};

typedef const RtModuleTable* (*RtModuleEntryFn)(void);
}
