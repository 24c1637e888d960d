#pragma once
// Objects dropped during an event are kept until the event is over: a handler may remove the
// very object whose code is running.
#include <memory>

namespace runtime::core {

class Deferred {
public:
    static void keep(std::shared_ptr<void> object);
    // Called by the loop after each event.
    static void drain();
};

} // namespace runtime::core
