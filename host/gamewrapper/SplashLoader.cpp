/*
 * Reads, decodes and plays a splash as a child of this sprite. load clears what was there and
 * schedules loadNow on the loop, which decodes all the frames, shows the first, starts a timer if
 * there are more, and reports by event. The callbacks hold only a weak reference, so a loader has
 * to be owned by a shared_ptr; otherwise they do nothing.
 */
#include "host/gamewrapper/SplashLoader.h"

#include "host/gamewrapper/SplashFile.h"
#include "runtime/bitmap/CompressedPixels.h"
#include "runtime/events/Event.h"

namespace host::gamewrapper {

using runtime::events::Event;

SplashLoader::~SplashLoader() {
    if (task_ && runtime::clock::Loop::exists()) runtime::clock::Loop::instance().cancel(task_);
    if (timer_) timer_->stop();
}

void SplashLoader::load(const std::string& path) {
    unload();
    std::weak_ptr<runtime::events::EventDispatcher> self = weak_from_this();
    auto& loop = runtime::clock::Loop::instance();
    task_ = loop.schedule(loop.now(), [this, self, path] {
        if (self.expired()) return;
        // Cleared before loading, since a listener of the events sent there may call load or
        // unload, which would cancel a task that has already run.
        task_ = 0;
        loadNow(path);
    });
}

void SplashLoader::loadNow(const std::string& path) {
    auto read = SplashFile::read(path);
    std::string error = read ? "" : read.error();
    SplashFile file = read ? std::move(*read) : SplashFile{};
    runtime::bitmap::CompressedPixels decoder;
    for (size_t i = 0; i < file.frames.size() && error.empty(); i++) {
        auto frame = decoder.decode(file.frames[i].data(), file.frames[i].size(), file.width, file.height, false);
        if (frame)
            frames_.push_back(std::move(*frame));
        else
            error = path + ": frame " + std::to_string(i) + ": " + frame.error();
    }
    if (!error.empty()) {
        // One bad frame fails the whole splash, so the frames decoded before it go too.
        frames_.clear();
        runtime::events::ErrorEvent e(Event::IO_ERROR, error);
        dispatchEvent(e);
        return;
    }
    width_ = file.width;
    height_ = file.height;
    // There is a first frame here: a file of no frames was refused by read.
    picture_ = std::make_shared<runtime::display::Bitmap>(frames_[0]);
    addChild(picture_);
    if (frames_.size() > 1) {
        // The interval is in milliseconds: 12.5 frames per second gives 80.
        timer_ = std::make_shared<runtime::clock::Timer>(1000.0 / file.frameRate);
        std::weak_ptr<runtime::events::EventDispatcher> self = weak_from_this();
        timer_->addEventListener(Event::TIMER, [this, self](Event&) {
            // Wraps round: of three frames, index 2 is followed by (2 + 1) % 3 = 0.
            if (!self.expired()) showFrame((current_ + 1) % frames_.size());
        });
        timer_->start();
    }
    Event done(Event::COMPLETE);
    dispatchEvent(done);
}

void SplashLoader::showFrame(size_t i) {
    current_ = i;
    if (picture_) picture_->setBitmapData(frames_[i]);
}

void SplashLoader::unload() {
    if (task_) runtime::clock::Loop::instance().cancel(task_);
    task_ = 0;
    if (timer_) timer_->stop();
    timer_.reset();
    if (picture_ && picture_->parent()) removeChild(picture_.get());
    picture_.reset();
    frames_.clear();
    current_ = 0;
    width_ = height_ = 0;
}

} // namespace host::gamewrapper
