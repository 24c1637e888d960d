#include "runtime/display/MovieClip.h"

#include "runtime/core/Guard.h"

#include <algorithm>
#include <unordered_set>

namespace runtime::display {
namespace {
std::vector<MovieClip*>& clips() {
    // Never destroyed, like the dispatcher registry: clips may die during static destruction.
    static auto* c = new std::vector<MovieClip*>();
    return *c;
}
// Answers quickly whether a pointer from a snapshot still names a living clip, without touching
// it.
std::unordered_set<MovieClip*>& liveClips() {
    static auto* s = new std::unordered_set<MovieClip*>();
    return *s;
}
} // namespace

MovieClip::MovieClip(int totalFrames) : total_(std::max(1, totalFrames)), playing_(total_ > 1) {
    static const bool hooked = (core::Domain::addUnloadHook(&MovieClip::stopDomain), true);
    (void)hooked;
    clips().push_back(this);
    liveClips().insert(this);
}

MovieClip::~MovieClip() {
    std::erase(clips(), this);
    liveClips().erase(this);
}

void MovieClip::setTotalFrames(int n) {
    total_ = std::max(1, n);
    if (current_ > total_) current_ = total_;
    if (total_ == 1) playing_ = false;
}

void MovieClip::enterFrame(int frame) {
    current_ = std::clamp(frame, 1, total_);
    // A frame without content of its own keeps the children already shown.
    auto c = content_.find(current_);
    if (c != content_.end()) {
        removeChildren();
        for (auto& o : c->second) addChild(o);
    }
    auto s = scripts_.find(current_);
    if (s != scripts_.end()) {
        // Run from a copy, so a script may replace its own entry while it runs.
        auto script = s->second;
        script();
    }
}

void MovieClip::nextFrame() {
    playing_ = false;
    if (current_ < total_) enterFrame(current_ + 1);
}

void MovieClip::prevFrame() {
    playing_ = false;
    if (current_ > 1) enterFrame(current_ - 1);
}

void MovieClip::gotoAndStop(int frame) {
    // Stopping first lets a play() in the frame's script take effect.
    playing_ = false;
    enterFrame(frame);
}

void MovieClip::gotoAndPlay(int frame) {
    enterFrame(frame);
    playing_ = total_ > 1;
}

void MovieClip::setFrameContent(int frame, std::vector<DisplayObjectPtr> content) {
    content_[frame] = std::move(content);
    if (frame == current_) enterFrame(current_);
}

void MovieClip::addFrameScript(int frame, std::function<void()> script) { scripts_[frame] = std::move(script); }

void MovieClip::stopDomain(core::DomainId domain) {
    for (MovieClip* c : clips())
        if (c->domain() == domain) c->playing_ = false;
}

void MovieClip::advanceAll() {
    // Walked over a snapshot, since a timeline may make or drop clips. The snapshot keeps its
    // room from frame to frame, so that a frame allocates nothing for it; a frame run from
    // inside a timeline takes a snapshot of its own.
    static auto* kept = new std::vector<MovieClip*>();
    static bool walking = false;
    std::vector<MovieClip*> nested;
    std::vector<MovieClip*>& snapshot = walking ? nested : *kept;
    const bool outermost = !walking;
    walking = true;
    struct EndOfWalk {
        bool outermost;
        ~EndOfWalk() {
            if (outermost) walking = false;
        }
    } end{outermost};
    snapshot.assign(clips().begin(), clips().end());
    for (MovieClip* c : snapshot) {
        if (!liveClips().count(c) || !c->playing_) continue;
        auto keep = c->weak_from_this().lock();
        core::guarded("timeline", [&] { c->enterFrame(c->current_ >= c->total_ ? 1 : c->current_ + 1); });
    }
}

} // namespace runtime::display
