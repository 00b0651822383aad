/*
 * Marks the player dead and starts the fall's game over when a collider whose own object carries
 * an FP_CameraLook enters the volume.
 */
#include "death/FallDetector.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "player/FP_CameraLook.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(FallDetector)

void FallDetector::OnVolumeEntered(const Ref<Collider>& other) {
    if (!other) return;
    auto* look = other->Owner().GetComponent<FP_CameraLook>();
    if (!look) return;
    look->estoyMuerto = true;
    look->GameOverPorCaida();
    Log::Info("El jugador ha caído y está muerto.");
}
