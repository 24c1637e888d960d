/*
 * Carries one event through a dispatch: type and bubbling are set at construction, while
 * EventDispatcher, as a friend, writes the phase, target and current target on the way. Listeners
 * share the one object by reference and end its travel through the stop methods, which only set
 * flags that the dispatcher checks. The subclasses add public fields that the dispatcher leaves
 * alone.
 */
#pragma once
// Event records of the display tree: a type name, a phase, a target, and propagation flags.
#include <cstdint>
#include <string>

namespace runtime::events {

class EventDispatcher;

// None holds before a dispatch and again after it.
enum class EventPhase { None = 0, Capturing = 1, AtTarget = 2, Bubbling = 3 };

class Event {
public:
    // Type names used by the runtime.
    static constexpr const char* ENTER_FRAME = "enterFrame";
    static constexpr const char* ADDED = "added";
    static constexpr const char* REMOVED = "removed";
    static constexpr const char* ADDED_TO_STAGE = "addedToStage";
    static constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";
    static constexpr const char* RESIZE = "resize";
    static constexpr const char* FULLSCREEN = "fullScreen";
    static constexpr const char* ACTIVATE = "activate";
    static constexpr const char* DEACTIVATE = "deactivate";
    static constexpr const char* COMPLETE = "complete";
    static constexpr const char* CHANGE = "change";
    static constexpr const char* PROGRESS = "progress";
    static constexpr const char* IO_ERROR = "ioError";
    static constexpr const char* SECURITY_ERROR = "securityError";
    static constexpr const char* TIMER = "timer";
    static constexpr const char* TIMER_COMPLETE = "timerComplete";

    explicit Event(std::string type, bool bubbles = false) : type_(std::move(type)), bubbles_(bubbles) {}
    virtual ~Event() = default;

    const std::string& type() const { return type_; }
    bool bubbles() const { return bubbles_; }
    EventPhase eventPhase() const { return phase_; }
    // Neither pointer owns its dispatcher. The current target is null again once dispatchEvent()
    // returns; the target stays set.
    EventDispatcher* target() const { return target_; }
    EventDispatcher* currentTarget() const { return currentTarget_; }

    // The other listeners of the current dispatcher still run; only later dispatchers are skipped.
    void stopPropagation() { stopped_ = true; }
    // Sets both flags, since one ends the current listener list and the other the walk along the
    // path.
    void stopImmediatePropagation() { stopped_ = stoppedNow_ = true; }
    bool propagationStopped() const { return stopped_; }
    bool immediatePropagationStopped() const { return stoppedNow_; }

private:
    friend class EventDispatcher;
    std::string type_;
    bool bubbles_;
    EventPhase phase_ = EventPhase::None;
    EventDispatcher* target_ = nullptr;
    EventDispatcher* currentTarget_ = nullptr;
    // dispatchEvent() clears both flags at its start, so an event can be sent again.
    bool stopped_ = false;
    bool stoppedNow_ = false;
};

// Progress of a load: bytes so far and in all (0 when unknown).
class ProgressEvent : public Event {
public:
    ProgressEvent(std::string type, double loaded, double total)
        : Event(std::move(type)), bytesLoaded(loaded), bytesTotal(total) {}
    // Doubles hold byte counts exactly up to 2^53.
    double bytesLoaded, bytesTotal;
};

// An error of a load or request, with its text.
class ErrorEvent : public Event {
public:
    ErrorEvent(std::string type, std::string message) : Event(std::move(type)), text(std::move(message)) {}
    std::string text;
};

} // namespace runtime::events
