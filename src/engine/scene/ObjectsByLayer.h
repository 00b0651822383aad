#pragma once
#include <vector>

namespace engine {

class SceneObject;

// The scene objects active in the hierarchy, kept by layer as they switch on and off and change layer,
// so that a search of a few layers costs what those layers hold, not what the level holds. One world
// runs at a time, and its objects are the ones listed; the order within a layer is not meaningful.
class ObjectsByLayer {
  public:
    static const std::vector<SceneObject*>& On(int layer);

  private:
    friend class SceneObject;
    static void Add(SceneObject& object);
    static void Remove(SceneObject& object);
};

}  // namespace engine
