#pragma once
// A real HTTP server on 127.0.0.1 that serves asset files for the download tests: each path
// answers with its bytes and status, cut short in the middle, never (a stall that only the
// client's time-out ends), or one byte every few seconds. A gate can hold answers back and let
// them go one by one. It runs on its own threads; what it received is read under its lock.
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine::test {

class AssetServer {
public:
    enum class Mode { NORMAL, TRUNCATED, STALL, TRICKLE };
    static constexpr auto TRICKLE_PAUSE = std::chrono::seconds(3);

    AssetServer() {
        server_.Get(".*", [this](const httplib::Request& req, httplib::Response& res) { answer(req, res); });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() only ends a server that already runs.
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~AssetServer() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            limit_ = UNLIMITED;
        }
        changed_.notify_all();
        server_.stop();
        thread_.join();
    }

    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    void serve(const std::string& path, std::string body, int status = 200, Mode mode = Mode::NORMAL) {
        std::lock_guard lock(mutex_);
        files_[path] = {std::move(body), status, mode};
    }
    // From now on answers wait; allow() lets the next one go, allowAll() every one.
    void hold() {
        std::lock_guard lock(mutex_);
        limit_ = answered_;
    }
    void allow() {
        {
            std::lock_guard lock(mutex_);
            if (limit_ != UNLIMITED) ++limit_;
        }
        changed_.notify_all();
    }
    void allowAll() {
        {
            std::lock_guard lock(mutex_);
            limit_ = UNLIMITED;
        }
        changed_.notify_all();
    }
    // Path and query of every request, in arrival order.
    std::vector<std::string> received() const {
        std::lock_guard lock(mutex_);
        return received_;
    }
    size_t arrived() const {
        std::lock_guard lock(mutex_);
        return received_.size();
    }

private:
    struct File {
        std::string body;
        int status;
        Mode mode;
    };

    void answer(const httplib::Request& req, httplib::Response& res) {
        std::unique_lock lock(mutex_);
        received_.push_back(req.target);
        changed_.wait(lock, [this] { return limit_ == UNLIMITED || answered_ < limit_; });
        ++answered_;
        auto it = files_.find(req.path);
        if (it == files_.end()) {
            res.status = 404;
            return;
        }
        File file = it->second;
        if (file.mode == Mode::STALL) {
            changed_.wait_for(lock, std::chrono::seconds(30), [this] { return stopping_; });
            return;
        }
        lock.unlock();
        res.status = file.status;
        if (file.mode == Mode::NORMAL) {
            res.set_content(file.body, "application/octet-stream");
            return;
        }
        const size_t total = file.body.size();
        if (file.mode == Mode::TRICKLE) {
            // Promises the whole body and sends it one byte at a time, a pause before each.
            res.set_content_provider(
                total, "application/octet-stream",
                [this, body = std::move(file.body)](size_t offset, size_t, httplib::DataSink& sink) {
                    std::unique_lock wait(mutex_);
                    if (changed_.wait_for(wait, TRICKLE_PAUSE, [this] { return stopping_; })) return false;
                    wait.unlock();
                    return sink.write(body.data() + offset, 1);
                });
            return;
        }
        // Promises the whole body, sends half of it and drops the connection.
        res.set_content_provider(total, "application/octet-stream",
                                 [body = std::move(file.body)](size_t, size_t, httplib::DataSink& sink) {
                                     sink.write(body.data(), body.size() / 2);
                                     return false;
                                 });
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::string, File> files_;
    std::vector<std::string> received_;
    static constexpr long UNLIMITED = -1;
    long limit_ = UNLIMITED;
    long answered_ = 0;
    bool stopping_ = false;
};

} // namespace engine::test
