#pragma once
// Something that runs one whole action text ("name,arg1,arg2") by itself: no splitting at ";",
// no placeholders, no registered handlers asked.
#include <string>

namespace engine::core {

class ActionInterface {
public:
    virtual ~ActionInterface() = default;
    virtual void performAction(const std::string& actionData) = 0;
};

} // namespace engine::core
