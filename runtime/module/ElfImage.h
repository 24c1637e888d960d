#pragma once
// What of a shared object's file the dynamic loader needs: the part up to the end of its last
// loaded segment. Debug information and section tables lie after it and are left out of the
// copy a module is opened from (most of a module built with debug information).
#include <cstddef>
#include <cstdint>

namespace runtime::module {

class ElfImage {
public:
    // The length of the needed prefix of a 64-bit little-endian ELF shared object whose first
    // `available` bytes are `header`; 0 when the bytes are no such object or its program
    // headers lie beyond `available` (the caller then copies the whole file and lets the
    // dynamic loader say what is wrong).
    static size_t loadablePrefix(const unsigned char* header, size_t available, size_t fileSize);
    // Makes a copy cut to its loadable prefix consistent: it no longer points at section
    // headers it lacks. `header` is the start of the copy.
    static void dropSectionTable(unsigned char* header);

    // How much of a file to read first to find the program headers.
    static constexpr size_t HEADER_READ = 64 * 1024;
    // The size of the file header that dropSectionTable changes.
    static constexpr size_t HEADER_SIZE = 64;
};

} // namespace runtime::module
