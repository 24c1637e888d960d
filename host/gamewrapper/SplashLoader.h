#pragma once
// The host's splash on the screen: loads a splash file on a later turn ("complete", or
// "ioError" with the reason), then plays its frames at their declared rate, over and over,
// until it is dropped.
#include "runtime/bitmap/BitmapData.h"
#include "runtime/clock/Loop.h"
#include "runtime/clock/Timer.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/Sprite.h"

#include <memory>
#include <string>
#include <vector>

namespace host::gamewrapper {

class SplashLoader : public runtime::display::Sprite {
public:
    SplashLoader() = default;
    ~SplashLoader() override;

    void load(const std::string& path);
    // The size the file declares (0 before it has loaded).
    int declaredWidth() const { return width_; }
    int declaredHeight() const { return height_; }
    size_t frameCount() const { return frames_.size(); }
    size_t currentFrame() const { return current_; }
    // Stops the animation and drops the frames.
    void unload();

private:
    void loadNow(const std::string& path);
    void showFrame(size_t i);

    int width_ = 0, height_ = 0;
    std::vector<runtime::bitmap::BitmapDataPtr> frames_;
    size_t current_ = 0;
    std::shared_ptr<runtime::display::Bitmap> picture_;
    std::shared_ptr<runtime::clock::Timer> timer_;
    runtime::clock::TaskId task_ = 0;
};

} // namespace host::gamewrapper
