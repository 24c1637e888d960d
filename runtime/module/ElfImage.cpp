/*
 * Finds how much of a shared object the dynamic loader needs, and clears the header fields that
 * point at the sections cut off. Headers are copied with memcpy because a byte buffer need not be
 * aligned for the ELF structs.
 */
#include "runtime/module/ElfImage.h"

#include <algorithm>
#include <cstring>
#include <elf.h>

namespace runtime::module {

static_assert(ElfImage::HEADER_SIZE == sizeof(Elf64_Ehdr));

size_t ElfImage::loadablePrefix(const unsigned char* header, size_t available, size_t fileSize) {
    if (available < sizeof(Elf64_Ehdr) || std::memcmp(header, ELFMAG, SELFMAG) != 0) return 0;
    Elf64_Ehdr eh;
    std::memcpy(&eh, header, sizeof eh);
    if (eh.e_ident[EI_CLASS] != ELFCLASS64 || eh.e_ident[EI_DATA] != ELFDATA2LSB || eh.e_type != ET_DYN) return 0;
    if (eh.e_phentsize != sizeof(Elf64_Phdr) || eh.e_phnum == 0 || eh.e_phnum == PN_XNUM) return 0;
    uint64_t tableEnd = eh.e_phoff + uint64_t(eh.e_phnum) * sizeof(Elf64_Phdr);
    if (eh.e_phoff < sizeof eh || tableEnd > available) return 0;
    uint64_t end = tableEnd;
    for (unsigned i = 0; i < eh.e_phnum; i++) {
        Elf64_Phdr ph;
        std::memcpy(&ph, header + eh.e_phoff + i * sizeof ph, sizeof ph);
        // Compared by subtraction because p_offset + p_filesz could wrap round; the first test
        // keeps fileSize - p_offset from doing so. The prefix then reaches the furthest end: 4096
        // and 8292 give 8292.
        if (ph.p_offset > fileSize || ph.p_filesz > fileSize - ph.p_offset) return 0;
        end = std::max<uint64_t>(end, ph.p_offset + ph.p_filesz);
    }
    return size_t(end);
}

void ElfImage::dropSectionTable(unsigned char* header) {
    Elf64_Ehdr eh;
    std::memcpy(&eh, header, sizeof eh);
    eh.e_shoff = 0;
    eh.e_shnum = 0;
    eh.e_shstrndx = SHN_UNDEF;
    std::memcpy(header, &eh, sizeof eh);
}

} // namespace runtime::module
