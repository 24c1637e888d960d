#pragma once
// A timer of a menu screen: after `time` milliseconds it runs its `action` and then its
// `action2`, once or, with `repeat` "true", every `time` milliseconds until it is disposed.
#include "runtime/clock/Timer.h"
#include "runtime/core/Disposable.h"

#include <memory>
#include <pugixml.hpp>

namespace engine::menu {

class TimerItem : public std::enable_shared_from_this<TimerItem>, public runtime::core::Disposable {
public:
    // Starts the timer at once (construct through create()).
    static std::shared_ptr<TimerItem> create(pugi::xml_node element);
    ~TimerItem() override;

    const pugi::xml_node& myData() const { return myData_; }
    // Whether a platform timer is running.
    bool running() const { return timer_ && timer_->running(); }

    // The delay of a `time` text in milliseconds: missing or negative is 0; NaN when it is no
    // finite number (the timer is then skipped).
    static double delayOf(const pugi::xml_node& element);

private:
    explicit TimerItem(pugi::xml_node element) : myData_(element) {}
    void start();
    void complete();
    // Stops the timer; a completion that is already due is ignored.
    void onDispose() override;

    pugi::xml_node myData_;
    std::shared_ptr<runtime::clock::Timer> timer_;
};

} // namespace engine::menu
