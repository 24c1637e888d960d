/*
 * Forwards the visit, plays and custom metrics to the shared analytics client. The identifiers are
 * read once, at construction, so a configuration loaded later does not change them. Until
 * startSession sets the enabled flag, plays and metrics are dropped, not queued.
 */
#include "engine/StatsManager.h"

#include "engine/core/DataXML.h"
#include "engine/core/NumberText.h"
#include "runtime/core/Log.h"
#include "runtime/display/LoaderInfo.h"
#include "runtime/display/Stage.h"
#include "runtime/net/AnalyticsClient.h"

namespace engine {

using core::ActionCallback;
using core::ActionManager;

StatsManager* StatsManager::REFERENCE = nullptr;

StatsManager::StatsManager(runtime::display::DisplayObject* gameRoot) : gameRoot_(gameRoot) {
    pugi::xml_node tracking = core::DataXML::getConfig("swfTracking");
    std::string gameId = tracking.attribute("gameid").as_string();
    // The identifiers come as a pair, chosen by gameid alone: gameid with guid, or else gameNumber
    // with id. If gameid is present but guid is missing, guid_ stays empty and id is not
    // consulted.
    if (!gameId.empty()) {
        swfID_ = core::NumberText::parse(gameId);
        guid_ = tracking.attribute("guid").as_string();
    } else {
        swfID_ = core::NumberText::parse(tracking.attribute("gameNumber").as_string());
        guid_ = tracking.attribute("id").as_string();
    }
    apiKey_ = tracking.attribute("apiKey").as_string();
    addRegistration(ActionManager::registerScoped("recordStat",
                                                  ActionCallback::make(1, 2, [this](const std::vector<std::string>& a) {
                                                      // "recordStat,win" counts under the group "default",
                                                      // "recordStat,win,bonus" under "bonus".
                                                      customMetric(a[0], a.size() > 1 ? a[1] : "default");
                                                  })));
    REFERENCE = this;
}

StatsManager::~StatsManager() {
    // Ends the "recordStat" registration, whose callback holds this object, while the members
    // still exist.
    dispose();
    if (REFERENCE == this) REFERENCE = nullptr;
}

void StatsManager::startSession() {
    enabled_ = true;
    // The address of whatever loaded the module: the program that owns the stage, or the
    // module's own load record while the root is not on a stage.
    std::string source;
    // With neither a stage nor a load record the visit still starts, with an empty source.
    if (gameRoot_ && gameRoot_->stage())
        source = gameRoot_->stage()->ownerURL();
    else if (gameRoot_ && gameRoot_->loaderInfo())
        source = gameRoot_->loaderInfo()->url();
    runtime::net::AnalyticsClient::instance().startVisit(swfID_, guid_, apiKey_, source);
}

void StatsManager::startGame() {
    if (enabled_) runtime::net::AnalyticsClient::instance().recordPlay();
}

void StatsManager::customMetric(const std::string& name, const std::string& group) {
    if (!enabled_) return;
    runtime::core::Log::write("StatsManager: metric " + name + "/" + group);
    runtime::net::AnalyticsClient::instance().customMetric(name, group);
}

} // namespace engine
