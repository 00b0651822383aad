#include "enemy/SightLines.h"

#include <glm/geometric.hpp>
#include <vector>

#include "engine/core/Time.h"
#include "engine/physics/Physics.h"

namespace {

struct Line {
    glm::vec3 place;
    std::uint32_t obstacleMask;
    bool blocked;
};

// The answers of one frame, one physics revision and one eye; kept between frames so that the lines
// of a frame need no allocation once the first frames have made room.
struct Answers {
    std::int64_t frame = -1;
    std::uint64_t revision = 0;
    glm::vec3 eye{0.0f};
    std::vector<Line> lines;
};

Answers& Shared() {
    static Answers answers;
    return answers;
}

}  // namespace

bool SightLines::Blocked(const glm::vec3& eye, const glm::vec3& place, std::uint32_t obstacleMask) {
    Answers& answers = Shared();
    std::int64_t frame = engine::Time::FrameCount();
    std::uint64_t revision = engine::Physics::Revision();
    if (answers.frame != frame || answers.revision != revision || answers.eye != eye) {
        answers.frame = frame;
        answers.revision = revision;
        answers.eye = eye;
        answers.lines.clear();
    }
    for (const Line& line : answers.lines)
        if (line.place == place && line.obstacleMask == obstacleMask) return line.blocked;
    glm::vec3 toPlace = place - eye;
    float distance = glm::length(toPlace);
    bool blocked =
        distance > 0 && engine::Physics::RayBlocked(eye, toPlace / distance, distance, obstacleMask);
    answers.lines.push_back({place, obstacleMask, blocked});
    return blocked;
}
