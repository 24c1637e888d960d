/*
 * Turns loosely typed module arguments into plain C++ values without failing: an index past the
 * end or a value of an unexpected kind gives the default of the wanted type.
 */
#include "host/gamewrapper/CommandArguments.h"

#include <cmath>

namespace host::gamewrapper {

using runtime::module::ModuleValue;

// The remainder is first moved into 0 to 4294967295, then its upper half is mapped to the
// negatives: 4294967295 gives -1, 2147483648 gives -2147483648, and -1.5 is cut to -1 and stays
// -1. Non-finite numbers must leave before fmod, since converting a NaN to int32_t is undefined.
int32_t CommandArguments::asInteger(const Arguments& args, size_t i) {
    if (i >= args.size() || !args[i].isNumber() || !std::isfinite(args[i].number())) return 0;
    double m = std::fmod(std::trunc(args[i].number()), 4294967296.0);
    if (m < 0) m += 4294967296.0;
    return m >= 2147483648.0 ? int32_t(m - 4294967296.0) : int32_t(m);
}

bool CommandArguments::asBoolean(const Arguments& args, size_t i) {
    if (i >= args.size()) return false;
    const ModuleValue& v = args[i];
    switch (v.kind()) {
    case ModuleValue::Kind::Boolean: return v.boolean();
    case ModuleValue::Kind::Number: return v.number() != 0 && !std::isnan(v.number());
    case ModuleValue::Kind::Text: return !v.text().empty();
    case ModuleValue::Kind::Absent: break;
    }
    return false;
}

std::string CommandArguments::asText(const Arguments& args, size_t i) {
    if (i >= args.size()) return "undefined";
    const ModuleValue& v = args[i];
    switch (v.kind()) {
    case ModuleValue::Kind::Text: return v.text();
    case ModuleValue::Kind::Boolean: return v.boolean() ? "true" : "false";
    case ModuleValue::Kind::Number: return v.describe();
    case ModuleValue::Kind::Absent: break;
    }
    return "undefined";
}

} // namespace host::gamewrapper
