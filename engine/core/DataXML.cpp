/*
 * Keeps one configuration text and its parsed tree for the whole program and parses on demand. The
 * lookups go through xml(), so the first one pays for the parse and can throw ConfigError. Setting
 * or resetting the source drops the tree, which invalidates nodes handed out before.
 */
#include "engine/core/DataXML.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>

namespace engine::core {
namespace {

struct Store {
    // Empty means that no text was set; a text of length zero is still a source and goes to the
    // parser.
    std::optional<std::string> source;
    pugi::xml_document document;
    bool parsed = false;
};

Store& store() {
    static Store s;
    return s;
}

// White space between elements and comments are dropped (pugixml's default parse skips both).
constexpr unsigned PARSE_OPTIONS = pugi::parse_default;

std::string describeFailure(const std::string& source, const pugi::xml_parse_result& result) {
    const auto offset = size_t(std::clamp<ptrdiff_t>(result.offset, 0, ptrdiff_t(source.size())));
    size_t line = 1;
    size_t lineStart = 0;
    for (size_t i = 0; i < offset; ++i) {
        if (source[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    const size_t column = offset - lineStart + 1;
    return "DataXML: the configuration document is not valid XML (line " + std::to_string(line) + ", column " +
           std::to_string(column) + "): " + result.description();
}

} // namespace

void DataXML::setSource(std::string_view xmlText) {
    auto& s = store();
    s.source = std::string(xmlText);
    s.document.reset();
    s.parsed = false;
}

const pugi::xml_document& DataXML::xml() {
    auto& s = store();
    if (s.parsed) return s.document;
    if (!s.source) throw ConfigError("DataXML: no configuration document was set");
    const pugi::xml_parse_result result = s.document.load_buffer(s.source->data(), s.source->size(), PARSE_OPTIONS);
    if (!result) {
        // Drops a partly built tree; parsed stays false, so the next call parses and throws again.
        s.document.reset();
        throw ConfigError(describeFailure(*s.source, result));
    }
    s.parsed = true;
    return s.document;
}

pugi::xml_node DataXML::config() { return xml().document_element().child("config"); }

// The copy supplies the terminating zero that child() needs and a string_view may lack.
pugi::xml_node DataXML::getConfig(std::string_view name) { return config().child(std::string(name).c_str()); }

pugi::xml_node DataXML::presetGameVars() { return xml().document_element().child("gameVars"); }

void DataXML::reset() {
    auto& s = store();
    s.source.reset();
    s.document.reset();
    s.parsed = false;
}

} // namespace engine::core
