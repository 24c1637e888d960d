#pragma once
// Base of the menu tests: a fresh loop and stage on the manual clock, empty module stores, a
// configuration document made for each test, and a stand-in for the game's action table that
// records every action no one else handles (the hover and click sounds among them).
#include "engine/ExternalAPIManager.h"
#include "engine/StatsManager.h"
#include "engine/core/MouseEmulator.h"
#include "engine/menu/MenuScreenManager.h"
#include "runtime/clock/Loop.h"
#include "runtime/core/Deferred.h"
#include "runtime/display/FilteredRenderer.h"
#include "runtime/display/Stage.h"
#include "tests/support/CleanEngineTest.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine::menu::test {

class MenuFixture : public engine::test::CleanEngineTest {
protected:
    void SetUp() override {
        CleanEngineTest::SetUp();
        core::ActionManager::registerAction(core::ActionManager::DEFAULT_HANDLER,
                                            core::ActionCallback::make(1, 1, [this](const std::vector<std::string>& a) {
                                                actions.push_back(a[0]);
                                                if (auto it = reactions.find(a[0]); it != reactions.end()) it->second();
                                            }));
    }
    void TearDown() override {
        dropManagers();
        CleanEngineTest::TearDown();
    }

    // A configuration document with these menus (and `config` children).
    static std::string document(const std::string& menus, const std::string& config = "") {
        return "<difGame><config>" + config + "</config><gameVars/>" + menus + "</difGame>";
    }
    // Managers of an earlier document go first: their widgets read the elements they were built from.
    void load(const std::string& menus, const std::string& config = "") {
        dropManagers();
        core::DataXML::setSource(document(menus, config));
    }
    void dropManagers() {
        for (auto& m : managers_) {
            m->cleanUp();
            if (m->parent()) m->parent()->removeChild(m.get());
        }
        managers_.clear();
        runtime::core::Deferred::drain();
    }

    runtime::clock::Loop& loop() { return runtime::clock::Loop::instance(); }
    runtime::display::Stage& stage() { return loop().stage(); }

    // A manager on the stage.
    std::shared_ptr<MenuScreenManager> manager() {
        auto m = std::make_shared<MenuScreenManager>();
        stage().addChild(m);
        managers_.push_back(m);
        return m;
    }
    // The widget of item `index` of the manager's current screen.
    template <class T = MenuItemBase>
    static std::shared_ptr<T> widget(const MenuScreenManager& m, size_t index = 0) {
        return std::dynamic_pointer_cast<T>(m.currentMenu()->menuList().at(index)->myItem());
    }

    // What reached the stand-in action table, in order; `reactions` run when a text arrives.
    std::vector<std::string> actions;
    std::map<std::string, std::function<void()>> reactions;
    size_t count(const std::string& action) const {
        size_t n = 0;
        for (auto& a : actions) n += a == action;
        return n;
    }

    // Stage pixel after a render, 0xRRGGBB.
    uint32_t pixel(int x, int y) {
        stage().render();
        cairo_surface_t* s = stage().surface();
        cairo_surface_flush(s);
        auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) +
                                                      size_t(y) * size_t(cairo_image_surface_get_stride(s)));
        return row[x] & 0xFFFFFF;
    }

private:
    std::vector<std::shared_ptr<MenuScreenManager>> managers_;
};

} // namespace engine::menu::test
