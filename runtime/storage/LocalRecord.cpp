/*
 * Loads a record from its JSON file into memory, lets callers change it there and writes it back
 * whole. open() works out the path and runs load(), which leaves parsed data, an empty record, or
 * an empty record with `writable_` cleared. Changes made by set() reach the disk only through
 * flush(), which checks `writable_` first. Once cleared, that flag stays cleared, so a file that
 * could be neither understood nor moved away is not replaced.
 */
#include "runtime/storage/LocalRecord.h"

#include "runtime/core/Log.h"
#include "runtime/storage/RecordFolder.h"
#include "runtime/storage/RecordText.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace runtime::storage {
namespace {

namespace fs = std::filesystem;
using core::Log;

// flush() builds temporary names with this mark and removeStaleTemporaries() finds leftovers by
// it, so both must use the same one.
constexpr const char* TEMP_MARK = ".tmp-";

std::string inQuotes(const std::string& name) { return "\"" + name + "\""; }

// Reads errno, so it must run before another call can change the value.
std::string systemError() { return std::strerror(errno); }

// The whole file (none when there is no file), or what it holds once that is more than `limit`
// bytes (the rest is never read).
core::Result<std::optional<std::string>> readFile(const fs::path& file, size_t limit) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return std::optional<std::string>();
        return core::Failure{systemError()};
    }
    std::string text;
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            core::Failure failure{systemError()};
            ::close(fd);
            return failure;
        }
        if (n == 0) break;
        text.append(buffer, size_t(n));
        // Stops only past the limit, so that RecordText::read() sees an oversized text and refuses
        // it. A text cut at exactly `limit` bytes would pass for a whole one.
        if (text.size() > limit) break;
    }
    ::close(fd);
    return std::optional<std::string>(std::move(text));
}

// write() may take only part of the text, so each round goes on from `done`: if 60000 of 100000
// bytes are taken, the next round offers the other 40000.
bool writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

// Local time to the second. Files set aside within one second share a stamp, which is why
// setAside() adds a counter.
std::string timeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

} // namespace

std::shared_ptr<LocalRecord> LocalRecord::open(std::string name) {
    fs::path file = RecordFolder::path() / RecordFolder::fileNameFor(name);
    // The path is computed before this line because `name` is moved from here. The private
    // constructor rules out make_shared.
    std::shared_ptr<LocalRecord> record(new LocalRecord(std::move(name), std::move(file)));
    record->load();
    return record;
}

void LocalRecord::load() {
    removeStaleTemporaries();
    auto read = readFile(file_, RecordText::MAX_BYTES);
    if (!read) {
        // Nothing is known about the content: leave it where it is and never write over it.
        writable_ = false;
        Log::write("LocalRecord: record " + inQuotes(name_) + " could not be read from " + file_.string() + ": " +
                   read.error() + "; it starts empty and will not be saved");
        return;
    }
    // No file yet: `data_` stays the empty object and the record can still be saved.
    if (!*read) return;
    const std::string& text = **read;
    auto parsed = RecordText::read(text);
    if (!parsed) return setAside(parsed.error());
    data_ = std::move(*parsed);
}

// The first name tried ends in the bare stamp, later ones in "-2" up to "-100". Success leaves
// `writable_` true, since the record's own path is then free for flush().
void LocalRecord::setAside(const std::string& why) {
    const std::string stamp = timeStamp();
    for (int attempt = 1; attempt <= 100; ++attempt) {
        fs::path aside = file_;
        aside += ".corrupt-" + stamp + (attempt > 1 ? "-" + std::to_string(attempt) : "");
        // Never replace an earlier file set aside.
        if (::renameat2(AT_FDCWD, file_.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) {
            Log::write("LocalRecord: record " + inQuotes(name_) + " in " + file_.string() + " could not be parsed (" +
                       why + "); kept as " + aside.string() + ", starting empty");
            return;
        }
        // Only a taken name is cured by trying the next one.
        if (errno != EEXIST) break;
    }
    writable_ = false;
    Log::write("LocalRecord: record " + inQuotes(name_) + " in " + file_.string() + " could not be parsed (" + why +
               ") nor set aside (" + systemError() + "); it starts empty and will not be saved");
}

void LocalRecord::removeStaleTemporaries() const {
    // Left by a save that was cut short; the record file itself is whole.
    std::error_code ec;
    const std::string prefix = file_.filename().string() + TEMP_MARK;
    // A missing folder sets `ec` when the iterator is made, so the body never runs.
    for (fs::directory_iterator it(file_.parent_path(), ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().string().starts_with(prefix)) fs::remove(it->path(), ec);
}

const nlohmann::json* LocalRecord::find(std::string_view key) const {
    auto it = data_.find(key);
    return it == data_.end() ? nullptr : &*it;
}

void LocalRecord::set(const std::string& key, nlohmann::json value) { data_[key] = std::move(value); }

bool LocalRecord::flush() {
    auto fail = [&](const std::string& what) {
        Log::write("LocalRecord: record " + inQuotes(name_) + " not saved to " + file_.string() + ": " + what);
        return false;
    };
    if (!writable_) return fail("its earlier file could not be read and is kept as it is");
    const fs::path folder = file_.parent_path();
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return fail("cannot make the folder " + folder.string() + " (" + ec.message() + ")");

    // Done before any file is created, so a record that is too deep or too large leaves nothing to
    // clean up.
    auto written = RecordText::write(data_);
    if (!written) return fail(written.error());
    const std::string& text = *written;
    // mkstemp() replaces the six X in place, so `temp` then holds the real name. The file sits
    // beside the record because rename() cannot cross file systems.
    std::string temp = file_.string() + TEMP_MARK + "XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0) return fail("cannot create a temporary file (" + systemError() + ")");
    auto abandon = [&](const std::string& what) {
        // Built before close() and unlink(), which may change errno.
        const std::string reason = what + " (" + systemError() + ")";
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        return fail(reason);
    };
    if (!writeAll(fd, text)) return abandon("cannot write the temporary file");
    // The content must be on disk before the rename. Otherwise a crash could leave the record's
    // name on a file with missing data.
    if (::fsync(fd) != 0) return abandon("cannot sync the temporary file");
    int closed = ::close(fd);
    // Keeps abandon() from closing the descriptor a second time, when its number may already
    // belong to another file.
    fd = -1;
    if (closed != 0) return abandon("cannot close the temporary file");
    if (::rename(temp.c_str(), file_.c_str()) != 0) return abandon("cannot rename the temporary file");
    // The rename itself must reach the disk before the save counts as done.
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

} // namespace runtime::storage
