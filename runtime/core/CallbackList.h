#pragma once
// A list of callbacks that the callbacks themselves may change while it is called: a call runs
// the callbacks listed when it began, in the order they were added, skipping those removed
// meanwhile; callbacks added meanwhile wait for the next call. Calling allocates nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace runtime::core {

template <class... Args>
class CallbackList {
public:
    using Id = uint64_t;
    using Callback = std::function<void(Args...)>;

    Id add(Callback fn) {
        entries_.push_back(std::make_unique<Entry>(Entry{next_, std::move(fn)}));
        live_++;
        return next_++;
    }
    // Nothing when the id is not listed (any more).
    void remove(Id id) {
        for (auto& e : entries_)
            if (e->id == id && !e->removed) {
                drop(*e);
                break;
            }
        compact();
    }
    void clear() {
        for (auto& e : entries_)
            if (!e->removed) drop(*e);
        compact();
    }
    bool empty() const { return live_ == 0; }
    size_t size() const { return live_; }

    // An exception from a callback ends the call and passes out.
    void call(Args... args) {
        if (live_ == 0) return;
        // Entries stay in place while a call runs (removal only marks them), so walking by
        // position is safe; each entry is held by pointer, so adding never moves one that runs.
        struct Walk {
            CallbackList& list;
            ~Walk() {
                list.walking_--;
                list.compact();
            }
        } walk{*this};
        walking_++;
        const size_t n = entries_.size();
        for (size_t i = 0; i < n; ++i) {
            Entry& e = *entries_[i];
            if (!e.removed) e.fn(args...);
        }
    }

private:
    struct Entry {
        Id id;
        Callback fn;
        bool removed = false;
    };
    void drop(Entry& e) {
        e.removed = true;
        live_--;
    }
    // Removed entries leave once no call runs any more.
    void compact() {
        if (walking_ == 0 && live_ != entries_.size())
            std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return e->removed; });
    }

    std::vector<std::unique_ptr<Entry>> entries_;
    size_t live_ = 0;
    int walking_ = 0;
    Id next_ = 1;
};

} // namespace runtime::core
