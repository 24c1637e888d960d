#pragma once
// The list of external interfaces; every game event goes to each of them.
#include "engine/GameValue.h"
#include "engine/externalAPIs/ExternalAPIBase.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class ExternalAPIManager {
public:
    explicit ExternalAPIManager(runtime::display::DisplayObject* gameRoot);
    static ExternalAPIManager* REFERENCE;

    void addAPI(std::shared_ptr<externalAPIs::ExternalAPIBase> api);
    void sendEvent(const std::string& name, const std::vector<GameValue>& args = {});
    const std::vector<std::shared_ptr<externalAPIs::ExternalAPIBase>>& APIList() const { return apis_; }

    static void reset() { REFERENCE = nullptr; }

private:
    std::vector<std::shared_ptr<externalAPIs::ExternalAPIBase>> apis_;
};

} // namespace engine
