#pragma once
// A command made of a label and a function.
#include "host/ui/Command.h"

#include <functional>

namespace host::ui {

class InlineCommand : public Command {
public:
    InlineCommand(std::string label, std::function<void()> fnCallback)
        : label_(std::move(label)), fnCallback_(std::move(fnCallback)) {}
    std::string getLabel() const override { return label_; }
    void execute() override {
        if (fnCallback_) fnCallback_();
    }

private:
    std::string label_;
    std::function<void()> fnCallback_;
};

} // namespace host::ui
