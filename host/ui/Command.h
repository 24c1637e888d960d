#pragma once
// What a host button shows and does.
#include <string>

namespace host::ui {

class Command {
public:
    virtual ~Command() = default;
    virtual std::string getLabel() const = 0;
    virtual void execute() = 0;
};

} // namespace host::ui
