#pragma once
#include <vector>

namespace engine {

// The switched-on components of one type, in the order they were switched on. The components keep
// it themselves (added when enabled, removed when disabled), so that the drawing reads what is live
// without searching the scene.
template <class T>
class LiveComponents {
  public:
    static const std::vector<T*>& All() { return Items(); }
    static void Add(T& component) { Items().push_back(&component); }
    static void Remove(T& component) { std::erase(Items(), &component); }

  private:
    static std::vector<T*>& Items() {
        static std::vector<T*> items;
        return items;
    }
};

}  // namespace engine
