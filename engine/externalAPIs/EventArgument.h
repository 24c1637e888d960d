#pragma once
// One argument of a game event sent to the external interfaces: a game value (a text, a
// number, null as no value) or an element of the configuration document.
#include "engine/GameValue.h"

#include <pugixml.hpp>
#include <string>

namespace engine::externalAPIs {

class EventArgument {
public:
    EventArgument(GameValue value) : value_(std::move(value)) {}
    EventArgument(const char* text) : value_(text) {}
    EventArgument(std::string text) : value_(std::move(text)) {}
    // An element of the configuration document, which lives as long as the module.
    EventArgument(pugi::xml_node element) : element_(element) {}
    // null: no value at all (not the text "null").
    static EventArgument null() { return EventArgument(GameValue::none()); }

    bool isElement() const { return bool(element_); }
    bool isNull() const { return !isElement() && (value_.isNoValue() || value_.isAbsent()); }
    const GameValue& value() const { return value_; }
    pugi::xml_node element() const { return element_; }

    // For logs and test messages: texts in quotes, null, a number, or the element's tag.
    std::string describe() const;
    // Same kind and same content (the same element, or values of one kind and one text form).
    bool operator==(const EventArgument& other) const;

private:
    GameValue value_;
    pugi::xml_node element_;
};

} // namespace engine::externalAPIs
