#pragma once
// Menu tests with scene pictures: the data array "images" made of plain pictures, each of its
// own colour (or none, for a missing entry), and a document with menus and imageSet elements.
#include "tests/engine/menu/MenuFixture.h"

#include "engine/core/AssetLibrary.h"
#include "runtime/display/Bitmap.h"

#include <algorithm>
#include <string>
#include <vector>

namespace engine::menu::test {

class ScenePicturesFixture : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        core::AssetLibrary::reset();
    }
    void TearDown() override {
        MenuFixture::TearDown();
        core::AssetLibrary::reset();
    }

    // The colour of scene i's picture (opaque, unpremultiplied).
    static uint32_t sceneColor(size_t i) {
        return 0xFF000000u | uint32_t((i * 37 + 40) % 256) << 16 | uint32_t((i * 91 + 20) % 256) << 8 | 0x80u;
    }

    // The data array "images" of `count` scene pictures of `width` by `height`; the indexes in `missing` hold no
    // picture.
    void registerScenes(size_t count, int width = 500, int height = 500, std::vector<size_t> missing = {}) {
        auto images = std::make_shared<core::DataArray>();
        for (size_t i = 0; i < count; i++) {
            if (std::find(missing.begin(), missing.end(), i) != missing.end()) {
                images->push(runtime::display::DisplayObjectPtr());
                continue;
            }
            auto data = std::make_shared<runtime::bitmap::BitmapData>(width, height, true, sceneColor(i));
            images->push(runtime::display::DisplayObjectPtr(std::make_shared<runtime::display::Bitmap>(data)));
        }
        // Written into the open map, so that a test can set its scenes again.
        core::AssetLibrary::_data["images"] = core::DataArrayPtr(images);
    }
    // A single picture as scene `index`'s entry, replacing what was there.
    static void setScenePicture(size_t index, runtime::bitmap::BitmapDataPtr data) {
        core::AssetLibrary::getDataArray("images")->items.at(index) =
            runtime::display::DisplayObjectPtr(std::make_shared<runtime::display::Bitmap>(std::move(data)));
    }

    // A manager showing the menu "m" of `items`, with `extra` (imageSets) after it.
    std::shared_ptr<MenuScreenManager> show(const std::string& items, const std::string& extra = "",
                                            const std::string& config = "") {
        load("<menu id=\"m\">" + items + "</menu>" + extra, config);
        auto m = manager();
        m->renderMenu("m");
        return m;
    }
    // A press and release at a stage point, the pointer moved there first.
    void click(double x, double y) {
        stage().mouseMove(x, y);
        stage().mouseDown(x, y);
        stage().mouseUp(x, y);
    }
};

} // namespace engine::menu::test
