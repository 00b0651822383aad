/*
 * Collects the touches of one step, reduces them to one per pair and compares them with the last
 * step's to produce events. The order of calls is BeginStep, the Add methods, then FinishStep,
 * which turns the current list into the previous one. Both lists are sorted by the same rule, so a
 * single walk through them finds pairs that began, lasted or ended.
 */
#include "engine/physics/ContactTracker.h"

#include <algorithm>
#include <tuple>

namespace engine {

void ContactTracker::AddVolumeOverlap(ColliderId volume, uint64_t volumeKey, ColliderId other,
                                      uint64_t otherKey) {
    Touch touch;
    // The volume stays first whatever the ids are, so (5, 3) and (3, 5) count as different
    // overlaps.
    touch.first = volume;
    touch.firstKey = volumeKey;
    touch.second = other;
    touch.secondKey = otherKey;
    m_current.push_back(touch);
}

void ContactTracker::AddContact(ColliderId a, uint64_t aKey, ColliderId b, uint64_t bKey,
                                const glm::vec3& point, const glm::vec3& normal, float distance, bool awake) {
    Touch touch;
    touch.contact = true;
    touch.point = point;
    touch.distance = distance;
    touch.awake = awake;
    // The lower id goes first, so a pair compares equal whichever way it was found. With a = 7 and
    // b = 4 the two swap and the normal flips, still pointing from second to first.
    if (a < b) {
        touch.first = a, touch.firstKey = aKey, touch.second = b, touch.secondKey = bKey;
        touch.normal = normal;
    } else {
        touch.first = b, touch.firstKey = bKey, touch.second = a, touch.secondKey = aKey;
        touch.normal = -normal;
    }
    m_current.push_back(touch);
}

bool ContactTracker::SamePair(const Touch& a, const Touch& b) {
    return a.contact == b.contact && a.first == b.first && a.second == b.second;
}

bool ContactTracker::PairBefore(const Touch& a, const Touch& b) {
    return std::tie(a.contact, a.first, a.second) < std::tie(b.contact, b.first, b.second);
}

void ContactTracker::Emit(PhysicsEventType type, const Touch& touch) {
    PhysicsEvent event;
    event.type = type;
    event.first = touch.first;
    event.second = touch.second;
    event.firstKey = touch.firstKey;
    event.secondKey = touch.secondKey;
    if (type == PhysicsEventType::ContactStay) {
        event.point = touch.point;
        event.normal = touch.normal;
    }
    m_events.push_back(event);
}

const std::vector<PhysicsEvent>& ContactTracker::FinishStep() {
    // One touch per pair: the deepest, awake when any of its touches is.
    std::sort(m_current.begin(), m_current.end(), [](const Touch& a, const Touch& b) {
        if (!SamePair(a, b)) return PairBefore(a, b);
        // A smaller distance is deeper: of -0.2 and -0.1 the first is kept, and the other only
        // adds its awake flag.
        return a.distance < b.distance;
    });
    size_t kept = 0;
    for (size_t i = 0; i < m_current.size(); ++i) {
        if (kept > 0 && SamePair(m_current[kept - 1], m_current[i])) {
            m_current[kept - 1].awake = m_current[kept - 1].awake || m_current[i].awake;
            continue;
        }
        m_current[kept++] = m_current[i];
    }
    m_current.resize(kept);

    m_events.clear();
    size_t p = 0, c = 0;
    // With pairs 1-2 and 1-3 before, and 1-3 and 2-3 now, 1-2 has left, 1-3 lasts and 2-3 is new.
    while (p < m_previous.size() || c < m_current.size()) {
        bool takePrevious =
            c == m_current.size() || (p < m_previous.size() && PairBefore(m_previous[p], m_current[c]));
        bool takeCurrent =
            p == m_previous.size() || (c < m_current.size() && PairBefore(m_current[c], m_previous[p]));
        if (takePrevious) {
            const Touch& gone = m_previous[p++];
            Emit(gone.contact ? PhysicsEventType::ContactLeft : PhysicsEventType::VolumeLeft, gone);
        } else if (takeCurrent) {
            const Touch& now = m_current[c++];
            Emit(now.contact ? PhysicsEventType::ContactStay : PhysicsEventType::VolumeEntered, now);
        } else {
            const Touch& now = m_current[c++];
            ++p;
            // A sleeping contact gives no event but stays in the list, so it is not reported as
            // left.
            if (now.contact && now.awake) Emit(PhysicsEventType::ContactStay, now);
        }
    }
    // Each pair has at most one event, so this order is total.
    std::sort(m_events.begin(), m_events.end(), [](const PhysicsEvent& a, const PhysicsEvent& b) {
        return std::tie(a.type, a.first, a.second) < std::tie(b.type, b.first, b.second);
    });
    // m_current now holds the older touches until BeginStep clears it. The returned events last
    // until the next FinishStep.
    std::swap(m_previous, m_current);
    return m_events;
}

}  // namespace engine
