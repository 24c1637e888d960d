#pragma once
// A sprite with a timeline of frames: each frame may show its own content and run a script.
// Playing clips advance one frame per stage frame and loop from the last to the first.
#include "runtime/display/Sprite.h"

#include <functional>
#include <map>
#include <vector>

namespace runtime::display {

class MovieClip : public Sprite {
public:
    explicit MovieClip(int totalFrames = 1);
    ~MovieClip() override;

    int totalFrames() const { return total_; }
    void setTotalFrames(int n);
    // 1-based.
    int currentFrame() const { return current_; }
    bool isPlaying() const { return playing_; }
    bool onLastFrame() const { return current_ == total_; }

    void play() { playing_ = total_ > 1; }
    void stop() { playing_ = false; }
    void nextFrame();
    void prevFrame();
    void gotoAndStop(int frame);
    void gotoAndPlay(int frame);

    // What a frame shows (replaces the children when the frame is entered).
    void setFrameContent(int frame, std::vector<DisplayObjectPtr> content);
    // Runs each time the frame is entered.
    void addFrameScript(int frame, std::function<void()> script);

    // Moves every playing clip on by one frame; the loop calls this once per frame.
    static void advanceAll();
    // Stops the timeline of every clip the domain made (the domain unloads).
    static void stopDomain(core::DomainId domain);

private:
    void enterFrame(int frame);
    int total_, current_ = 1;
    bool playing_;
    std::map<int, std::vector<DisplayObjectPtr>> content_;
    std::map<int, std::function<void()>> scripts_;
};

} // namespace runtime::display
