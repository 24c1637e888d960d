#pragma once
/* The protocol between the host application and an advertisement module, in C, shared by both
 * sides: the qualified name of the module's interface class, the texts of the messages in both
 * directions, and the class-level entry points that the module lists in its class table under
 * ADAPI_QUALIFIED_NAME. Arguments cross as arrays of RtValue, failures as RT_FAILED with an
 * RtError; nothing else crosses. The module is handed nothing of the game: its own container
 * on the screen, and these calls. */
#include "runtime/module/ModuleTable.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define ADAPI_QUALIFIED_NAME "com.pellory.api.AdAPI"

/* Messages, host to module. */
#define ADAPI_MSG_SET_GAME_ID "setGameId" /* [game id], once, right after the load */
#define ADAPI_MSG_LOG "log"               /* ["gameView." + game id], once, after setGameId */
#define ADAPI_MSG_NEXT "next"             /* ["next_" + game id], at each request for the next ad */

/* Messages, module to host. */
#define ADAPI_MSG_OPEN_LINK "openLink" /* [address]: the host counts the click and opens it */

/* The host's callback: one message with its arguments. `context` is what the host handed over
 * with the callback. RT_OK, or RT_FAILED with the reason. */
typedef int32_t (*AdApiCallback)(void* context, const char* message, const RtValue* args, uint32_t argCount,
                                 RtError* error);

/* Raised whenever the layout below changes; a host refuses entry points of another version. */
#define ADAPI_ENTRY_POINTS_VERSION 1

typedef struct AdApiEntryPoints {
    uint32_t structSize; /* sizeof(AdApiEntryPoints) as the module was built */
    uint32_t version;    /* ADAPI_ENTRY_POINTS_VERSION as the module was built */
    /* The host hands over its callback. */
    int32_t (*wrapperAssignCallback)(AdApiCallback callback, void* context, RtError* error);
    /* A message from the host. */
    int32_t (*sendToAd)(const char* message, const RtValue* args, uint32_t argCount, RtError* error);
} AdApiEntryPoints;

#ifdef __cplusplus
}
#endif
