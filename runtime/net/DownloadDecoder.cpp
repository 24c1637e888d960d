#include "runtime/net/DownloadDecoder.h"

#include "runtime/clock/Loop.h"
#include "runtime/core/Domain.h"
#include "runtime/core/Guard.h"
#include "runtime/net/TurnHook.h"
#include "runtime/sound/SoundDecoder.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace runtime::net {
namespace {

using Kind = DownloadDecoder::Kind;
using Result = DownloadDecoder::Result;

DownloadDecoder::Result decodePicture(const std::string& bytes, size_t maxDecodedBytes) {
    Result r;
    auto picture = bitmap::BitmapData::fromPng(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                                               maxDecodedBytes);
    if (!picture) {
        r.error = picture.error();
        return r;
    }
    r.picture = std::move(*picture);
    r.decodedBytes = size_t(r.picture->width()) * size_t(r.picture->height()) * 4;
    return r;
}

DownloadDecoder::Result decodeSound(const std::string& bytes, size_t maxDecodedBytes) {
    Result r;
    auto sound = sound::SoundDecoder::decode(bytes.data(), bytes.size(), maxDecodedBytes);
    if (!sound) {
        r.error = sound.error();
        return r;
    }
    r.sound = std::move(*sound);
    r.decodedBytes = r.sound->samples().size() * sizeof(int16_t);
    return r;
}

struct Job {
    DownloadDecoder::Id id;
    std::string bytes;
    size_t maxDecodedBytes;
    DownloadDecoder::Decoder decoder;
};
struct Finished {
    DownloadDecoder::Id id;
    Result result;
};
// The asker's side of a job: touched on the loop's thread only.
struct Waiting {
    DownloadDecoder::Done done;
    core::DomainId domain;
};

void deliver();

struct State {
    // Shared with the worker, under `mutex`.
    std::mutex mutex;
    std::condition_variable work, ready;
    std::deque<Job> jobs;
    std::vector<Finished> finished;
    bool stopping = false;
    std::thread worker;

    // The loop's thread only.
    std::unordered_map<DownloadDecoder::Id, Waiting> waiting;
    DownloadDecoder::Decoder testDecoders[2];
    DownloadDecoder::Id nextId = 1; // never reused, not even after a reset
    TurnHook hook{[] {
        deliver();
        return !state().waiting.empty();
    }};

    State() {
        core::Domain::addUnloadHook([](core::DomainId d) {
            std::erase_if(state().waiting, [&](const auto& w) { return w.second.domain == d; });
        });
    }
    static State& state();
};

// Never destroyed: the worker may still wait on it while the process exits.
State& State::state() {
    static State* s = new State();
    return *s;
}
State& state() { return State::state(); }

void work() {
    State& s = state();
    std::unique_lock lock(s.mutex);
    for (;;) {
        s.work.wait(lock, [&] { return s.stopping || !s.jobs.empty(); });
        if (s.stopping) return;
        Job job = std::move(s.jobs.front());
        s.jobs.pop_front();
        lock.unlock();
        Result result;
        try {
            result = job.decoder(job.bytes, job.maxDecodedBytes);
        } catch (const std::exception& e) {
            result = {};
            result.error = std::string("decoding failed: ") + e.what();
        } catch (...) {
            result = {};
            result.error = "decoding failed";
        }
        lock.lock();
        s.finished.push_back({job.id, std::move(result)});
        s.ready.notify_all();
    }
}

void deliver() {
    State& s = state();
    std::vector<Finished> done;
    {
        std::lock_guard lock(s.mutex);
        done.swap(s.finished);
    }
    for (Finished& f : done) {
        auto it = s.waiting.find(f.id);
        if (it == s.waiting.end()) continue;
        Waiting w = std::move(it->second);
        s.waiting.erase(it);
        if (!core::Domain::isAlive(w.domain)) continue;
        core::Domain::Scope scope(w.domain);
        core::guarded("download decoding", [&] { w.done(f.result); });
        clock::Loop::endOfEvent();
    }
}

} // namespace

DownloadDecoder::Id DownloadDecoder::start(Kind kind, std::string bytes, size_t maxDecodedBytes, Done done) {
    State& s = state();
    const Id id = s.nextId++;
    s.waiting.emplace(id, Waiting{std::move(done), core::Domain::current()});
    Decoder decoder = s.testDecoders[int(kind)];
    if (!decoder) decoder = standard(kind);
    {
        std::lock_guard lock(s.mutex);
        s.jobs.push_back({id, std::move(bytes), maxDecodedBytes, std::move(decoder)});
        if (!s.worker.joinable()) s.worker = std::thread(work);
    }
    s.work.notify_one();
    s.hook.start();
    return id;
}

void DownloadDecoder::cancel(Id id) {
    State& s = state();
    s.waiting.erase(id);
    std::lock_guard lock(s.mutex);
    std::erase_if(s.jobs, [&](const Job& j) { return j.id == id; });
}

size_t DownloadDecoder::pending() { return state().waiting.size(); }

void DownloadDecoder::waitForResult(int ms) {
    State& s = state();
    if (s.waiting.empty()) return;
    std::unique_lock lock(s.mutex);
    s.ready.wait_for(lock, std::chrono::milliseconds(ms), [&] { return !s.finished.empty(); });
}

DownloadDecoder::Decoder DownloadDecoder::standard(Kind kind) {
    return kind == Kind::PICTURE ? &decodePicture : &decodeSound;
}

void DownloadDecoder::setDecoderForTests(Kind kind, Decoder decoder) {
    state().testDecoders[int(kind)] = std::move(decoder);
}

void DownloadDecoder::reset() {
    State& s = state();
    {
        std::lock_guard lock(s.mutex);
        s.stopping = true;
        s.jobs.clear();
    }
    s.work.notify_all();
    if (s.worker.joinable()) s.worker.join();
    std::vector<Finished> dropped;
    {
        std::lock_guard lock(s.mutex);
        dropped.swap(s.finished);
        s.stopping = false;
    }
    s.waiting.clear();
    for (auto& d : s.testDecoders) d = nullptr;
}

} // namespace runtime::net
