#include "runtime/module/ModuleValue.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace runtime::module {

std::string ModuleValue::describe() const {
    switch (kind_) {
    case Kind::Absent: return "absent";
    case Kind::Boolean: return boolean_ ? "true" : "false";
    case Kind::Text: return "\"" + text_ + "\"";
    case Kind::Number: {
        if (std::isnan(number_)) return "NaN";
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.17g", number_);
        return buf;
    }
    }
    return "absent";
}

ModuleValue::List::List(const std::vector<ModuleValue>& values) {
    c_.reserve(values.size());
    for (const ModuleValue& v : values) {
        RtValue c{RT_VALUE_ABSENT, 0, 0, nullptr};
        switch (v.kind_) {
        case Kind::Absent: break;
        case Kind::Number: c.kind = RT_VALUE_NUMBER, c.number = v.number_; break;
        case Kind::Text: c.kind = RT_VALUE_TEXT, c.text = v.text_.c_str(); break;
        case Kind::Boolean: c.kind = RT_VALUE_BOOLEAN, c.boolean = v.boolean_ ? 1 : 0; break;
        }
        c_.push_back(c);
    }
}

std::vector<ModuleValue> ModuleValue::fromC(const RtValue* values, uint32_t count) {
    std::vector<ModuleValue> out;
    if (!values) return out;
    count = std::min(count, MAX_LIST);
    out.reserve(count);
    for (uint32_t i = 0; i < count; i++) {
        const RtValue& c = values[i];
        switch (c.kind) {
        case RT_VALUE_NUMBER: out.emplace_back(c.number); break;
        case RT_VALUE_TEXT: out.emplace_back(c.text ? c.text : ""); break;
        case RT_VALUE_BOOLEAN: out.emplace_back(c.boolean != 0); break;
        default: out.emplace_back(); break;
        }
    }
    return out;
}

} // namespace runtime::module
