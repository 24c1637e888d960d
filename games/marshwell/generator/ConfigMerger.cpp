/*
 * Replaces the single marker line of a configuration text with the given fragments, then parses
 * the result to prove it sound. The text itself is returned, not a reserialised document, so the
 * formatting around the marker survives. Every failure throws with `where` in front.
 */
#include "ConfigMerger.h"

#include <pugixml.hpp>

#include <iterator>
#include <stdexcept>

namespace games::marshwell::generator {

std::string ConfigMerger::merge(const std::string& config, const std::vector<std::string>& fragments,
                                const std::string& where) {
    const std::string marker = MARKER;
    const size_t at = config.find(marker);
    if (at == std::string::npos) throw std::runtime_error(where + ": the marker " + marker + " is missing");
    if (config.find(marker, at + 1) != std::string::npos)
        throw std::runtime_error(where + ": the marker " + marker + " appears more than once");
    // The whole marker line goes, indentation included; the fragments bring their own.
    size_t lineStart = config.rfind('\n', at);
    // For "a\n", then two spaces, a one-character marker and "\nb", the marker is at 4, lineStart
    // is 2 and lineEnd is 6, leaving "a\n" and "b" around the fragments.
    lineStart = lineStart == std::string::npos ? 0 : lineStart + 1;
    size_t lineEnd = config.find('\n', at);
    lineEnd = lineEnd == std::string::npos ? config.size() : lineEnd + 1;
    // Anything but blanks beside the marker is refused, because the cut below would silently
    // delete it.
    if (config.find_first_not_of(" \t", lineStart) != at ||
        config.find_first_not_of(" \t\r\n", at + marker.size()) < lineEnd)
        throw std::runtime_error(where + ": the marker " + marker + " must stand on a line of its own");
    std::string body;
    for (const auto& f : fragments) body += f;
    std::string merged = config.substr(0, lineStart) + body + config.substr(lineEnd);

    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_string(merged.c_str());
    if (!parsed)
        throw std::runtime_error(where + ": the merged document does not parse: " + parsed.description() +
                                 " at offset " + std::to_string(parsed.offset));
    // Only direct children of difGame count, so a fragment whose imageSet lands elsewhere is
    // noticed; a missing difGame counts as zero.
    const auto sets = doc.child("difGame").children("imageSet");
    const size_t count = static_cast<size_t>(std::distance(sets.begin(), sets.end()));
    if (count != fragments.size())
        throw std::runtime_error(where + ": the merged document holds " + std::to_string(count) +
                                 " imageSet elements under difGame, not " + std::to_string(fragments.size()));
    return merged;
}

} // namespace games::marshwell::generator
