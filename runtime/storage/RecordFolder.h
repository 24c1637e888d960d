#pragma once
// Where local records live on this device, and the file name of each record.
#include <filesystem>
#include <string>
#include <string_view>

namespace runtime::storage {

class RecordFolder {
public:
    // The folder for records: the one set for tests, else $MW_DATA_DIR (the headless runner's
    // --data-dir), else $XDG_DATA_HOME/marshwell, else ~/.local/share/marshwell.
    static std::filesystem::path path();
    // The file name of a record: letters, digits, "_" and "-" stay, every other byte becomes
    // "%" and two hex digits, so no name can reach another folder or a hidden file; a very long
    // name is cut and ends in "~" and a hash of the whole name. Always ends in ".json".
    static std::string fileNameFor(std::string_view recordName);

    // Tests: records go to `folder` until reset().
    static void useForTests(std::filesystem::path folder);
    static void reset();

    static constexpr size_t MAX_ENCODED_LENGTH = 180;
};

} // namespace runtime::storage
