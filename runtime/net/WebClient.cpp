/*
 * Runs HTTP requests on one libcurl multi handle, driven by the loop's turn hook. send() sets up
 * an easy handle inside a Transfer, adds it to the multi handle and starts the hook. Each turn
 * pump() lets libcurl move data into the Transfers through the write and header callbacks, then
 * reports progress, takes ended transfers out of the list and hands them to finish(). The sender's
 * callbacks run only after curl_multi_perform has returned, so they may send or cancel. The hook
 * leaves the loop once no transfer is left.
 */
#include "runtime/net/WebClient.h"

#include "runtime/clock/Loop.h"
#include "runtime/core/Guard.h"

#include <algorithm>
#include <cctype>
#include <curl/curl.h>
#include <string_view>

namespace runtime::net {

// One request from send() to its completion. libcurl holds raw pointers to this object and its
// errorText, so it lives on the heap and keeps its address when its unique_ptr moves between
// lists.
struct WebClient::Transfer {
    RequestId id = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    Done done;
    std::function<void(double, double)> progress;
    // The byte count last given to `progress`; -1 matches no real count, so a first report is made
    // even at 0 bytes.
    double reported = -1;
    core::DomainId domain = core::HOST_DOMAIN;
    size_t maxBytes = 0;
    // Bytes taken in the current turn; past the share of a turn the transfer waits, paused,
    // for the next one.
    size_t takenThisTurn = 0;
    bool paused = false;
    // Summed over every answer of the transfer, redirects included; it is not reset when `headers`
    // is cleared.
    size_t headerBytes = 0;
    WebResponse response;
    char errorText[CURL_ERROR_SIZE] = {};

    // libcurl does not copy the header list, so the easy handle that uses it goes first. The
    // handle must already be out of the multi handle.
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }
};

namespace {

std::unique_ptr<WebClient>& current() {
    static std::unique_ptr<WebClient> client;
    return client;
}

// The sizes are compared first because this form of std::equal reads as many letters from `b` as
// `a` has. The letters go to tolower as unsigned char, since a negative char is undefined there.
bool sameLetters(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

// " text/html\r\n" has from = 1 and to = 9, which gives "text/html"; text of blanks alone gives an
// empty string.
std::string trimmed(std::string_view text) {
    size_t from = text.find_first_not_of(" \t\r\n"), to = text.find_last_not_of(" \t\r\n");
    return from == std::string_view::npos ? "" : std::string(text.substr(from, to - from + 1));
}

} // namespace

// Searches from the back, so the last of several headers with the same name wins.
std::string WebResponse::header(const std::string& name) const {
    for (auto it = headers.rbegin(); it != headers.rend(); ++it)
        if (sameLetters(it->first, name)) return it->second;
    return "";
}

WebClient& WebClient::instance() {
    if (!current()) {
        current().reset(new WebClient());
        // Outlives reset(), so the unload hook is added once however often the client is made
        // anew. The hook looks the client up through current() and does nothing while there is
        // none.
        static bool hooked = false;
        if (!hooked) {
            hooked = true;
            core::Domain::addUnloadHook([](core::DomainId d) {
                if (current()) current()->cancelDomain(d);
            });
        }
    }
    return *current();
}

void WebClient::reset() { current().reset(); }

WebClient::WebClient()
    : hook_([this] {
          // A callback run by pump() may reset the client and destroy `this`, so the answer is
          // read through current() instead.
          pump();
          return current() && !current()->transfers_.empty();
      }) {
    // A static's initialiser runs once per process, which sets libcurl up before the first multi
    // handle and not again for later clients.
    static bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)initialised;
    multi_ = curl_multi_init();
}

// Order matters: the easy handles leave the multi handle, then are freed with their transfers, and
// the multi handle is freed last.
WebClient::~WebClient() {
    CURLM* multi = static_cast<CURLM*>(multi_);
    for (auto& t : transfers_) curl_multi_remove_handle(multi, t->easy);
    transfers_.clear();
    curl_multi_cleanup(multi);
}

WebClient::RequestId WebClient::send(WebRequest request, Done done) {
    auto t = std::make_unique<Transfer>();
    t->id = nextId_++;
    t->done = std::move(done);
    t->progress = std::move(request.onProgress);
    t->domain = core::Domain::current();
    t->maxBytes = request.maxResponseBytes;
    t->easy = curl_easy_init();
    CURL* e = t->easy;
    // libcurl copies string options, so `request` may end with this call.
    curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
    // Only web addresses, also after redirects: never file:, never another scheme.
    const char* schemes = request.httpsOnly ? "https" : "http,https";
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, schemes);
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, schemes);
    if (!request.caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, request.caFile.c_str());
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, request.timeoutMs);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, request.connectTimeoutMs);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, request.lowSpeedBytesPerSecond);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, request.lowSpeedSeconds);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
    curl_easy_setopt(e, CURLOPT_USERAGENT, "marshwell-runtime/1");
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(
        e, CURLOPT_WRITEFUNCTION, +[](char* data, size_t size, size_t count, void* user) -> size_t {
            auto* transfer = static_cast<Transfer*>(user);
            const size_t n = size * count;
            std::string& body = transfer->response.body;
            // Answering less than was given makes libcurl end the transfer with an error.
            if (body.size() + n > transfer->maxBytes) return 0;
            // The share is checked before this chunk is counted, so a turn can pass
            // RECEIVED_PER_TURN by up to one chunk. A chunk answered with a pause is not consumed:
            // libcurl delivers it again after pump() resumes the transfer.
            if (transfer->takenThisTurn >= RECEIVED_PER_TURN) {
                transfer->paused = true;
                return CURL_WRITEFUNC_PAUSE;
            }
            transfer->takenThisTurn += n;
            // Room for the whole answer at once: growing a large body step by step would copy it
            // over and over, within the loop's turns.
            if (body.empty()) {
                curl_off_t announced = -1;
                curl_easy_getinfo(transfer->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
                // The announced length is the server's word, so it never reserves more than
                // maxBytes; an unknown length (-1) reserves nothing.
                if (announced > 0) body.reserve(std::min(size_t(announced), transfer->maxBytes));
            }
            body.append(data, n);
            return n;
        });
    curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
    curl_easy_setopt(
        e, CURLOPT_HEADERFUNCTION, +[](char* data, size_t size, size_t count, void* user) -> size_t {
            auto* transfer = static_cast<Transfer*>(user);
            const size_t n = size * count;
            transfer->headerBytes += n;
            if (transfer->headerBytes > MAX_HEADER_BYTES) return 0;
            std::string_view line(data, n);
            auto& headers = transfer->response.headers;
            // A status line starts the headers of another answer (a redirect's, or after "100 Continue").
            if (line.rfind("HTTP/", 0) == 0)
                headers.clear();
            else if (size_t colon = line.find(':'); colon != std::string_view::npos)
                headers.emplace_back(trimmed(line.substr(0, colon)), trimmed(line.substr(colon + 1)));
            return n;
        });
    for (const auto& h : request.headers) t->headers = curl_slist_append(t->headers, h.c_str());
    if (t->headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
    if (request.method == "POST" || !request.body.empty()) {
        // The size has to be set before COPYPOSTFIELDS: libcurl copies that many bytes, and
        // without it would stop at the first zero byte of the body.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
        curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, request.body.c_str());
    }
    // Changes only the method word of the request; a body set above is still sent.
    if (request.method != "GET" && request.method != "POST")
        curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    curl_multi_add_handle(static_cast<CURLM*>(multi_), e);
    const RequestId id = t->id;
    transfers_.push_back(std::move(t));
    hook_.start();
    return id;
}

// An id that is unknown or has already ended is ignored. The handle leaves the multi handle before
// erase() frees it.
void WebClient::cancel(RequestId id) {
    auto it = std::find_if(transfers_.begin(), transfers_.end(), [&](const auto& t) { return t->id == id; });
    if (it == transfers_.end()) return;
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), (*it)->easy);
    transfers_.erase(it);
}

void WebClient::cancelDomain(core::DomainId domain) {
    // cancel() erases from transfers_, which would break a loop over that list, so the ids are
    // gathered first.
    std::vector<RequestId> ids;
    for (auto& t : transfers_)
        if (t->domain == domain) ids.push_back(t->id);
    for (RequestId id : ids) cancel(id);
}

size_t WebClient::activeCount() const { return transfers_.size(); }

void WebClient::pump() {
    if (transfers_.empty()) return;
    CURLM* multi = static_cast<CURLM*>(multi_);
    for (auto& t : transfers_) {
        // Both fields are reset before resuming, because curl_easy_pause may call the write
        // callback at once. If that pauses again, clearing `paused` afterwards would lose the mark
        // and the transfer would never be resumed.
        t->takenThisTurn = 0;
        if (t->paused) {
            t->paused = false;
            curl_easy_pause(t->easy, CURLPAUSE_CONT);
        }
    }
    int running = 0;
    curl_multi_perform(multi, &running);
    // Comes before the ended transfers are taken out, so a last change of the byte count is
    // reported before their completion.
    reportProgress();
    std::vector<std::unique_ptr<Transfer>> ended;
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        auto it = std::find_if(transfers_.begin(), transfers_.end(),
                               [&](const auto& t) { return t->easy == msg->easy_handle; });
        if (it == transfers_.end()) continue;
        Transfer& t = **it;
        // Copied now because `msg` is no longer valid once its handle is removed from the multi
        // handle.
        const CURLcode result = msg->data.result;
        if (result == CURLE_OK) {
            curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &t.response.status);
        } else {
            // A failed transfer keeps nothing of a partial answer, so a body cut off midway cannot
            // pass for a whole one.
            t.response.status = 0;
            t.response.body.clear();
            t.response.headers.clear();
            t.response.error = t.errorText[0] ? t.errorText : curl_easy_strerror(result);
        }
        curl_multi_remove_handle(multi, t.easy);
        ended.push_back(std::move(*it));
        transfers_.erase(it);
    }
    finish(std::move(ended));
}

void WebClient::reportProgress() {
    struct Step {
        RequestId id;
        double loaded, total;
    };
    std::vector<Step> steps;
    for (auto& t : transfers_) {
        if (!t->progress) continue;
        curl_off_t loaded = 0, total = -1;
        curl_easy_getinfo(t->easy, CURLINFO_SIZE_DOWNLOAD_T, &loaded);
        curl_easy_getinfo(t->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
        if (double(loaded) == t->reported) continue;
        t->reported = double(loaded);
        steps.push_back({t->id, double(loaded), total > 0 ? double(total) : 0.0});
    }
    // A progress callback may cancel transfers: each step looks its transfer up again.
    for (const Step& step : steps) {
        auto it = std::find_if(transfers_.begin(), transfers_.end(), [&](const auto& t) { return t->id == step.id; });
        if (it == transfers_.end() || !core::Domain::isAlive((*it)->domain)) continue;
        // A copy, since the callback may cancel its own transfer and would otherwise destroy the
        // function while it runs.
        auto progress = (*it)->progress;
        core::Domain::Scope scope((*it)->domain);
        core::guarded("web request progress", [&] { progress(step.loaded, step.total); });
        clock::Loop::endOfEvent();
    }
}

// Owns the ended transfers until all callbacks have returned, so each response stays valid during
// its call. A transfer whose domain is no longer alive is dropped without a call.
void WebClient::finish(std::vector<std::unique_ptr<Transfer>> ended) {
    // Callbacks may send or cancel requests: the transfers that ended are out of the list already.
    for (auto& t : ended) {
        if (!t->done) continue;
        if (!core::Domain::isAlive(t->domain)) continue;
        core::Domain::Scope scope(t->domain);
        core::guarded("web request completion", [&] { t->done(t->response); });
        clock::Loop::endOfEvent();
    }
}

// Returns at once with no transfers; otherwise activity may end the wait before `ms` is over.
void WebClient::waitForActivity(int ms) {
    if (transfers_.empty()) return;
    int ready = 0;
    curl_multi_poll(static_cast<CURLM*>(multi_), nullptr, 0, ms, &ready);
    pump();
}

} // namespace runtime::net
