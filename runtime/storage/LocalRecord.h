#pragma once
// A named local record of key-value pairs on the device: one JSON object per record, in one
// file of the record folder. Opening reads the file once; flush writes the whole record so
// that a crash at any moment leaves either the old or the new file, never a torn one.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace runtime::storage {

class LocalRecord {
public:
    // Opens the record: an absent file gives an empty record. A file that cannot be parsed as
    // a JSON object within the bounds of RecordText (size, NUL bytes, nesting) is renamed aside
    // (".corrupt-" and a time stamp after its name) and logged, and the record starts empty.
    // Never throws for what it finds on the disk.
    static std::shared_ptr<LocalRecord> open(std::string name);

    const std::string& name() const { return name_; }
    // The file, fixed when the record was opened.
    const std::filesystem::path& file() const { return file_; }
    // The keys and values, always a JSON object.
    const nlohmann::json& data() const { return data_; }
    // The value under `key`, or nullptr when the record has no such key.
    const nlohmann::json* find(std::string_view key) const;
    void set(const std::string& key, nlohmann::json value);

    // Writes the record (temporary file in the same folder, fsync, rename, fsync of the folder)
    // in the text form of RecordText.
    // Returns false, and logs what failed, when the device refuses; the old file is then
    // untouched. A record whose unreadable file could not be set aside refuses every flush,
    // so that the file is never overwritten unread.
    bool flush();
    bool writable() const { return writable_; }

private:
    LocalRecord(std::string name, std::filesystem::path file) : name_(std::move(name)), file_(std::move(file)) {}
    void load();
    void setAside(const std::string& why);
    void removeStaleTemporaries() const;

    std::string name_;
    std::filesystem::path file_;
    nlohmann::json data_ = nlohmann::json::object();
    bool writable_ = true;
};

} // namespace runtime::storage
