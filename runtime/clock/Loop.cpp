/*
 * Runs frames, timers, posted work and turn hooks in turns, against a real or a manual clock.
 * turn() and advance() keep the same order within a turn, and both follow runFrame() with
 * frameDone(), which sets the next due time. Tasks, hooks and posted work carry a code domain, run
 * inside its scope and are dropped when it unloads. Callbacks may change the lists they run from,
 * so the runners work on a copy, a swapped-out batch or a single entry taken out first.
 */
#include "runtime/clock/Loop.h"

#include "runtime/core/Deferred.h"
#include "runtime/core/Guard.h"
#include "runtime/events/EventDispatcher.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace runtime::clock {
namespace {
std::unique_ptr<Loop>& current() {
    static std::unique_ptr<Loop> l;
    return l;
}
// A function-local static exists from its first use, so the factory can be registered while the
// library loads, whatever the order of static initialisation.
Loop::StageFactory& stageFactory() {
    static Loop::StageFactory f = nullptr;
    return f;
}
std::vector<std::function<void()>>& resetHooks() {
    static std::vector<std::function<void()>> hooks;
    return hooks;
}
} // namespace

void Loop::setStageFactory(StageFactory factory) { stageFactory() = factory; }

// Hooks run while no loop is current, so one must not call instance(), which would start another
// reset.
void Loop::addResetHook(std::function<void()> fn) { resetHooks().push_back(std::move(fn)); }

Loop& Loop::instance() {
    if (!current()) reset(false);
    return *current();
}

bool Loop::exists() { return current() != nullptr; }

void Loop::reset(bool manual, int w, int h) {
    // The old stage is emptied first, while its loop is still the current one: listeners of
    // its objects ("removedFromStage", disposal) may still use the loop.
    if (current()) {
        current()->mainFrames_->removeAllContent();
        for (auto& s : current()->stages()) s->removeAllContent();
        core::Deferred::drain();
    }
    // The pointer is already null while the old loop is destroyed, so destructors that ask
    // exists(), as Timer::stop() does, leave the dying loop alone.
    current().reset();
    core::Deferred::drain();
    // Modules unloaded during the old loop's last turn are released now, not forgotten.
    for (auto& hook : resetHooks()) hook();
    current().reset(new Loop(manual, w, h));
}

Loop::Loop(bool manual, int w, int h) : thread_(std::this_thread::get_id()) {
    if (manual)
        clock_ = std::make_unique<ManualClock>();
    else
        clock_ = std::make_unique<MonotonicClock>();
    if (!stageFactory()) throw std::logic_error("Loop: no stage factory registered (the display tree registers it)");
    MainStage main = stageFactory()(w, h);
    stage_ = std::move(main.stage);
    mainFrames_ = std::move(main.frames);
    // The first frame is due one interval after the start, not at once: at 25 frames a second, at
    // 40 ms on a fresh manual clock.
    frameBase_ = lastFrameAt_ = clock_->now();
    baseRate_ = mainFrames_->frameRate();
    nextFrameAt_ = frameBase_ + frameInterval();
    // Registered once per process; the hook looks up current() when it runs, so it serves every
    // later loop too.
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        core::Domain::addUnloadHook([](core::DomainId d) {
            if (current()) current()->removeDomain(d);
        });
    }
}

double Loop::frameInterval() const { return 1000.0 / mainFrames_->frameRate(); }

// Gives the time syncFrameRate() would set when the rate has changed but no turn has taken it up
// yet.
double Loop::nextFrameTime() const {
    if (mainFrames_->frameRate() != baseRate_) return lastFrameAt_ + frameInterval();
    return nextFrameAt_;
}

// With the last frame at 400 ms, a change from 25 to 50 frames a second moves the next one from
// 440 to 420.
void Loop::syncFrameRate() {
    if (mainFrames_->frameRate() == baseRate_) return;
    baseRate_ = mainFrames_->frameRate();
    frameBase_ = lastFrameAt_;
    framesSinceBase_ = 0;
    nextFrameAt_ = frameBase_ + frameInterval();
}

void Loop::frameDone(double now) {
    // Records the time the frame was due, not when it ran, so a slightly late frame does not shift
    // the rhythm. It must precede syncFrameRate(), which takes this value as the new base.
    lastFrameAt_ = nextFrameAt_;
    framesSinceBase_++;
    syncFrameRate(); // a listener may have changed the rate during the frame
    nextFrameAt_ = frameBase_ + double(framesSinceBase_ + 1) * 1000.0 / baseRate_;
    // After a stall, frames resume from now instead of catching up.
    if (nextFrameAt_ <= now) {
        frameBase_ = lastFrameAt_ = now;
        framesSinceBase_ = 0;
        nextFrameAt_ = now + frameInterval();
    }
}

double Loop::nextTaskTime() const { return tasks_.empty() ? INFINITY : tasks_.front().at; }

TaskId Loop::schedule(double atMs, std::function<void()> fn) {
    // Ids are never reused, not even by a later loop: a timer left over from before a reset
    // must not cancel a task of the new loop.
    static TaskId nextTask = 1;
    TaskId id = nextTask++;
    Task t{id, atMs, std::move(fn), core::Domain::current()};
    // Ids only grow, so tasks due at the same time run in the order they were scheduled.
    auto pos = std::upper_bound(tasks_.begin(), tasks_.end(), t, [](const Task& a, const Task& b) {
        return a.at < b.at || (a.at == b.at && a.id < b.id);
    });
    tasks_.insert(pos, std::move(t));
    return id;
}

// A task that is already running has left the list, so cancelling it then does nothing.
void Loop::cancel(TaskId id) {
    std::erase_if(tasks_, [&](const Task& t) { return t.id == id; });
}

bool Loop::isScheduled(TaskId id) const {
    return std::any_of(tasks_.begin(), tasks_.end(), [&](const Task& t) { return t.id == id; });
}

int Loop::addFrameHook(int order, std::function<void()> fn) {
    Hook h{nextHook_++, order, std::move(fn), core::Domain::current()};
    // Searching past equal orders keeps hooks of the same order in the order they were added.
    auto pos = std::upper_bound(frameHooks_.begin(), frameHooks_.end(), h,
                                [](const Hook& a, const Hook& b) { return a.order < b.order; });
    frameHooks_.insert(pos, std::move(h));
    return nextHook_ - 1;
}

void Loop::removeFrameHook(int id) {
    std::erase_if(frameHooks_, [&](const Hook& h) { return h.id == id; });
}

int Loop::addTurnHook(std::function<void()> fn) {
    turnHooks_.push_back({nextHook_++, 0, std::move(fn), core::Domain::current()});
    return nextHook_ - 1;
}

void Loop::removeTurnHook(int id) {
    std::erase_if(turnHooks_, [&](const Hook& h) { return h.id == id; });
}

void Loop::addStage(const std::shared_ptr<FrameStage>& stage) {
    if (!stage || stage == mainFrames_) return;
    for (auto& w : stages_)
        if (w.lock() == stage) return;
    stages_.push_back(stage);
}

// Also clears out entries whose stage has been destroyed.
void Loop::removeStage(const FrameStage* stage) {
    std::erase_if(stages_, [&](const std::weak_ptr<FrameStage>& w) {
        auto s = w.lock();
        return !s || s.get() == stage;
    });
}

// The returned owners keep each stage alive, and the list may change, while a caller walks the
// result.
std::vector<std::shared_ptr<FrameStage>> Loop::stages() const {
    std::vector<std::shared_ptr<FrameStage>> out;
    for (auto& w : stages_)
        if (auto s = w.lock()) out.push_back(std::move(s));
    return out;
}

// Content goes first, so tasks, posts and hooks that its removal listeners add for this domain are
// erased as well.
void Loop::removeDomain(core::DomainId d) {
    mainFrames_->removeDomainContent(d);
    for (auto& s : stages()) s->removeDomainContent(d);
    std::erase_if(tasks_, [&](const Task& t) { return t.domain == d; });
    {
        std::lock_guard<std::mutex> lock(postedMutex_);
        std::erase_if(posted_, [&](const Posted& p) { return p.domain == d; });
    }
    std::erase_if(frameHooks_, [&](const Hook& h) { return h.domain == d; });
    std::erase_if(turnHooks_, [&](const Hook& h) { return h.domain == d; });
}

void Loop::post(std::function<void()> fn) {
    // The domain bookkeeping belongs to the loop's thread; other threads post for the host.
    core::DomainId domain = std::this_thread::get_id() == thread_ ? core::Domain::current() : core::HOST_DOMAIN;
    std::lock_guard<std::mutex> lock(postedMutex_);
    posted_.push_back({std::move(fn), domain});
}

void Loop::endOfEvent() { core::Deferred::drain(); }

// Leaves the schedule untouched: a direct call adds a frame without moving the next due time.
void Loop::runFrame() {
    frames_++;
    core::guarded("frame timelines", [this] { mainFrames_->beginFrame(); });
    endOfEvent();
    events::EventDispatcher::broadcast(events::Event::ENTER_FRAME);
    endOfEvent();
    // The copy keeps a hook's function alive even if it removes itself. Hooks added now wait for
    // the next frame, and the check below skips those removed meanwhile.
    auto hooks = frameHooks_;
    for (auto& h : hooks) {
        if (std::none_of(frameHooks_.begin(), frameHooks_.end(), [&](const Hook& x) { return x.id == h.id; })) continue;
        core::Domain::Scope scope(h.domain);
        core::guarded("frame hook", h.fn);
        endOfEvent();
    }
    lastRenderRect_ = mainFrames_->render();
    // By index, without a copy: a frame allocates nothing for this, and rendering adds no stage.
    for (size_t i = 0; i < stages_.size(); i++)
        if (auto s = stages_[i].lock()) s->render();
}

void Loop::runDueTasks(double upTo) {
    // Reads the front afresh each time, so a task scheduled by another for a time up to `upTo`
    // still runs in this call. A repeating task must therefore move its time forward, as Timer
    // does by at least 1 ms.
    while (!tasks_.empty() && tasks_.front().at <= upTo) {
        Task t = std::move(tasks_.front());
        tasks_.erase(tasks_.begin());
        core::Domain::Scope scope(t.domain);
        core::guarded("timer", t.fn);
        endOfEvent();
    }
}

void Loop::drainPosted() {
    std::vector<Posted> work;
    {
        std::lock_guard<std::mutex> lock(postedMutex_);
        // Swapping lets callbacks post without meeting a held lock; what they post waits for the
        // next drain. removeDomain() cannot reach this batch, hence the domain check below.
        work.swap(posted_);
    }
    for (size_t i = 0; i < work.size(); i++) {
        // Work of a domain unloaded by earlier work of this batch is dropped too.
        if (!core::Domain::isAlive(work[i].domain)) continue;
        core::Domain::Scope scope(work[i].domain);
        core::guarded("posted work", work[i].fn);
        endOfEvent();
    }
}

void Loop::runTurnHooks() {
    auto hooks = turnHooks_;
    for (auto& h : hooks) {
        if (std::none_of(turnHooks_.begin(), turnHooks_.end(), [&](const Hook& x) { return x.id == h.id; })) continue;
        core::Domain::Scope scope(h.domain);
        core::guarded("turn hook", h.fn);
        endOfEvent();
    }
}

// From 0 at 25 frames a second with a task at 50, advance(100) stops at 40, 50 and 80, then sets
// the clock to 100. A task due together with a frame runs after it.
void Loop::advance(double ms) {
    auto* manual = dynamic_cast<ManualClock*>(clock_.get());
    if (!manual) return;
    double target = manual->now() + std::max(0.0, ms);
    for (;;) {
        syncFrameRate();
        double nextTask = tasks_.empty() ? INFINITY : tasks_.front().at;
        double next = std::min(nextFrameAt_, nextTask);
        if (next > target) break;
        // A task scheduled for a past time must not turn the clock back.
        manual->set(std::max(manual->now(), next));
        if (nextFrameAt_ <= manual->now()) {
            runFrame();
            frameDone(manual->now());
        }
        runDueTasks(manual->now());
        drainPosted();
        runTurnHooks();
    }
    manual->set(target);
    drainPosted();
    runTurnHooks();
}

void Loop::nextFrame() {
    auto* manual = dynamic_cast<ManualClock*>(clock_.get());
    if (!manual) return;
    // An overdue frame gives advance(0), which still runs everything due now.
    advance(std::max(0.0, nextFrameTime() - manual->now()));
}

void Loop::turn() {
    // Read once for the whole turn: timers that fall due while the frame runs wait for the next
    // turn.
    double t = clock_->now();
    syncFrameRate();
    if (t >= nextFrameAt_) {
        runFrame();
        frameDone(t);
    }
    runDueTasks(t);
    drainPosted();
    runTurnHooks();
}

} // namespace runtime::clock
