/*
 * Runs one GET through the web client and sends each ending, a refused scheme included, through
 * arrive, which stores the outcome and schedules deliver on the loop. The client and loop
 * callbacks hold weak pointers, so the caller's shared pointer is what keeps a fetch alive. Both
 * callbacks zero their id, and cancel skips an id that is zero.
 */
#include "engine/core/WebFetch.h"

#include "runtime/clock/Loop.h"

#include <algorithm>
#include <cctype>

namespace engine::core {

namespace {
// One limit shared by all fetches; start copies it into the request, so a later change leaves
// running transfers alone.
long& timeoutSetting() {
    static long ms = WebFetch::DEFAULT_TIMEOUT_MS;
    return ms;
}
} // namespace

long WebFetch::timeoutMs() { return timeoutSetting(); }
// Zero and negative limits become 1 ms.
void WebFetch::setTimeoutMs(long ms) { timeoutSetting() = std::max(1L, ms); }
void WebFetch::reset() { timeoutSetting() = DEFAULT_TIMEOUT_MS; }

bool WebFetch::isWebAddress(std::string_view url) {
    auto starts = [&](std::string_view prefix) {
        if (url.size() < prefix.size()) return false;
        for (size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        return true;
    };
    return starts("http://") || starts("https://");
}

WebFetch::WebFetch(Done done) : done_(std::move(done)) {}

WebFetch::~WebFetch() { cancel(); }

std::shared_ptr<WebFetch> WebFetch::start(const std::string& url, Done done, Progress progress) {
    std::shared_ptr<WebFetch> fetch(new WebFetch(std::move(done)));
    fetch->startFrame_ = runtime::clock::Loop::instance().frameCount();
    if (!isWebAddress(url)) {
        fetch->arrive({false, {}, "only http and https addresses are fetched"});
        return fetch;
    }
    runtime::net::WebRequest request;
    request.url = url;
    request.timeoutMs = timeoutMs();
    // Connecting never gets longer than the whole transfer: a limit of 2000 gives 2000 here, the
    // default 30000 gives 5000.
    request.connectTimeoutMs = std::min(CONNECT_TIMEOUT_MS, timeoutMs());
    std::weak_ptr<WebFetch> weak = fetch;
    if (progress)
        request.onProgress = [weak, progress = std::move(progress)](double loaded, double total) {
            // cancel empties done_, so progress falls silent even while someone still holds the
            // fetch.
            if (auto self = weak.lock(); self && self->done_) progress(loaded, total);
        };
    fetch->request_ =
        runtime::net::WebClient::instance().send(std::move(request), [weak](runtime::net::WebResponse& r) {
            auto self = weak.lock();
            if (!self) return;
            self->request_ = 0;
            if (!r.error.empty())
                self->arrive({false, {}, r.error});
            else if (!r.ok())
                self->arrive({false, {}, "HTTP status " + std::to_string(r.status)});
            else
                self->arrive({true, std::move(r.body), {}});
        });
    return fetch;
}

void WebFetch::cancel() {
    if (request_) runtime::net::WebClient::instance().cancel(request_);
    request_ = 0;
    // Task ids are never reused by a later loop, so this cannot cancel another task.
    if (delivery_ && runtime::clock::Loop::exists()) runtime::clock::Loop::instance().cancel(delivery_);
    delivery_ = 0;
    done_ = nullptr;
}

void WebFetch::arrive(Outcome outcome) {
    outcome_ = std::move(outcome);
    scheduleDelivery();
}

void WebFetch::scheduleDelivery() {
    auto& loop = runtime::clock::Loop::instance();
    std::weak_ptr<WebFetch> weak = weak_from_this();
    delivery_ = loop.schedule(loop.nextFrameTime(), [weak] {
        if (auto self = weak.lock()) self->deliver();
    });
}

void WebFetch::deliver() {
    // A fetch started in frame 7 is put off again if this runs while the count is 7, and delivered
    // once it reads 8.
    delivery_ = 0;
    // Scheduled during the very frame that started the fetch: wait for the next one.
    if (runtime::clock::Loop::instance().frameCount() <= startFrame_) return scheduleDelivery();
    // Emptied before the call, so the callback runs at most once and may itself call cancel.
    Done done = std::move(done_);
    done_ = nullptr;
    if (done) done(outcome_);
}

} // namespace engine::core
