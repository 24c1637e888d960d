/*
 * Starts a program as a child process and follows it from outside, through the file its standard
 * error goes to and through xdotool. The waits poll: they look at the file, the window or the
 * exit, then call pumpFor so that the test's own GTK events go on. ended() collects the exit
 * status once and keeps it for the others. startToMainMenu chains these steps, and a failure on
 * the way ends the child with its owner.
 */
#include "tests/host/ui/HostProcess.h"

#include "tests/support/RunCommand.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace host::ui::test {

void pumpFor(int ms) {
    // GLib's clock counts microseconds. The widening comes before the multiplication, so a long
    // time cannot overflow an int.
    gint64 end = g_get_monotonic_time() + gint64(ms) * 1000;
    while (g_get_monotonic_time() < end) {
        // FALSE means do not block: what is ready is run, then the short sleep keeps the loop from
        // using a whole processor.
        while (g_main_context_iteration(nullptr, FALSE)) {}
        g_usleep(5000);
    }
}

HostProcess::HostProcess(const std::string& program, const std::vector<std::string>& arguments,
                         const std::vector<std::string>& environment, std::filesystem::path errorFile)
    : errorFile_(std::move(errorFile)) {
    // The test's own environment, but for the variables `environment` sets anew.
    auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
    std::vector<std::string> env;
    for (char** e = environ; *e; e++) {
        std::string entry = *e;
        bool replaced = false;
        // Whole names are compared: with MW_LOG=1 given, an inherited MW_LOG=0 is dropped and
        // MW_LOGS=0 stays.
        for (const auto& mine : environment) replaced = replaced || nameOf(mine) == nameOf(entry);
        if (!replaced) env.push_back(entry);
    }
    for (const auto& e : environment) env.push_back(e);
    std::vector<char*> envp, argv{const_cast<char*>(program.c_str())};
    // The pointers lead into env's strings, so they are taken only when env is complete; a later
    // push_back could move them.
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // The file is emptied at the start, so text of an earlier run cannot satisfy a wait.
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, errorFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // posix_spawn returns an error number and may leave the pid unspecified, so a failure is
    // marked with -1, which started() tests.
    if (posix_spawn(&pid_, program.c_str(), &files, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&files);
}

HostProcess::~HostProcess() {
    if (pid_ > 0 && !ended()) {
        kill(pid_, SIGKILL);
        // Waits for the killed child, so that no zombie is left behind.
        waitpid(pid_, nullptr, 0);
    }
}

// Reads the whole file anew on each call, and gives an empty string when it cannot be opened.
std::string HostProcess::errors() const {
    std::ifstream in(errorFile_);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

size_t HostProcess::count(const std::string& line) const {
    std::istringstream in(errors());
    size_t n = 0;
    for (std::string l; std::getline(in, l);) n += l == line;
    return n;
}

bool HostProcess::ended() {
    // A child's status can be collected only once, so later calls answer from the kept value.
    if (status_) return true;
    int status = 0;
    // WNOHANG gives 0 while the child runs. A normal exit keeps its code, and death by a signal
    // becomes -1.
    if (waitpid(pid_, &status, WNOHANG) == pid_) status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return status_.has_value();
}

bool HostProcess::waitFor(const std::string& text, int timeoutMs) {
    gint64 end = g_get_monotonic_time() + gint64(timeoutMs) * 1000;
    while (g_get_monotonic_time() < end) {
        if (errors().find(text) != std::string::npos) return true;
        // Reads once more, since the text may have been written between the first look and the
        // end.
        if (ended()) return errors().find(text) != std::string::npos;
        pumpFor(20);
    }
    return false;
}

unsigned long HostProcess::window(const std::string& title, int timeoutMs) {
    gint64 end = g_get_monotonic_time() + gint64(timeoutMs) * 1000;
    while (g_get_monotonic_time() < end && !ended()) {
        // Both conditions: xdotool matches either of them by default.
        std::string out = commandOutput({"xdotool", "search", "--all", "--onlyvisible", "--pid", std::to_string(pid_),
                                         "--name", "^" + title + "$"});
        // With several matches, one id on each line, stoul stops at the first line's end and gives
        // the first.
        if (!out.empty()) return std::stoul(out);
        pumpFor(50);
    }
    return 0;
}

void HostProcess::signal(int sig) const {
    // kill with a pid of -1 would signal every process it may reach.
    if (pid_ > 0) kill(pid_, sig);
}

std::optional<int> HostProcess::waitForExit(int timeoutMs) {
    gint64 end = g_get_monotonic_time() + gint64(timeoutMs) * 1000;
    while (!ended() && g_get_monotonic_time() < end) pumpFor(20);
    // Still empty when the time ran out first.
    return status_;
}

namespace {
// The module's trace once the game object has made its first menu, the main menu.
constexpr const char* MAIN_MENU = "DifferenceGame: the first menu is \"root\"";
// The longest a start to the main menu may take here, and the game's fade-in with the menu's own.
constexpr int START_MS = 20000, FADE_IN_MS = 1500;
} // namespace

std::unique_ptr<HostProcess> startToMainMenu(const std::filesystem::path& dir,
                                             const std::vector<std::string>& environment, unsigned long& window,
                                             const std::vector<std::string>& arguments) {
    window = 0;
    std::vector<std::string> env{"MW_LOG=1", "SDL_AUDIODRIVER=dummy", "MW_DATA_DIR=" + (dir / "data").string()};
    env.insert(env.end(), environment.begin(), environment.end());
    auto host = std::make_unique<HostProcess>(std::string(MW_OUT_DIR) + "/host", arguments, env, dir / "stderr.txt");
    if (!host->started()) {
        // ADD_FAILURE and a return, because the ASSERT macros cannot be used in a function that
        // returns a value.
        ADD_FAILURE() << "cannot start " << MW_OUT_DIR << "/host";
        return nullptr;
    }
    if (!host->waitFor(MAIN_MENU, START_MS)) {
        ADD_FAILURE() << "no main menu\n" << host->errors();
        return nullptr;
    }
    window = host->window("Marshwell", 5000);
    if (!window) {
        ADD_FAILURE() << "no window of the host";
        return nullptr;
    }
    pumpFor(FADE_IN_MS);
    return host;
}

} // namespace host::ui::test
