#pragma once
// The real host program started by a window test on the test display, its standard error
// written to a file that the test reads while it waits (the test's own GTK events go on
// meanwhile).
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace host::ui::test {

class HostProcess {
public:
    // Starts `program` with `arguments`, and `environment` (NAME=value) added to the test's
    // (replacing the test's value of a variable it names).
    HostProcess(const std::string& program, const std::vector<std::string>& arguments,
                const std::vector<std::string>& environment, std::filesystem::path errorFile);
    // Kills the program when it still runs.
    ~HostProcess();
    HostProcess(const HostProcess&) = delete;
    HostProcess& operator=(const HostProcess&) = delete;

    pid_t pid() const { return pid_; }
    bool started() const { return pid_ > 0; }
    std::string errors() const;
    // Lines of its standard error equal to `line`.
    size_t count(const std::string& line) const;
    // Waits until its standard error holds `text`; false when it did not in time or it ended.
    bool waitFor(const std::string& text, int timeoutMs);
    // Its top-level window titled exactly `title` (X window id), waiting for it to appear; 0 if
    // none.
    unsigned long window(const std::string& title, int timeoutMs);
    void signal(int sig) const;
    // Its exit status once it has ended; none when it had not within the time.
    std::optional<int> waitForExit(int timeoutMs);

private:
    bool ended();
    pid_t pid_ = -1;
    std::filesystem::path errorFile_;
    std::optional<int> status_;
};

// Runs the test's own GTK events for about `ms` milliseconds.
void pumpFor(int ms);

// The testing build (build/out/host) in its window, as tools/run.sh starts it, with its trace,
// dummy audio, its records in `dir`/data, `environment` added and the command-line
// `arguments`, waited for until the game shows its main menu and its fade-in is over. Null,
// with the test failed, when it did not get there; `window` is its window's id then.
std::unique_ptr<HostProcess> startToMainMenu(const std::filesystem::path& dir,
                                             const std::vector<std::string>& environment, unsigned long& window,
                                             const std::vector<std::string>& arguments = {});

} // namespace host::ui::test
