#pragma once
// The C-only table through which a loaded module makes itself known. A module exports one
// function, RT_MODULE_ENTRY_SYMBOL, returning this table; the loader never looks up C++ symbols.
// Only plain C types cross here: no C++ object and no exception. A call that can fail returns
// RT_OK or RT_FAILED and writes its reason into an RtError.
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Raised whenever the layout of anything in this file changes; the loader refuses a table of
// another version or size.
#define RT_MODULE_TABLE_VERSION 3
#define RT_MODULE_ENTRY_SYMBOL "rt_module_table"

#define RT_OK 0
#define RT_FAILED 1

// The reason of a failed call, as NUL-terminated UTF-8 (cut to fit).
typedef struct RtError {
    char text[1024];
} RtError;

// One value of an argument list that crosses the boundary.
enum {
    RT_VALUE_ABSENT = 0,
    RT_VALUE_NUMBER = 1,
    RT_VALUE_TEXT = 2,
    RT_VALUE_BOOLEAN = 3,
};
typedef struct RtValue {
    int32_t kind;
    int32_t boolean;  // RT_VALUE_BOOLEAN: 0 or 1
    double number;    // RT_VALUE_NUMBER
    const char* text; // RT_VALUE_TEXT: valid for the call it is passed to
} RtValue;

// A display object made by a module, owned by the handle until libruntime takes it over
// (runtime/module/ObjectHandle.h).
typedef struct RtObjectHandle RtObjectHandle;

// One class of the module, found by its qualified name ("Main", "com.example.Api").
typedef struct RtModuleClass {
    const char* qualifiedName;
    // Makes an instance of a display class; NULL for classes that are no display objects.
    // RT_OK with *out set, or RT_FAILED with the reason.
    int32_t (*create)(const char* qualifiedName, RtObjectHandle** out, RtError* error);
    // Class-level entry points (a class-specific C struct that starts with its own size and
    // version), or NULL.
    const void* statics;
} RtModuleClass;

// Calls that only the headless runner and tests use: run an action text, dump the game state.
typedef struct RtModuleTestHooks {
    // Errors of the action end the action only; they reach the module domain's handler.
    void (*runAction)(const char* actionText);
    // Returns a malloc'ed UTF-8 JSON object (NULL when it cannot be made); free it with freeText.
    char* (*dumpState)(void);
    void (*freeText)(char* text);
} RtModuleTestHooks;

typedef struct RtModuleTable {
    uint32_t structSize; // sizeof(RtModuleTable) as the module was built
    uint32_t version;    // RT_MODULE_TABLE_VERSION as the module was built
    const char* name;
    double frameRate;
    int32_t width;
    int32_t height;
    // Class created as the module's root display object when it is loaded.
    const char* rootClass;
    uint32_t classCount;
    const RtModuleClass* classes;
    const RtModuleTestHooks* testHooks;
    // Replaces the module's own configuration document with `size` bytes of `text` (UTF-8, not
    // NUL-terminated); the loader calls it before the root class is made, and only when the
    // host was given a configuration. RT_OK, or RT_FAILED with the reason when the module cannot
    // use the text. NULL for modules that have no configuration document.
    int32_t (*configure)(const char* text, uint64_t size, RtError* error);
} RtModuleTable;

typedef const RtModuleTable* (*RtModuleEntryFn)(void);

#ifdef __cplusplus
}
#endif
