#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

// The handlers of one event, called in the order they were added. Adding or removing builds a new
// list and swaps it in by compare-and-swap, so both are safe from any thread and from inside a
// handler; a delivery calls the handlers of the list as it was when the delivery began, so a handler
// added meanwhile is first called by the next one.
template <class... Args>
class HandlerList {
  public:
    using Handler = std::function<void(Args...)>;

    // The returned id removes the handler again.
    int Add(Handler handler) {
        int id = nextId_.fetch_add(1, std::memory_order_relaxed);
        Replace([&](List& list) { list.push_back({id, handler}); });
        return id;
    }
    void Remove(int id) {
        Replace([id](List& list) { std::erase_if(list, [id](const Entry& e) { return e.id == id; }); });
    }

    // Stops as soon as a handler has destroyed the owner of the event.
    void Call(const Object& owner, Args... args) const {
        std::shared_ptr<const List> list = list_.load();
        if (!list) return;
        Ref<const Object> alive(&owner);
        for (const Entry& entry : *list) {
            entry.handler(args...);
            if (!alive) return;
        }
    }

  private:
    struct Entry {
        int id;
        Handler handler;
    };
    using List = std::vector<Entry>;

    template <class Edit>
    void Replace(Edit edit) {
        std::shared_ptr<const List> seen = list_.load();
        for (;;) {
            auto next = std::make_shared<List>(seen ? *seen : List{});
            edit(*next);
            if (list_.compare_exchange_weak(seen, std::shared_ptr<const List>(std::move(next)))) return;
        }
    }

    std::atomic<std::shared_ptr<const List>> list_;
    std::atomic<int> nextId_{1};
};

}  // namespace engine
