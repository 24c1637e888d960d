#pragma once
// One value of an argument list that crosses the module boundary, on either side: absent, a
// number, a text or a Boolean. ModuleValue::List holds the C form of a list of them for one call.
#include "runtime/module/ModuleTable.h"

#include <cstdint>
#include <string>
#include <vector>

namespace runtime::module {

class ModuleValue {
public:
    enum class Kind { Absent, Number, Text, Boolean };

    ModuleValue() = default;
    ModuleValue(double n) : kind_(Kind::Number), number_(n) {}
    ModuleValue(int n) : kind_(Kind::Number), number_(n) {}
    ModuleValue(bool b) : kind_(Kind::Boolean), boolean_(b) {}
    ModuleValue(std::string text) : kind_(Kind::Text), text_(std::move(text)) {}
    ModuleValue(const char* text) : kind_(Kind::Text), text_(text ? text : "") {}

    Kind kind() const { return kind_; }
    bool isAbsent() const { return kind_ == Kind::Absent; }
    bool isNumber() const { return kind_ == Kind::Number; }
    bool isText() const { return kind_ == Kind::Text; }
    bool isBoolean() const { return kind_ == Kind::Boolean; }
    double number() const { return number_; }
    bool boolean() const { return boolean_; }
    const std::string& text() const { return text_; }

    bool operator==(const ModuleValue&) const = default;
    // For logs and test messages: a number, true/false, a quoted text, or "absent".
    std::string describe() const;

    // The C form of a list, valid while the list lives and is not changed.
    class List {
    public:
        explicit List(const std::vector<ModuleValue>& values);
        const RtValue* data() const { return c_.empty() ? nullptr : c_.data(); }
        uint32_t size() const { return uint32_t(c_.size()); }

    private:
        std::vector<RtValue> c_;
    };
    // The values of a C list; an unknown kind reads as absent. At most MAX_LIST values are read.
    static std::vector<ModuleValue> fromC(const RtValue* values, uint32_t count);

    static constexpr uint32_t MAX_LIST = 256;

private:
    Kind kind_ = Kind::Absent;
    double number_ = 0;
    bool boolean_ = false;
    std::string text_;
};

} // namespace runtime::module
