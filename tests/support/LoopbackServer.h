#pragma once
// A real HTTP server on 127.0.0.1 for the web tests: it records what arrives and answers with
// a chosen status, body and headers, optionally holding every answer back until released. It
// runs on its own threads, as a server elsewhere would; the tests read what it recorded under
// its lock. Given test certificates it speaks https instead.
#include "runtime/clock/Loop.h"
#include "runtime/net/WebClient.h"
#include "tests/support/TestCertificates.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace runtime::testing {

class LoopbackServer {
public:
    struct Received {
        std::string method, path, query, body;
        httplib::Headers headers;
        std::string header(const std::string& name) const {
            auto it = headers.find(name);
            return it == headers.end() ? "" : it->second;
        }
    };

    // Plain http, or https with the server certificate of `tls`.
    explicit LoopbackServer(const TestCertificates* tls = nullptr) {
        if (tls)
            server_ = std::make_unique<httplib::SSLServer>(tls->serverCertificate().c_str(), tls->serverKey().c_str());
        else
            server_ = std::make_unique<httplib::Server>();
        tls_ = tls != nullptr;
        auto handler = [this](const httplib::Request& req, httplib::Response& res) {
            std::unique_lock lock(mutex_);
            std::string query;
            for (const auto& [k, v] : req.params) query += (query.empty() ? "" : "&") + k + "=" + v;
            received_.push_back({req.method, req.path, query, req.body, req.headers});
            changed_.notify_all();
            changed_.wait(lock, [this] { return !holding_; });
            res.status = status_;
            for (const auto& [name, value] : answerHeaders_) res.set_header(name, value);
            if (splitAt_ > 0 && splitAt_ < answer_.size()) {
                // The first part goes out at once, the rest only after release().
                std::string body = answer_;
                size_t split = splitAt_;
                res.set_content_provider(body.size(), "application/octet-stream",
                                         [this, body, split](size_t offset, size_t, httplib::DataSink& sink) {
                                             if (offset < split)
                                                 return sink.write(body.data() + offset, split - offset);
                                             std::unique_lock wait(mutex_);
                                             changed_.wait(wait, [this] { return !midBodyHold_; });
                                             return sink.write(body.data() + offset, body.size() - offset);
                                         });
                return;
            }
            res.set_content(answer_, "application/json");
        };
        // One request per connection: stopping never waits for an idle client connection.
        server_->set_keep_alive_max_count(1);
        server_->Get(".*", handler);
        server_->Post(".*", handler);
        port_ = server_->bind_to_any_port("127.0.0.1");
        // Bound and listening already: connections wait in the backlog until the thread accepts.
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        // stop() only ends a server whose accept loop has begun.
        while (!server_->is_running()) std::this_thread::yield();
    }
    ~LoopbackServer() {
        release();
        server_->stop();
        thread_.join();
    }

    std::string url(const std::string& path = "/") const {
        return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + path;
    }
    std::vector<Received> received() const {
        std::lock_guard lock(mutex_);
        return received_;
    }
    size_t count() const {
        std::lock_guard lock(mutex_);
        return received_.size();
    }
    void answerWith(int status, std::string body = "{}") {
        std::lock_guard lock(mutex_);
        status_ = status;
        answer_ = std::move(body);
    }
    // A header line of every answer from now on.
    void answerWithHeader(const std::string& name, std::string value) {
        std::lock_guard lock(mutex_);
        answerHeaders_[name] = std::move(value);
    }
    // Sends the answer's first `bytes` and holds the rest until release().
    void splitAnswerAt(size_t bytes) {
        std::lock_guard lock(mutex_);
        splitAt_ = bytes;
        midBodyHold_ = true;
    }
    void hold() {
        std::lock_guard lock(mutex_);
        holding_ = true;
    }
    void release() {
        std::lock_guard lock(mutex_);
        holding_ = false;
        midBodyHold_ = false;
        changed_.notify_all();
    }

    // A loopback port on which nothing listens (it was free a moment ago).
    static int closedPort() {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        ::close(fd);
        return ntohs(a.sin_port);
    }

private:
    std::unique_ptr<httplib::Server> server_;
    bool tls_ = false;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Received> received_;
    int status_ = 200;
    std::string answer_ = "{}";
    std::map<std::string, std::string> answerHeaders_;
    bool holding_ = false;
    size_t splitAt_ = 0;
    bool midBodyHold_ = false;
};

// Turns the loop (its turn hooks move the transfers on) and waits for network activity in
// between, until `done` holds; false after about ten seconds of real time. The manual clock
// does not move.
template <class Done>
bool turnUntil(Done done) {
    for (int i = 0; i < 400; ++i) {
        if (done()) return true;
        net::WebClient::instance().waitForActivity(25);
        clock::Loop::instance().advance(0);
    }
    return done();
}

} // namespace runtime::testing
