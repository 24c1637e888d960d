/*
 * Loads a configuration file in steps that each end the read with their own reason: file status,
 * size, content, XML syntax, root element.
 */
#include "host/gamewrapper/GameConfigurationFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <pugixml.hpp>
#include <sys/stat.h>

namespace host::gamewrapper {

bool GameConfigurationFile::read(const std::string& path, std::string& text, std::string& error) {
    const std::string where = "configuration " + path;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return error = "cannot read " + where + ": " + std::strerror(errno), false;
    if (!S_ISREG(st.st_mode)) return error = "cannot read " + where + ": it is no regular file", false;
    // The size is checked before the buffer is allocated, so an oversized file costs no memory.
    if (size_t(st.st_size) > MAX_BYTES)
        return error = "cannot read " + where + ": it is larger than " + std::to_string(MAX_BYTES) + " bytes", false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return error = "cannot read " + where + ": " + std::strerror(errno), false;
    // The text is filled before it is parsed, so after a false result it may hold the refused
    // content; callers must go by the result.
    text.assign(size_t(st.st_size), '\0');
    in.read(text.data(), std::streamsize(text.size()));
    if (in.gcount() != std::streamsize(text.size()))
        return error = "cannot read " + where + ": it changed while read", false;
    pugi::xml_document document;
    // load_buffer parses a copy of its own, which leaves the text as read. An empty file fails
    // here, having no document element.
    const pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size());
    if (!parsed)
        return error =
                   "cannot parse " + where + ": " + parsed.description() + " at byte " + std::to_string(parsed.offset),
               false;
    if (!document.child("difGame")) return error = "cannot use " + where + ": its root element is not difGame", false;
    return true;
}

} // namespace host::gamewrapper
