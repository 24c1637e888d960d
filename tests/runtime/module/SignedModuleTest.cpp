// Downloaded modules: opened only from a sealed copy whose bytes carry a good signature under
// the configured key, refused before any of their code runs otherwise; and the loader's signed
// load over https from a real server on 127.0.0.1 with a throw-away authority, every failure an
// "ioError".
#include "tests/support/RuntimeFixture.h"

#include "runtime/events/Event.h"
#include "runtime/module/Loader.h"
#include "runtime/module/ModuleFetch.h"
#include "runtime/module/ModuleLoader.h"
#include "runtime/module/ModuleVerifier.h"
#include "runtime/net/ServiceSettings.h"
#include "tests/runtime/fixtures/module/TestModuleApi.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestSigningKey.h"

#include <gmock/gmock.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace runtime;
using module::ModuleLoader;
using module::ModuleVerifier;
using runtime::testing::LoopbackServer;
using runtime::testing::TestCertificates;
using runtime::testing::TestSigningKey;
using ::testing::HasSubstr;

namespace {

// The refusal tests look for this text in the log as the trace of module code having run, so they
// clear the log first or start from a fresh fixture.
constexpr const char* CODE_RAN = "test module: its code runs";

// Binary mode matters because a signature covers the exact bytes of the file. A file that cannot
// be opened gives an empty string rather than an error.
std::string fileBytes(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The seals of every anonymous module copy open now.
std::vector<int> copySeals() {
    std::vector<int> seals;
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
        std::error_code ec2;
        // On Linux the link of a memfd descriptor reads "/memfd:" followed by the name it was
        // created with, so finding the text at position 0 is a prefix test. A link that cannot be
        // read comes back as an empty path and is passed over like any other descriptor.
        if (std::filesystem::read_symlink(e.path(), ec2).string().rfind("/memfd:module", 0) != 0) continue;
        seals.push_back(fcntl(std::stoi(e.path().filename().string()), F_GET_SEALS));
    }
    return seals;
}

class SignedModuleTest : public runtime::testing::RuntimeFixture {
protected:
    TestSigningKey key;
    // Kept const because it is the reference that signatures are made from; tests that need
    // damaged bytes change a copy.
    const std::string module = fileBytes(MW_TEST_MODULE);
};

TEST_F(SignedModuleTest, AWellSignedModuleOpensFromACopySealedAgainstChange) {
    ASSERT_FALSE(module.empty());
    auto loaded = ModuleLoader::loadSigned(module, key.sign(module), ModuleVerifier(key.publicKey()),
                                           "https://modules.example/test.so");
    ASSERT_TRUE(loaded) << loaded.error();
    // Moved out rather than copied, so that the result keeps no second handle on the module and
    // the reset further down really gives up the test's hold.
    auto m = std::move(*loaded);
    // The cast is not checked at run time, so the statics of TestRoot must really be of the type
    // that the shared test header declares.
    EXPECT_EQ(static_cast<const TestModuleStatics*>(m->findClass("TestRoot")->statics)->instances(), 1);
    EXPECT_EQ(m->url(), "https://modules.example/test.so");
    std::vector<int> seals = copySeals();
    ASSERT_EQ(seals.size(), 1u);
    // The write seal fixes the contents, the grow and shrink seals fix the length, and the last
    // one stops the set of seals from being changed. Masking lets further seals pass: on Linux the
    // four add up to 15, so a copy with 31 passes (31 & 15 is 15), while one without the write
    // seal has 7 and fails.
    const int wanted = F_SEAL_WRITE | F_SEAL_GROW | F_SEAL_SHRINK | F_SEAL_SEAL;
    EXPECT_EQ(seals[0] & wanted, wanted);
    m->unload();
    m.reset();
    // The copy is looked for only after the unload, the dropped handle and one turn of the loop,
    // so the test does not tell which of the three closes it.
    loop().advance(0);
    EXPECT_TRUE(copySeals().empty());
}

TEST_F(SignedModuleTest, AModuleThatFailsTheCheckIsNeverOpened) {
    std::string tampered = module;
    // Flipping one bit keeps the length the same, so nothing but the signature check can notice
    // the change.
    tampered[tampered.size() / 2] ^= 0x01;
    TestSigningKey stranger;
    struct Case {
        const char* what;
        std::string bytes, signature, publicKey;
        const char* error;
    };
    // 64 bytes make 88 base64 characters, 22 groups of 4 with "==" at the end. The 88 exclamation
    // marks therefore have the right length but the wrong alphabet, and the first 84 characters
    // carry just 63 bytes. The key that is no key has 12 characters, which hold at most 9 bytes
    // instead of 32. The empty module gets a proper signature of its own, so that its emptiness is
    // the reason for the refusal.
    const std::string good = key.sign(module);
    for (const Case& c : {
             Case{"one byte changed", tampered, good, key.publicKey(), "its signature does not match"},
             Case{"signed by another key", module, stranger.sign(module), key.publicKey(),
                  "its signature does not match"},
             Case{"no signature", module, "", key.publicKey(), "without a signature (X-Module-Signature)"},
             Case{"a signature that is no base64", module, std::string(88, '!'), key.publicKey(),
                  "no base64 text of 64"},
             Case{"a signature one byte short", module, good.substr(0, 84) + "==", key.publicKey(),
                  "no base64 text of 64"},
             Case{"a signature with text after it", module, good + "AAAA", key.publicKey(), "no base64 text of 64"},
             Case{"no key configured", module, good, "", "no public key is configured"},
             Case{"a key that is no key", module, good, "bm90IGEga2V5",
                  "public key is no base64 text of a 32-byte key"},
             Case{"nothing at all", "", key.sign(""), key.publicKey(), "it is empty"},
         }) {
        // Without this, a line logged by an earlier case would count against the present one.
        core::Log::clear();
        auto m = ModuleLoader::loadSigned(c.bytes, c.signature, ModuleVerifier(c.publicKey), "https://m.example/x.so");
        ASSERT_FALSE(m) << c.what;
        const std::string& error = m.error();
        EXPECT_THAT(error, HasSubstr("module https://m.example/x.so is not opened: ")) << c.what;
        EXPECT_THAT(error, HasSubstr(c.error)) << c.what;
        EXPECT_FALSE(core::Log::contains(CODE_RAN)) << c.what << ": the module's code ran";
        // The loop is not turned before this check: a refused module must have no copy open by the
        // time the call returns.
        EXPECT_TRUE(copySeals().empty()) << c.what << ": its copy was left open";
    }
}

TEST_F(SignedModuleTest, ASignedModuleWithAClassTableThatDoesNotFitIsRefused) {
    // Both files are signed with the configured key, so they get past the signature check and the
    // refusal has to come from their class table.
    for (const char* path : {MW_TEST_MODULE_V1, MW_TEST_MODULE_SHORT}) {
        std::string bytes = fileBytes(path);
        auto m =
            ModuleLoader::loadSigned(bytes, key.sign(bytes), ModuleVerifier(key.publicKey()), "https://m.example/v.so");
        ASSERT_FALSE(m) << path;
        EXPECT_THAT(m.error(), HasSubstr("has a class table of version")) << path;
    }
    loop().advance(0);
    EXPECT_TRUE(copySeals().empty());
}

class SignedLoadTest : public SignedModuleTest {
protected:
    void SetUp() override {
        SignedModuleTest::SetUp();
        certs = TestCertificates::get();
        // A fatal failure here skips the test body, but TearDown still runs; resetting the empty
        // pointers is harmless then.
        ASSERT_TRUE(certs);
        net::ServiceSettings settings;
        // The server's certificate comes from the throw-away authority, which a client does not
        // know unless it is given this file.
        settings.caFile = certs->authorityFile();
        net::ServiceSettings::useForTests(settings);
        server = std::make_unique<LoopbackServer>(certs);
        loader = std::make_shared<module::Loader>();
        stage().addChild(loader);
        loader->addEventListener(events::Event::COMPLETE, [this](events::Event&) { outcome = "complete"; });
        loader->addEventListener(events::Event::IO_ERROR, [this](events::Event& e) {
            // The downcast relies on IO_ERROR being dispatched with an ErrorEvent, whose text
            // carries the reason that the tests search.
            outcome = "ioError: " + static_cast<events::ErrorEvent&>(e).text;
        });
    }
    void TearDown() override {
        loader.reset();
        server.reset();
        SignedModuleTest::TearDown();
    }
    // Serves `bytes` with `signature` in the signature header (none when empty).
    void serve(const std::string& bytes, const std::string& signature) {
        server->answerWith(200, bytes);
        if (!signature.empty()) server->answerWithHeader(ModuleVerifier::SIGNATURE_HEADER, signature);
    }
    // Turns the loop (frames too, for the completion) until the load has ended.
    bool ended() {
        // The outcome must be empty when a load starts, or this returns at once with the result of
        // the load before.
        return runtime::testing::turnUntil([&] {
            loop().nextFrame();
            return !outcome.empty();
        });
    }

    const TestCertificates* certs = nullptr;
    std::unique_ptr<LoopbackServer> server;
    std::shared_ptr<module::Loader> loader;
    std::string outcome;
};

TEST_F(SignedLoadTest, AModuleFromHttpsWithItsSignatureInTheAnswerLoads) {
    serve(module, key.sign(module));
    loader->loadSigned(server->url("/ads/test.so"), key.publicKey());
    EXPECT_TRUE(loader->loading());
    ASSERT_TRUE(ended());
    EXPECT_EQ(outcome, "complete");
    ASSERT_TRUE(loader->content());
    EXPECT_EQ(loader->module()->url(), server->url("/ads/test.so"));
    EXPECT_EQ(server->count(), 1u) << "one request brings module and signature";
    loader->unloadAndStop();
}

TEST_F(SignedLoadTest, EveryFailedSignedLoadIsAnIoErrorAndRunsNothing) {
    std::string tampered = module;
    tampered[tampered.size() / 3] ^= 0x20;
    // Nobody listens on this port, so the connection itself fails and no server sees a request.
    const std::string closed = "https://127.0.0.1:" + std::to_string(LoopbackServer::closedPort()) + "/m.so";
    struct Case {
        const char* what;
        // The lambdas capture by reference and run after the loop has replaced the server, so each
        // one sets up the server of its own case.
        std::function<void()> prepare;
        // The address, on the case's own server unless it is a whole address.
        std::string url, publicKey;
        const char* error;
        bool fetched;
    };
    for (const Case& c : {
             Case{"unreachable", [] {}, closed, key.publicKey(), "cannot download module ", false},
             Case{"not found", [&] { server->answerWith(404, "no"); }, "/m.so", key.publicKey(),
                  "the server answered 404", true},
             Case{"unsigned", [&] { serve(module, ""); }, "/m.so", key.publicKey(), "without a signature", true},
             Case{"tampered", [&] { serve(tampered, key.sign(module)); }, "/m.so", key.publicKey(),
                  "its signature does not match", true},
             Case{"plain http", [&] { serve(module, key.sign(module)); }, "http://127.0.0.1:9/m.so", key.publicKey(),
                  "only https addresses are fetched", false},
             Case{"no key", [&] { serve(module, key.sign(module)); }, "/m.so", "", "no public key is configured",
                  false},
             Case{"too slow",
                  [&] {
                      serve(module, key.sign(module));
                      // The answer is held back, so the download can end only through the short
                      // time limit set next. The request has still arrived, which is why this case
                      // counts as fetched.
                      server->hold();
                      module::ModuleFetch::useTotalTimeoutForTests(300);
                  },
                  "/m.so", key.publicKey(), "cannot download module", true},
         }) {
        core::Log::clear();
        // A new server starts with a request count of zero and without the answer or signature
        // header of the case before.
        server = std::make_unique<LoopbackServer>(certs);
        outcome.clear();
        c.prepare();
        // "/m.so" becomes an address on the current server, whose port is not known when the table
        // is built; an address that starts with "https:" or "http:" is used as it stands.
        loader->loadSigned(c.url[0] == '/' ? server->url(c.url) : c.url, c.publicKey);
        ASSERT_TRUE(ended()) << c.what;
        EXPECT_THAT(outcome, HasSubstr("ioError: ")) << c.what;
        EXPECT_THAT(outcome, HasSubstr(c.error)) << c.what;
        EXPECT_EQ(loader->module(), nullptr) << c.what;
        EXPECT_FALSE(core::Log::contains(CODE_RAN)) << c.what << ": the module's code ran";
        // In the case without a key the server has a well-signed module ready, so a count of zero
        // shows that the load is refused before anything is requested.
        EXPECT_EQ(server->count(), c.fetched ? 1u : 0u) << c.what;
        server->release();
        module::ModuleFetch::reset();
    }
}

TEST_F(SignedLoadTest, UnloadingDuringTheDownloadEndsItSilently) {
    serve(module, key.sign(module));
    server->hold();
    loader->loadSigned(server->url("/m.so"), key.publicKey());
    // Waits for the request to reach the server, so that the unload really meets a download in
    // progress.
    ASSERT_TRUE(runtime::testing::turnUntil([&] { return server->count() == 1; }));
    loader->unloadAndStop();
    EXPECT_FALSE(loader->loading());
    EXPECT_EQ(net::WebClient::instance().activeCount(), 0u);
    server->release();
    // With the answer released, these frames give a late result the chance to show up; silence
    // while the server still held it would prove nothing.
    for (int i = 0; i < 10; ++i) loop().nextFrame();
    EXPECT_TRUE(outcome.empty());
    EXPECT_FALSE(core::Log::contains(CODE_RAN));
}

} // namespace
