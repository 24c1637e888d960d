/*
 * Prints and compares event arguments, ruling out an element first and null second before the
 * plain value is read.
 */
#include "engine/externalAPIs/EventArgument.h"

namespace engine::externalAPIs {

std::string EventArgument::describe() const {
    if (isElement()) return "<" + std::string(element_.name()) + ">";
    if (isNull()) return "null";
    if (value_.isText()) return "\"" + value_.toText() + "\"";
    return value_.toText();
}

bool EventArgument::operator==(const EventArgument& other) const {
    if (isElement() || other.isElement()) return element_ == other.element_;
    if (isNull() || other.isNull()) return isNull() && other.isNull();
    // The kinds are compared too, so the text "1" does not equal the number 1.
    return value_.kind() == other.value_.kind() && value_.toText() == other.value_.toText();
}

} // namespace engine::externalAPIs
