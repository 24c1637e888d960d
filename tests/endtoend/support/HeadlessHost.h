#pragma once
// One run of a real host program without a window: a script in a folder of the test's own,
// a fixed seed, the saved progress in that folder's "data" (kept between runs of one test, so
// that a second run starts from what the first saved), and the module's trace kept.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace endtoend {

class HeadlessHost {
public:
    // A fresh folder for the current test.
    HeadlessHost();
    ~HeadlessHost();
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    struct Options {
        std::string program = "host"; // host, host-amazon, host-nook
        uint64_t seed = 7;
        // The settings file; empty names no file, so nothing reports to a web service.
        std::filesystem::path settings;
        std::vector<std::string> arguments; // more options before --headless
    };

    // Runs `script` (named `name` in the folder); the exit status (-1 when it did not exit).
    int run(const std::string& name, const std::string& script, const Options& options);
    int run(const std::string& name, const std::string& script) { return run(name, script, Options{}); }

    // What the last run wrote to its standard error: the trace, and the host's log in it.
    const std::string& errors() const { return errors_; }
    // A file of the folder, e.g. what "state s.json" or "log l.txt" wrote.
    std::string read(const std::string& file) const;
    nlohmann::json state(const std::string& file) const;
    const std::filesystem::path& dir() const { return dir_; }
    std::filesystem::path path(const std::string& file) const { return dir_ / file; }

    // The moment the script starts at: the handshake has ended the loading screen; this waits
    // through the game's fade-in to the still main menu.
    static std::string toMainMenu() { return "wait 1100\n"; }

private:
    std::filesystem::path dir_;
    std::string errors_;
};

} // namespace endtoend
