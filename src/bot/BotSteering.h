#pragma once
#include <glm/vec3.hpp>

namespace engine {
class SceneObject;
}
class FP_CameraLook;

// The bot's hands: a wanted walking direction and facing turned into what a gamepad player gives, the
// left stick (which FP_Input adds to its move vector) and the look axes the camera reads. Fed at the
// end of a frame, they act from the next one, as a player's do.
class BotSteering {
  public:
    // `move`: the world direction to walk in (its length, up to 1, is how far the stick is pushed);
    // `yaw`: the heading to turn to, in degrees about the up axis (0 along +z, 90 along +x).
    static void Drive(const engine::SceneObject& player, const FP_CameraLook& look, const glm::vec3& move,
                      float yaw);
    static void Release();
    static float YawOf(const glm::vec3& direction);
    // The signed turn from one heading to another, in (-180, 180].
    static float Turn(float from, float to);
};
