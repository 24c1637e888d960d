// Loading modules: every load a copy of its own, the root made in the module's domain, the
// module's address, refusal of files that are no module, and unloading that stops all the
// module started.
#include "tests/runtime/RuntimeFixture.h"

#include "runtime/core/Guard.h"
#include "runtime/events/MouseEvent.h"
#include "runtime/module/ModuleLoader.h"
#include "tests/runtime/fixtures/module/TestModuleApi.h"

#include <gmock/gmock.h>

#include <climits>
#include <cstdlib>

using namespace runtime;
using module::LoadedModule;
using module::ModuleLoader;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

class ModuleLoaderTest : public runtime::testing::RuntimeFixture {
protected:
    std::shared_ptr<LoadedModule> load(const std::string& path = MW_TEST_MODULE) {
        std::string error;
        auto m = ModuleLoader::loadFile(path, error);
        EXPECT_TRUE(m) << error;
        return m;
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

TEST_F(ModuleLoaderTest, RootIsMadeInTheModulesDomainAndKnowsItsAddress) {
    auto m = load();
    ASSERT_TRUE(m);
    EXPECT_NE(m->domain(), module::HOST_DOMAIN);
    EXPECT_EQ(statics(*m).constructionDomain(), m->domain());
    ASSERT_TRUE(m->root());
    EXPECT_EQ(m->root()->domain(), m->domain());
    EXPECT_EQ(module::Domain::current(), module::HOST_DOMAIN);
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

TEST_F(ModuleLoaderTest, UnloadStopsListenersAndTimersAndTakesTheRootOffTheStage) {
    TestModuleProbe probe{};
    auto m = load();
    ASSERT_TRUE(m);
    statics(*m).setProbe(&probe);
    stage().addChild(m->root());
    stage().mouseMove(50, 50); // the root is under the pointer
    stage().setFocus(m->root());
    loop().advance(250);
    stage().keyDown(events::Keyboard::SPACE, ' ');
    EXPECT_EQ(probe.timerTicks, 2);
    EXPECT_GT(probe.frames, 0);
    EXPECT_EQ(probe.keys, 1);
    EXPECT_TRUE(stage().hasEventListener(events::KeyboardEvent::KEY_DOWN));

    std::weak_ptr<display::DisplayObject> root = m->root();
    m->unload();
    EXPECT_TRUE(m->unloaded());
    EXPECT_EQ(stage().numChildren(), 0u);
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
    EXPECT_EQ(probe.timerTicks, before.timerTicks);
    EXPECT_EQ(probe.frames, before.frames);
    stage().keyDown(events::Keyboard::SPACE, ' ');
    EXPECT_EQ(probe.keys, before.keys);
    stage().mouseMove(600, 400);
    stage().mouseDown(600, 400);
    stage().mouseUp(600, 400);
    stage().render();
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
    module::Domain::setErrorHandler(m->domain(), [&](const std::string& msg) { errors.push_back(msg); });
    {
        module::Domain::Scope scope(m->domain());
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
        module::Domain::Scope scope(m->domain());
        loop().schedule(10, [] { throw std::runtime_error("module timer broke"); });
    }
    loop().advance(10);
    EXPECT_THAT(errors, ::testing::ElementsAre("module broke", "module timer broke"));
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
    std::string error;
    auto m = ModuleLoader::loadFile(GetParam().path, error);
    EXPECT_EQ(m, nullptr);
    for (auto& part : GetParam().errorParts) EXPECT_THAT(error, HasSubstr(part)) << GetParam().what;
    EXPECT_THAT(error, Not(HasSubstr("/proc/self/fd"))) << "names the file, not the loader's copy";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ModuleLoaderRefusalTest,
    ::testing::Values(
        BadFile{"missing file", "/nonexistent/module.so", {"cannot read module file /nonexistent/module.so"}},
        BadFile{"text file", MW_TEST_FIXTURES "/module/not-a-module.so",
                {"cannot open module file://", "/module/not-a-module.so: file too short"}},
        BadFile{"library without a table", MW_NOT_A_MODULE, {"has no class table of version 1", "file://"}}),
    [](const auto& info) {
        std::string n = info.param.what;
        for (auto& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

} // namespace
