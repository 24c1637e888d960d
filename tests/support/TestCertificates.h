#pragma once
// A throw-away certificate authority for the https tests, made with the openssl program once
// per test program and removed when it ends: the authority's certificate (which a client is
// told to trust through its CA file), and a server certificate for 127.0.0.1 signed by it.
// Nothing of it is ever trusted outside of the tests that name its file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace runtime::testing {

class TestCertificates {
public:
    // The one set of this test program; null (with the test failed) when openssl could not make it.
    static const TestCertificates* get() {
        static TestCertificates* made = [] {
            auto* c = new TestCertificates();
            if (c->make()) return c;
            delete c;
            return static_cast<TestCertificates*>(nullptr);
        }();
        if (!made) ADD_FAILURE() << "openssl could not make the test certificates";
        return made;
    }

    std::string authorityFile() const { return (dir_ / "ca.pem").string(); }
    std::string serverCertificate() const { return (dir_ / "server.pem").string(); }
    std::string serverKey() const { return (dir_ / "server.key").string(); }

    ~TestCertificates() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

private:
    TestCertificates() {
        dir_ = std::filesystem::temp_directory_path() / ("mw-test-ca-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        // Removed at exit, with the program's other statics.
        static struct Remover {
            std::filesystem::path dir;
            ~Remover() {
                std::error_code ec;
                std::filesystem::remove_all(dir, ec);
            }
        } remover{dir_};
    }

    static bool run(const std::vector<std::string>& args) {
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // openssl reports its progress on standard error; the tests' output stays clean.
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = -1;
        int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) return false;
        int status = 0;
        if (waitpid(pid, &status, 0) != pid) return false;
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    bool make() {
        auto at = [&](const char* name) { return (dir_ / name).string(); };
        std::ofstream(at("server.ext")) << "subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n";
        const std::vector<std::string> ecKey = {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};
        std::vector<std::string> ca = {"openssl", "req", "-x509"};
        ca.insert(ca.end(), ecKey.begin(), ecKey.end());
        ca.insert(ca.end(), {"-keyout", at("ca.key"), "-out", at("ca.pem"), "-days", "2", "-subj",
                             "/CN=Marshwell throw-away test CA", "-addext", "basicConstraints=critical,CA:TRUE",
                             "-addext", "keyUsage=critical,keyCertSign"});
        std::vector<std::string> request = {"openssl", "req"};
        request.insert(request.end(), ecKey.begin(), ecKey.end());
        request.insert(request.end(),
                       {"-keyout", at("server.key"), "-out", at("server.csr"), "-subj", "/CN=127.0.0.1"});
        return run(ca) && run(request) &&
               run({"openssl", "x509", "-req", "-in", at("server.csr"), "-CA", at("ca.pem"), "-CAkey", at("ca.key"),
                    "-CAcreateserial", "-out", at("server.pem"), "-days", "2", "-extfile", at("server.ext")});
    }

    std::filesystem::path dir_;
};

} // namespace runtime::testing
