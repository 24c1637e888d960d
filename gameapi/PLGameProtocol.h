#pragma once
/* The protocol between the host application and a game module, in C, shared by both sides:
 * the texts of the commands (game to host, CMD_) and notifications (host to game, CONTAINER_),
 * and the class-level entry points of the game's interface class, which the module lists in
 * its class table under PLGAMEAPI_QUALIFIED_NAME. Arguments cross as arrays of RtValue,
 * failures as RT_FAILED with an RtError; nothing else crosses. */
#include "runtime/module/ModuleTable.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define PLGAMEAPI_QUALIFIED_NAME "com.pellory.plgameapi.PLGameAPI"

/* Commands, game to host. */
#define PLGAMEAPI_CMD_GAME_READY "plGameReady"
#define PLGAMEAPI_CMD_PAUSE_GAME "plRequestPauseGame"
#define PLGAMEAPI_CMD_RESUME_GAME "plRequestResumeGame"
#define PLGAMEAPI_CMD_SHOW_MORE_GAMES "plRequestShowMoreGames"
#define PLGAMEAPI_CMD_QUIT_GAME "plRequestQuitGame"
#define PLGAMEAPI_CMD_RECEIVE_STAT "plReceiveStat"
#define PLGAMEAPI_CMD_SHOW_AD "plShowAd"
#define PLGAMEAPI_CMD_REMOVE_AD "plRemoveAd"
#define PLGAMEAPI_CMD_SHOW_NEXT_AD "plShowNextAd"
#define PLGAMEAPI_CMD_OPEN_APP_PURCHASE_PAGE "openAppPurchasePage"

/* Notifications, host to game. */
#define PLGAMEAPI_CONTAINER_CONTAINER_READY "plwContainerReady"
#define PLGAMEAPI_CONTAINER_GAME_PAUSING "plwGamePausing"
#define PLGAMEAPI_CONTAINER_GAME_RESUMED "plwGameResumed"
#define PLGAMEAPI_CONTAINER_MORE_GAMES_SHOWING "plwMoreGamesShowing"
#define PLGAMEAPI_CONTAINER_MORE_GAMES_DISMISSED "plwMoreGamesDismissed"
#define PLGAMEAPI_CONTAINER_GAME_QUITTING "plwGameQuitting"

/* The host's callback: one command with the game id and its arguments. `context` is what the
 * host handed over with the callback. RT_OK, or RT_FAILED with the reason, which the game
 * raises as an error of its own. */
typedef int32_t (*PLContainerCallback)(void* context, const char* command, const char* gameId, const RtValue* args,
                                       uint32_t argCount, RtError* error);

/* Raised whenever the layout below changes; a host refuses entry points of another version. */
#define PLGAMEAPI_ENTRY_POINTS_VERSION 1

typedef struct PLGameApiEntryPoints {
    uint32_t structSize; /* sizeof(PLGameApiEntryPoints) as the module was built */
    uint32_t version;    /* PLGAMEAPI_ENTRY_POINTS_VERSION as the module was built */
    /* The host is ready; it hands over its callback. */
    int32_t (*containerReady)(PLContainerCallback callback, void* context, RtError* error);
    /* A notification with its arguments. */
    int32_t (*onContainerMessage)(const char* message, const RtValue* args, uint32_t argCount, RtError* error);
    /* Drops the interface and its listeners; NULL when the class has no such entry point. */
    int32_t (*dispose)(RtError* error);
} PLGameApiEntryPoints;

#ifdef __cplusplus
}
#endif
