// Fuzz target: the remote advertisement's way in. A loader fetches a module signed over https
// from a server of the run's own on 127.0.0.1 (with a throw-away certificate authority), as the
// ad host does, and every input is one answer: the module's bytes with a signature header that
// is any text, or the signature of the run's own key over bytes that then arrive cut short or
// with one byte changed. Whatever arrives, the load ends as a failure and none of it reaches
// the dynamic loader: this target counts the opens of the loader's sealed copies.
#include "runtime/clock/Loop.h"
#include "runtime/events/Event.h"
#include "runtime/module/Loader.h"
#include "runtime/module/ModuleVerifier.h"
#include "runtime/net/ServiceSettings.h"
#include "runtime/net/WebClient.h"
#include "tests/support/TestCertificates.h"

#include "tests/fuzz/FuzzSupport.h"

#include <dlfcn.h>
#include <httplib.h>
#include <sodium.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

// Every dlopen of this program passes here first; the loader opens its copies through
// /proc/self/fd paths, and those are counted.
std::atomic<int> copiesOpened{0};
extern "C" void* __interceptor_dlopen(const char* file, int flags) __attribute__((weak));
extern "C" void* dlopen(const char* file, int flags) {
    if (file && std::strncmp(file, "/proc/self/fd/", 14) == 0) copiesOpened++;
    if (__interceptor_dlopen) return __interceptor_dlopen(file, flags);
    static auto next = reinterpret_cast<void* (*)(const char*, int)>(dlsym(RTLD_NEXT, "dlopen"));
    return next(file, flags);
}

namespace {

// The run's key pair and the https server that sends the input's answer.
class Answerer {
public:
    Answerer() {
        if (sodium_init() < 0) std::abort();
        crypto_sign_keypair(publicKey_, secretKey_);
        char b64[sodium_base64_ENCODED_LEN(crypto_sign_PUBLICKEYBYTES, sodium_base64_VARIANT_ORIGINAL)];
        sodium_bin2base64(b64, sizeof b64, publicKey_, sizeof publicKey_, sodium_base64_VARIANT_ORIGINAL);
        publicKeyText = b64;
        const auto* certificates = runtime::testing::TestCertificates::get();
        if (!certificates) std::abort();
        authority = certificates->authorityFile();
        server_ = std::make_unique<httplib::SSLServer>(certificates->serverCertificate().c_str(),
                                                       certificates->serverKey().c_str());
        server_->set_keep_alive_max_count(1);
        server_->Get(".*", [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            res.set_header(runtime::module::ModuleVerifier::SIGNATURE_HEADER, signature_);
            res.set_content(body_, "application/octet-stream");
        });
        const int port = server_->bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        while (!server_->is_running()) std::this_thread::yield();
        url = "https://127.0.0.1:" + std::to_string(port) + "/GameAds.so";
    }
    // The base64 text of the run's signature over `bytes`.
    std::string sign(const std::string& bytes) const {
        unsigned char sig[crypto_sign_BYTES];
        crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                             secretKey_);
        char b64[sodium_base64_ENCODED_LEN(crypto_sign_BYTES, sodium_base64_VARIANT_ORIGINAL)];
        sodium_bin2base64(b64, sizeof b64, sig, sizeof sig, sodium_base64_VARIANT_ORIGINAL);
        return b64;
    }
    void answer(std::string signature, std::string body) {
        std::lock_guard lock(mutex_);
        signature_ = std::move(signature);
        body_ = std::move(body);
    }

    std::string url, publicKeyText, authority;

private:
    unsigned char publicKey_[crypto_sign_PUBLICKEYBYTES], secretKey_[crypto_sign_SECRETKEYBYTES];
    std::unique_ptr<httplib::SSLServer> server_;
    std::thread thread_;
    std::mutex mutex_;
    std::string signature_, body_;
};

Answerer* answerer;

// A header value the server can send: no line breaks or NUL.
std::string headerText(std::string text) {
    for (char& c : text)
        if (c == '\r' || c == '\n' || c == '\0') c = ' ';
    return text;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startRun();
    // This run's server is reached directly.
    ::setenv("NO_PROXY", "127.0.0.1", 1);
    ::setenv("no_proxy", "127.0.0.1", 1);
    answerer = new Answerer(); // serves for the whole run
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t mode = data[0] % 3;
    std::string bytes(fuzz::text(data + 1, size - 1));
    switch (mode) {
    case 0: {
        // Any signature text before the bytes: the first up to 100 bytes of the input.
        const size_t cut = std::min<size_t>(bytes.size(), std::min<size_t>(100, data[0] / 3));
        answerer->answer(headerText(bytes.substr(0, cut)), bytes.substr(cut));
        break;
    }
    case 1: answerer->answer(answerer->sign(bytes), bytes.empty() ? "x" : bytes.substr(0, bytes.size() / 2)); break;
    default: {
        const std::string signature = answerer->sign(bytes);
        if (bytes.empty())
            bytes = "x";
        else
            bytes[bytes.size() / 3] = char(bytes[bytes.size() / 3] ^ 1);
        answerer->answer(signature, bytes);
        break;
    }
    }

    runtime::net::ServiceSettings settings;
    settings.caFile = answerer->authority;
    runtime::net::ServiceSettings::useForTests(settings);
    const int opensBefore = copiesOpened;
    bool failed = false, loaded = false;
    {
        auto loader = std::make_shared<runtime::module::Loader>();
        loader->addEventListener(runtime::events::Event::IO_ERROR, [&](runtime::events::Event&) { failed = true; });
        loader->addEventListener(runtime::events::Event::COMPLETE, [&](runtime::events::Event&) { loaded = true; });
        loader->loadSigned(answerer->url, answerer->publicKeyText);
        auto& loop = runtime::clock::Loop::instance();
        // An answer on 127.0.0.1 takes milliseconds; a load still going after some thousand
        // frames has hung. The load's end is told on the turn after it.
        for (int frame = 0; loader->loading(); ++frame) {
            if (frame == 5000) std::abort();
            runtime::net::WebClient::instance().waitForActivity(25);
            loop.nextFrame();
        }
        loop.advance(0);
        loader->unloadAndStop();
    }
    // None of what arrived is the signed module: it fails, and it is never opened.
    if (loaded || !failed || copiesOpened != opensBefore) __builtin_trap();
    fuzz::freshModule();
    return 0;
}
