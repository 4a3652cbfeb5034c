#pragma once
// Handlers set at run time (click, press, value change, finished, repositioned, ...). Both kinds start
// empty in a copy: a handler belongs to the object it was given to, never to that object's clones.
//   HandlerList  an ordered list: handlers run in the order they were added; one removed while the list
//                runs does not run, one added while it runs waits for the next call
//   Callback     a single callback, assigned like a std::function
#include <cstdint>
#include <functional>
#include <vector>

namespace widgets {

using ListenerId = uint64_t;  // never 0; unique across all lists

namespace detail {
ListenerId NextListenerId();
}

template <class... Args>
class HandlerList {
  public:
    using Fn = std::function<void(Args...)>;

    HandlerList() = default;
    HandlerList(const HandlerList&) {}
    HandlerList& operator=(const HandlerList&) = delete;

    ListenerId Add(Fn fn) {
        if (!fn) return 0;
        ListenerId id = detail::NextListenerId();
        entries_.push_back({id, std::move(fn)});
        return id;
    }
    bool Remove(ListenerId id) {
        for (size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i].id != id || id == 0) continue;
            if (running_ > 0) {
                entries_[i].id = 0;
                entries_[i].fn = nullptr;
            } else {
                entries_.erase(entries_.begin() + static_cast<long>(i));
            }
            return true;
        }
        return false;
    }
    void Clear() {
        if (running_ == 0) {
            entries_.clear();
            return;
        }
        for (auto& e : entries_) e = {0, nullptr};
    }
    // Replaces every handler with `fn`.
    ListenerId Set(Fn fn) {
        Clear();
        return Add(std::move(fn));
    }
    size_t Count() const {
        size_t n = 0;
        for (auto& e : entries_) n += e.id != 0;
        return n;
    }
    bool Empty() const { return Count() == 0; }

    void Invoke(Args... args) {
        const size_t count = entries_.size();
        ++running_;
        for (size_t i = 0; i < count && i < entries_.size(); ++i) {
            if (entries_[i].id == 0) continue;
            // A copy, so a handler may add to the list (and move its entries) while it runs.
            Fn fn = entries_[i].fn;
            fn(args...);
        }
        if (--running_ == 0) std::erase_if(entries_, [](const Entry& e) { return e.id == 0; });
    }

  private:
    struct Entry {
        ListenerId id;
        Fn fn;
    };
    std::vector<Entry> entries_;
    int running_ = 0;
};

template <class Sig>
class Callback : public std::function<Sig> {
  public:
    using std::function<Sig>::function;
    using std::function<Sig>::operator=;
    Callback() = default;
    Callback(const Callback&) : std::function<Sig>() {}
    Callback& operator=(const Callback&) = delete;
};

}  // namespace widgets
