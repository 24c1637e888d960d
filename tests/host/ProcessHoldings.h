#pragma once
// What the test process holds that a module loaded and released again could leave behind.
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace host {

class ProcessHoldings {
public:
    // The mappings of files: module copies and the libraries they bring. Anonymous mappings are
    // left out, as they follow the memory allocator (which under AddressSanitizer maps more as
    // freed memory waits in its quarantine).
    static size_t fileMappings() {
        std::ifstream maps("/proc/self/maps");
        size_t n = 0;
        for (std::string line; std::getline(maps, line);) {
            std::istringstream fields(line);
            std::string range, perms, offset, device, inode, path;
            fields >> range >> perms >> offset >> device >> inode >> path;
            n += !path.empty() && path[0] == '/';
        }
        return n;
    }
    // The open file descriptors.
    static size_t descriptors() {
        size_t n = 0;
        for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator("/proc/self/fd")) n++;
        return n;
    }
};

} // namespace host
