// Loading modules: every load a copy of its own opened inside its own domain, the root made
// there, the module's address, refusal of files that are no module or whose table does not
// fit, the start's errors reaching the domain's handler, and unloading that stops all the
// module started and releases its copy.
#include "tests/support/RuntimeFixture.h"

#include "runtime/core/Guard.h"
#include "runtime/events/KeyboardEvent.h"
#include "runtime/events/MouseEvent.h"
#include "runtime/module/ElfImage.h"
#include "runtime/module/ModuleLoader.h"
#include "tests/runtime/fixtures/module/TestModuleApi.h"

#include <gmock/gmock.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

using namespace runtime;
using module::LoadedModule;
using module::ModuleLoader;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

class ModuleLoaderTest : public runtime::testing::RuntimeFixture {
protected:
    std::shared_ptr<LoadedModule> load(const std::string& path = MW_TEST_MODULE) {
        auto m = ModuleLoader::loadFile(path);
        EXPECT_TRUE(m) << m.error();
        return m ? *m : nullptr;
    }
    static const TestModuleStatics& statics(const LoadedModule& m) {
        return *static_cast<const TestModuleStatics*>(m.findClass("TestRoot")->statics);
    }
    // Unloads and lets the loop release the code (after the current event).
    void unload(std::shared_ptr<LoadedModule>& m) {
        m->unload();
        m.reset();
        loop().advance(0);
    }
    // Module copies still open (their anonymous files, one per loaded or unreleased module).
    static size_t openCopies() {
        size_t n = 0;
        std::error_code ec;
        for (auto& e : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
            std::error_code ec2;
            auto target = std::filesystem::read_symlink(e.path(), ec2).string();
            n += target.find("/memfd:module") == 0;
        }
        return n;
    }
    static std::string absolute(const std::string& path) {
        char buf[PATH_MAX];
        return realpath(path.c_str(), buf) ? buf : path;
    }
};

TEST_F(ModuleLoaderTest, TwoLoadsOfOneFileAreTwoCopiesWithTheirOwnStatics) {
    auto first = load();
    auto second = load();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->domain(), second->domain());
    EXPECT_EQ(statics(*first).instances(), 1);
    EXPECT_EQ(statics(*second).instances(), 1);
    // A second root from the first copy counts there only.
    EXPECT_TRUE(first->createInstance("TestRoot"));
    EXPECT_EQ(statics(*first).instances(), 2);
    EXPECT_EQ(statics(*second).instances(), 1);
    EXPECT_EQ(first->createInstance("NoSuchClass"), nullptr);
    EXPECT_EQ(first->findClass("NoSuchClass"), nullptr);
    unload(first);
    unload(second);
}

TEST_F(ModuleLoaderTest, AConfigurationForAModuleThatTakesNoneIsRefusedBeforeItsRootIsMade) {
    ModuleLoader::Options options;
    options.configuration = "<difGame/>";
    const size_t before = openCopies();
    auto m = ModuleLoader::loadFile(MW_TEST_MODULE, options);
    ASSERT_FALSE(m);
    EXPECT_THAT(m.error(), HasSubstr("takes no configuration document"));
    loop().advance(0);
    EXPECT_EQ(openCopies(), before) << "the refused copy is released";
}

TEST_F(ModuleLoaderTest, RootIsMadeInTheModulesDomainAndKnowsItsAddress) {
    auto m = load();
    ASSERT_TRUE(m);
    EXPECT_NE(m->domain(), core::HOST_DOMAIN);
    // Even the module's static constructors ran in its own domain; named by its table after.
    EXPECT_EQ(statics(*m).openingDomain(), m->domain());
    EXPECT_EQ(core::Domain::name(m->domain()), "test module");
    EXPECT_EQ(statics(*m).constructionDomain(), m->domain());
    ASSERT_TRUE(m->root());
    EXPECT_EQ(m->root()->domain(), m->domain());
    EXPECT_EQ(core::Domain::current(), core::HOST_DOMAIN);
    std::string url = "file://" + absolute(MW_TEST_MODULE);
    EXPECT_EQ(m->url(), url);
    ASSERT_TRUE(m->root()->loaderInfo());
    EXPECT_EQ(m->root()->loaderInfo()->url(), url);
    EXPECT_GT(m->root()->loaderInfo()->bytesTotal(), 0);
    EXPECT_EQ(m->root()->loaderInfo()->bytesLoaded(), m->root()->loaderInfo()->bytesTotal());
    EXPECT_EQ(m->table().width, 320);
    EXPECT_EQ(m->table().frameRate, 30);
    unload(m);
}

TEST_F(ModuleLoaderTest, UnloadStopsEverythingAndTakesAllTheModuleMadeOffTheStage) {
    TestModuleProbe probe{};
    auto m = load();
    ASSERT_TRUE(m);
    statics(*m).setProbe(&probe);
    auto hostBox = box("host box", 0, 0, 10, 10);
    stage().addChild(hostBox);
    stage().addChild(m->root());
    ASSERT_TRUE(stage().getChildByName("module badge"));
    stage().mouseMove(50, 50); // the root is under the pointer
    stage().setFocus(m->root());
    loop().advance(250);
    stage().keyDown(events::Keyboard::SPACE, ' ');
    EXPECT_EQ(probe.timerTicks, 2);
    EXPECT_GT(probe.frames, 0);
    EXPECT_EQ(probe.keys, 1);
    EXPECT_TRUE(stage().hasEventListener(events::KeyboardEvent::KEY_DOWN));

    {
        // Work the module posts for later is the module's too.
        core::Domain::Scope scope(m->domain());
        statics(*m).postWork();
    }
    std::weak_ptr<display::DisplayObject> root = m->root();
    m->unload();
    EXPECT_TRUE(m->unloaded());
    // The root and the badge it put on the stage are gone; the host's own box stays.
    ASSERT_EQ(stage().numChildren(), 1u);
    EXPECT_EQ(stage().getChildAt(0), hostBox);
    if (auto r = root.lock()) {
        EXPECT_EQ(r->stage(), nullptr);
    }
    EXPECT_FALSE(stage().hasEventListener(events::KeyboardEvent::KEY_DOWN));
    m.reset();
    // The root goes at the end of the event. Even a weak reference must be dropped before
    // the code goes: the reference count lives in the module's code.
    clock::Loop::endOfEvent();
    EXPECT_TRUE(root.expired());
    root.reset();

    // The code goes on the next turn; nothing of the module may run after that, and what the
    // runtime still remembered of its objects (under the pointer, focus, damage) must not
    // reach into the released code.
    TestModuleProbe before = probe;
    loop().advance(1000);
    EXPECT_EQ(probe.posted, 0);
    EXPECT_EQ(probe.timerTicks, before.timerTicks);
    EXPECT_EQ(probe.frames, before.frames);
    stage().keyDown(events::Keyboard::SPACE, ' ');
    EXPECT_EQ(probe.keys, before.keys);
    stage().mouseMove(600, 400);
    stage().mouseDown(600, 400);
    stage().mouseUp(600, 400);
    stage().render();
}

TEST_F(ModuleLoaderTest, RootKeptByAModuleStaticLeavesTheStageNothingOfItsOwnAfterRelease) {
    auto m = load();
    ASSERT_TRUE(m);
    stage().addChild(m->root());
    stage().mouseMove(50, 50);
    stage().setFocus(m->root());
    m->root()->setX(5); // queued for repainting
    statics(*m).keepLastRoot();
    m->unload();
    m.reset();
    // The root dies with the module's code: nothing of the stage may point at it then.
    loop().advance(0);
    EXPECT_EQ(ModuleLoader::pendingReleases(), 0u);
    stage().mouseMove(60, 60);
    stage().keyDown(events::Keyboard::SPACE, ' ');
    stage().render();
    clock::Loop::reset();
}

TEST_F(ModuleLoaderTest, UnloadInsideTheModulesOwnEventIsSafe) {
    TestModuleProbe probe{};
    auto m = load();
    ASSERT_TRUE(m);
    statics(*m).setProbe(&probe);
    stage().addChild(m->root());
    // A host listener on the module's root that unloads the module while the root's event runs.
    m->root()->addEventListener(events::MouseEvent::CLICK, [&m](events::Event&) { m->unload(); });
    stage().mouseDown(10, 10);
    stage().mouseUp(10, 10);
    clock::Loop::endOfEvent();
    EXPECT_TRUE(m->unloaded());
    m.reset();
    loop().advance(500);
    EXPECT_EQ(probe.timerTicks, 0);
    stage().render();
}

TEST_F(ModuleLoaderTest, ErrorInTheModuleReachesItsDomainsHandler) {
    auto m = load();
    ASSERT_TRUE(m);
    std::vector<std::string> errors;
    core::Domain::setErrorHandler(m->domain(), [&](const std::string& msg, const std::string& where) {
        errors.push_back(msg + " (" + where + ")");
        // The handler runs as the host's.
        EXPECT_EQ(core::Domain::current(), core::HOST_DOMAIN);
    });
    {
        core::Domain::Scope scope(m->domain());
        m->root()->addEventListener("fail", [](events::Event&) { throw std::runtime_error("module broke"); });
    }
    // The host's own listener throwing is not the module's business.
    m->root()->addEventListener("hostFail", [](events::Event&) { throw std::runtime_error("host broke"); });
    for (const char* type : {"fail", "hostFail"})
        core::guarded("test", [&] {
            events::Event e(type);
            m->root()->dispatchEvent(e);
        });
    {
        core::Domain::Scope scope(m->domain());
        loop().schedule(10, [] { throw std::runtime_error("module timer broke"); });
    }
    loop().advance(10);
    EXPECT_THAT(errors, ::testing::ElementsAre("module broke (test)", "module timer broke (timer)"));
    EXPECT_TRUE(core::Log::contains("Uncaught error in test: host broke"));
    unload(m);
}

struct BadFile {
    const char* what;
    std::string path;
    std::vector<std::string> errorParts;
};

void PrintTo(const BadFile& c, std::ostream* os) { *os << c.what; }

class ModuleLoaderRefusalTest : public ModuleLoaderTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(ModuleLoaderRefusalTest, FileThatIsNoModuleGivesAClearError) {
    auto m = ModuleLoader::loadFile(GetParam().path);
    ASSERT_FALSE(m);
    const std::string& error = m.error();
    for (auto& part : GetParam().errorParts) EXPECT_THAT(error, HasSubstr(part)) << GetParam().what;
    EXPECT_THAT(error, Not(HasSubstr("/proc/self/fd"))) << "names the file, not the loader's copy";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ModuleLoaderRefusalTest,
    ::testing::Values(
        BadFile{"missing file", "/nonexistent/module.so", {"cannot read module file /nonexistent/module.so"}},
        BadFile{"text file",
                MW_TEST_FIXTURES "/module/not-a-module.so",
                {"cannot open module file://", "/module/not-a-module.so: file too short"}},
        BadFile{"library without a table", MW_NOT_A_MODULE, {"has no class table", "file://"}},
        BadFile{"table of another version",
                MW_TEST_MODULE_V1,
                {"has a class table of version 1 and", "this runtime reads version 3 with"}},
        BadFile{"table of another size",
                MW_TEST_MODULE_SHORT,
                {"has a class table of version 3 and", "bytes; this runtime reads version 3 with"}}),
    [](const auto& info) {
        std::string n = info.param.what;
        for (auto& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST_F(ModuleLoaderTest, RefusedModuleLeavesNoDomainAndNoCopyBehind) {
    size_t copies = openCopies();
    EXPECT_FALSE(ModuleLoader::loadFile(MW_TEST_MODULE_V1));
    EXPECT_EQ(openCopies(), copies);
}

TEST_F(ModuleLoaderTest, StartThatFailsReachesTheDomainsHandlerAndTheModuleStaysLoaded) {
    std::vector<std::string> errors;
    ModuleLoader::Options options;
    options.onError = [&](const std::string& msg, const std::string& where) { errors.push_back(where + ": " + msg); };
    auto loaded = ModuleLoader::loadFile(MW_TEST_MODULE_FAILING, options);
    ASSERT_TRUE(loaded) << loaded.error();
    auto m = std::move(*loaded);
    EXPECT_EQ(m->root(), nullptr);
    EXPECT_THAT(errors, ::testing::ElementsAre("module start: the root broke"));
    EXPECT_TRUE(m->findClass("TestRoot"));
    unload(m);
}

TEST_F(ModuleLoaderTest, OnlyTheLoadedPartOfTheFileIsCopied) {
    std::ifstream in(MW_TEST_MODULE, std::ios::binary | std::ios::ate);
    size_t size = size_t(in.tellg());
    in.seekg(0);
    std::vector<unsigned char> bytes(size);
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size));
    size_t prefix = module::ElfImage::loadablePrefix(bytes.data(), bytes.size(), bytes.size());
    // The fixture carries debug information and section tables past its loaded segments.
    EXPECT_GT(prefix, 0u);
    EXPECT_LT(prefix, size);
    // Bytes that are no ELF object, or whose program headers point past the file, are left whole.
    EXPECT_EQ(module::ElfImage::loadablePrefix(bytes.data(), 16, bytes.size()), 0u);
    std::vector<unsigned char> text(100, 'x');
    EXPECT_EQ(module::ElfImage::loadablePrefix(text.data(), text.size(), text.size()), 0u);
    EXPECT_EQ(module::ElfImage::loadablePrefix(bytes.data(), bytes.size(), prefix - 1), 0u);
    // The cut copy still loads.
    auto m = load();
    ASSERT_TRUE(m);
    EXPECT_EQ(statics(*m).instances(), 1);
    unload(m);
}

TEST_F(ModuleLoaderTest, CodeOfAnUnloadedModuleIsReleasedEvenWhenTheLoopIsResetFirst) {
    size_t copies = openCopies();
    auto m = load();
    ASSERT_TRUE(m);
    EXPECT_EQ(openCopies(), copies + 1);
    m->unload();
    m.reset();
    EXPECT_EQ(ModuleLoader::pendingReleases(), 1u);
    // No turn ran: the release still happens when the loop goes.
    clock::Loop::reset();
    EXPECT_EQ(ModuleLoader::pendingReleases(), 0u);
    EXPECT_EQ(openCopies(), copies);
}

} // namespace
