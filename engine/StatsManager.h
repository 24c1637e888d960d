#pragma once
// The game's facade over the runtime's analytics client: the visit, plays and custom metrics,
// all dropped until the configuration's `swfTracking` switches statistics on (startSession).
#include "engine/core/ActionManager.h"
#include "runtime/core/Disposable.h"
#include "runtime/display/DisplayObject.h"

#include <string>

namespace engine {

class StatsManager : public runtime::core::Disposable {
public:
    // Reads the identifiers from `swfTracking` and registers "recordStat", which dispose() or
    // the destructor unregisters.
    explicit StatsManager(runtime::display::DisplayObject* gameRoot);
    ~StatsManager() override;
    StatsManager(const StatsManager&) = delete;
    StatsManager& operator=(const StatsManager&) = delete;

    static StatsManager* REFERENCE;

    // Switches the facade on and starts the visit with the address that loaded the module.
    void startSession();
    void startGame();
    void customMetric(const std::string& name, const std::string& group = "default");

    bool enabled() const { return enabled_; }
    double swfID() const { return swfID_; }
    const std::string& guid() const { return guid_; }
    const std::string& apiKey() const { return apiKey_; }

    // Tests: forget the published instance.
    static void reset() { REFERENCE = nullptr; }

private:
    runtime::display::DisplayObject* gameRoot_;
    bool enabled_ = false;
    double swfID_ = 0;
    std::string guid_, apiKey_;
};

} // namespace engine
