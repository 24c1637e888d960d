#include "engine/menu/TimerItem.h"

#include "engine/core/ActionManager.h"
#include "engine/menu/ElementReader.h"
#include "runtime/core/Log.h"

#include <cmath>

namespace engine::menu {

std::shared_ptr<TimerItem> TimerItem::create(pugi::xml_node element) {
    std::shared_ptr<TimerItem> t(new TimerItem(element));
    t->start();
    return t;
}

TimerItem::~TimerItem() { dispose(); }

double TimerItem::delayOf(const pugi::xml_node& element) {
    double ms = ElementReader::number(element, "time", 0);
    if (!std::isfinite(ms)) return NAN;
    return ms < 0 ? 0 : ms;
}

void TimerItem::start() {
    const double delay = delayOf(myData_);
    if (std::isnan(delay)) {
        runtime::core::Log::write(
            "TimerItem: the time \"" + std::string(ElementReader::text(myData_, "time")) +
            "\" is no number of milliseconds, the timer is skipped: " + ElementReader::print(myData_));
        return;
    }
    // A repeating timer is the platform's repeating timer: it comes due one delay after the last
    // time it was due, and at most once per turn of the loop (also with a delay of 0).
    timer_ = std::make_shared<runtime::clock::Timer>(delay, ElementReader::isTrue(myData_, "repeat") ? 0 : 1);
    std::weak_ptr<TimerItem> self = weak_from_this();
    timer_->addEventListener(runtime::events::Event::TIMER, [self](runtime::events::Event&) {
        if (auto t = self.lock()) t->complete();
    });
    timer_->start();
}

void TimerItem::complete() {
    if (disposed()) return;
    // The actions may dispose this timer's screen (and so this timer): it stays alive until
    // both have run, and `action2` runs in any case.
    auto keep = shared_from_this();
    const pugi::xml_node element = myData_;
    core::ActionManager::doAction(ElementReader::text(element, "action"));
    if (ElementReader::has(element, "action2")) core::ActionManager::doAction(ElementReader::text(element, "action2"));
}

void TimerItem::onDispose() {
    if (timer_) timer_->stop();
    timer_.reset();
}

} // namespace engine::menu
