#include "engine/ExternalAPIManager.h"

#include "runtime/core/Log.h"

namespace engine {

ExternalAPIManager* ExternalAPIManager::REFERENCE = nullptr;

ExternalAPIManager::ExternalAPIManager(runtime::display::DisplayObject* gameRoot) {
    (void)gameRoot;
    REFERENCE = this;
    runtime::core::Log::write("ExternalAPIManager: created (its registered actions are not built yet)");
}

void ExternalAPIManager::addAPI(std::shared_ptr<externalAPIs::ExternalAPIBase> api) { apis_.push_back(std::move(api)); }

void ExternalAPIManager::sendEvent(const std::string& name, const std::vector<GameValue>& args) {
    runtime::core::Log::write("ExternalAPIManager: event " + name);
    auto list = apis_;
    for (auto& api : list) api->doAction(name, args);
}

} // namespace engine
