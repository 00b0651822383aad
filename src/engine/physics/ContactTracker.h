#pragma once
#include <vector>

#include "engine/physics/PhysicsTypes.h"

namespace engine {

// Turns the touches found after each physics step into events by comparing them with the last step's:
// a volume pair reports "entered" once when it appears and "left" once when it goes; a contact reports
// "stay" on every step it lasts (not while all its bodies sleep) and "left" when it ends. A collider
// that is removed or switched off simply stops appearing, so its pairs report "left" on the next step.
class ContactTracker {
  public:
    void BeginStep() { m_current.clear(); }
    void AddVolumeOverlap(ColliderId volume, uint64_t volumeKey, ColliderId other, uint64_t otherKey);
    // The normal points from b towards a. Several touches of one pair keep the deepest.
    void AddContact(ColliderId a, uint64_t aKey, ColliderId b, uint64_t bKey, const glm::vec3& point,
                    const glm::vec3& normal, float distance, bool awake);
    // The events of this step: volumes left, volumes entered, contacts left, contacts staying; each
    // group in the order of the first collider's id, then the second's.
    const std::vector<PhysicsEvent>& FinishStep();

  private:
    struct Touch {
        bool contact = false;
        ColliderId first, second;
        uint64_t firstKey = 0, secondKey = 0;
        glm::vec3 point{0.0f}, normal{0.0f};
        float distance = 0;
        bool awake = true;
    };
    static bool SamePair(const Touch& a, const Touch& b);
    static bool PairBefore(const Touch& a, const Touch& b);
    void Emit(PhysicsEventType type, const Touch& touch);

    std::vector<Touch> m_current, m_previous;
    std::vector<PhysicsEvent> m_events;
};

}  // namespace engine
