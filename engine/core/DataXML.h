#pragma once
// The configuration document embedded in the game module (root element difGame), parsed the
// first time any part reads it and only read afterwards.
#include <pugixml.hpp>

#include <stdexcept>
#include <string_view>

namespace engine::core {

// The configuration text could not be parsed as XML.
class ConfigError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class DataXML {
public:
    // The text the document is parsed from (the module entry hands in its embedded bytes).
    // Setting it drops a document parsed from an earlier text.
    static void setSource(std::string_view xmlText);

    // The parsed document. Throws ConfigError when no source was set or the source is no XML.
    static const pugi::xml_document& xml();
    // The element config of the document, or an empty node.
    static pugi::xml_node config();
    // The first child of config with that name, or an empty node.
    static pugi::xml_node getConfig(std::string_view name);
    // The element gameVars of the document, or an empty node.
    static pugi::xml_node presetGameVars();

    // For tests: no source and no document.
    static void reset();
};

} // namespace engine::core
