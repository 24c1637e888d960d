/*
 * Starts a host program as a child process, waits for it to end and hands back its exit status and
 * the files it left. The constructor makes the folder that everything else works in, and the
 * destructor deletes it, so results must be read while the object lives. run() writes the script
 * there, and read() and state() fetch what the script saved.
 */
#include "tests/endtoend/support/HeadlessHost.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace endtoend {
namespace fs = std::filesystem;

HeadlessHost::HeadlessHost() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = test ? std::string(test->test_suite_name()) + "-" + test->name() : "run";
    // Names of parameterised tests contain slashes, which would otherwise make nested folders.
    for (char& c : name)
        if (c == '/') c = '-';
    dir_ = fs::temp_directory_path() / ("mw-e2e-" + std::to_string(::getpid()) + "-" + name);
    // Clears what an earlier process with the same id may have left.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
}

HeadlessHost::~HeadlessHost() {
    std::error_code ec;
    // The error code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(dir_, ec);
}

std::string HeadlessHost::read(const std::string& file) const {
    std::ifstream in(dir_ / file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

nlohmann::json HeadlessHost::state(const std::string& file) const {
    const std::string text = read(file);
    // A missing or empty file gives an empty object, while malformed text gives a discarded value.
    if (text.empty()) return nlohmann::json::object();
    return nlohmann::json::parse(text, nullptr, false);
}

int HeadlessHost::run(const std::string& name, const std::string& script, const Options& options) {
    const fs::path scriptFile = dir_ / (name + ".txt"), errorFile = dir_ / (name + "-stderr.txt");
    // The temporary stream closes at the end of this statement, so the script is fully written
    // before the child starts.
    std::ofstream(scriptFile) << script;
    const std::string program = (fs::path(MW_OUT_DIR) / options.program).string();
    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), options.arguments.begin(), options.arguments.end());
    for (const char* a : {"--headless", "--script"}) argv.push_back(a);
    argv.push_back(scriptFile.string());
    argv.push_back("--seed");
    argv.push_back(std::to_string(options.seed));
    argv.push_back("--data-dir");
    argv.push_back((dir_ / "data").string());

    // The test's environment, the trace on standard error and the settings named here.
    std::vector<std::string> env;
    for (char** e = environ; *e; e++) {
        std::string entry = *e;
        // Inherited values are dropped so that each variable appears only once, with the value set
        // below.
        if (entry.rfind("MW_SETTINGS=", 0) != 0 && entry.rfind("MW_LOG=", 0) != 0) env.push_back(entry);
    }
    env.push_back("MW_LOG=1");
    env.push_back("MW_SETTINGS=" +
                  (options.settings.empty() ? (dir_ / "no-settings.json").string() : options.settings.string()));
    // These pointers lead into the strings of argv and env, which must stay unchanged until the
    // spawn. Both lists must end in a null pointer.
    std::vector<char*> args, envp;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // Relative names in the script, such as "state menu.json", then land in this folder.
    posix_spawn_file_actions_addchdir_np(&files, dir_.c_str());
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, program.c_str(), &files, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) {
        errors_ = "cannot start " + program;
        return -1;
    }
    int status = 0;
    // Waiting first means the trace is complete when it is read. A child ended by a signal has no
    // exit status and gives -1.
    waitpid(pid, &status, 0);
    errors_ = read(name + "-stderr.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace endtoend
