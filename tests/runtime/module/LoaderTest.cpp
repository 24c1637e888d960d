// The module loader as a display container: the load happens on a later turn, the root
// arrives inside the loader, "complete" follows the module's first frame on a later turn
// still, a missing module gives "ioError", errors of the start reach the loader's handler, and
// unloadAndStop ends it all.
#include "tests/support/RuntimeFixture.h"

#include "runtime/events/Event.h"
#include "runtime/module/Loader.h"
#include "tests/runtime/fixtures/module/TestModuleApi.h"

#include <gmock/gmock.h>

using namespace runtime;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Completions, I/O errors and uncaught errors all go into one list, so a test can check their
// order as well as that nothing else was reported.
class LoaderTest : public runtime::testing::RuntimeFixture {
protected:
    // The listeners are in place before a test calls load, so no report can be missed.
    void SetUp() override {
        RuntimeFixture::SetUp();
        loader = std::make_shared<module::Loader>();
        stage().addChild(loader);
        loader->addEventListener(events::Event::COMPLETE, [this](events::Event&) {
            // The frame number is recorded to show when completion came, not just that it did.
            seen.push_back("complete at frame " + std::to_string(loop().frameCount()));
        });
        loader->addEventListener(events::Event::IO_ERROR, [this](events::Event& e) {
            // The cast is unchecked and relies on IO_ERROR being dispatched as an ErrorEvent.
            seen.push_back("ioError: " + static_cast<events::ErrorEvent&>(e).text);
        });
        loader->setUncaughtErrorHandler([this](const std::string& message, const std::string& where) {
            seen.push_back("uncaught in " + where + ": " + message);
        });
    }
    // The loader goes before the base fixture is torn down, and its handlers, which hold this
    // fixture, go out of use with it. This also runs after tests that have already unloaded or
    // never got a module, so unloadAndStop must bear being called again or with nothing loaded.
    void TearDown() override {
        loader->unloadAndStop();
        loader.reset();
        RuntimeFixture::TearDown();
    }

    std::shared_ptr<module::Loader> loader;
    std::vector<std::string> seen;
};

TEST_F(LoaderTest, ModuleArrivesOnALaterTurnAndCompletesAfterItsFirstFrame) {
    loader->load(std::string("file://") + MW_TEST_MODULE);
    EXPECT_EQ(loader->module(), nullptr);
    EXPECT_TRUE(loader->loading());
    // Runs the turn that is due without letting time pass: the module and its root are there, but
    // no frame has run yet.
    loop().advance(0);
    ASSERT_TRUE(loader->module());
    ASSERT_TRUE(loader->content());
    EXPECT_EQ(loader->content()->parent(), loader.get());
    EXPECT_EQ(loader->content()->stage(), &stage());
    EXPECT_TRUE(seen.empty()) << "no completion before the module's first frame";
    loop().nextFrame();
    EXPECT_THAT(seen, ElementsAre("complete at frame 1"));
    EXPECT_FALSE(loader->loading());
}

TEST_F(LoaderTest, MissingModuleGivesAnIoErrorWithTheReason) {
    loader->load("/nonexistent/module.so");
    loop().advance(0);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_THAT(seen[0], HasSubstr("ioError: cannot read module file /nonexistent/module.so: No such file"));
    EXPECT_EQ(loader->module(), nullptr);
    // Time going on brings neither a second error nor a "complete" for the failed load.
    loop().advance(100);
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(LoaderTest, FailingStartReachesTheUncaughtErrorHandlerAndStillCompletes) {
    loader->load(MW_TEST_MODULE_FAILING);
    // This one call runs both the waiting load and the frame after it, so the start's error comes
    // first and "complete" second. The content stays null because the root was never made.
    loop().nextFrame();
    EXPECT_THAT(seen, ElementsAre("uncaught in module start: the root broke", "complete at frame 1"));
    EXPECT_EQ(loader->content(), nullptr);
}

// Covers both moments of an unload: before the load's turn has run, and after the module arrived
// but before its first frame.
TEST_F(LoaderTest, UnloadAndStopDuringTheLoadLeavesNothing) {
    loader->load(MW_TEST_MODULE);
    loader->unloadAndStop();
    loop().advance(500);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(loader->module(), nullptr);

    // The same loader is used again, so an unload must not keep it from loading later.
    loader->load(MW_TEST_MODULE);
    loop().advance(0);
    ASSERT_TRUE(loader->module());
    loader->unloadAndStop();
    loop().advance(500);
    EXPECT_TRUE(seen.empty()) << "no completion after the unload";
    EXPECT_EQ(loader->numChildren(), 0u);
    // The badge is put on the stage by the module itself, outside the loader, so the loader's
    // empty child list would not show it left behind.
    EXPECT_EQ(stage().getChildByName("module badge"), nullptr);
}

} // namespace
