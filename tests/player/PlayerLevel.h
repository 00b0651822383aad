#pragma once
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <vector>

#include "Mis Scripts/FlowWorld.h"
#include "engine/audio/NullSoundDevice.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/CharacterBody.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/TypeInfo.h"
#include "fade/FadeControllerDEMO2.h"
#include "player/FP_CameraLook.h"
#include "player/FP_Controller.h"
#include "player/FP_FastTurn.h"
#include "player/FP_Footsteps.h"

// A silent sound device that writes down the name of every one-shot it is asked to play.
class OneShotRecorder : public engine::NullSoundDevice {
  public:
    explicit OneShotRecorder(std::vector<std::string>& played) : played_(played) {}
    void PlayOneShot(engine::SoundVoice voice, std::shared_ptr<const engine::SoundClip> clip,
                     float volumeScale) override {
        played_.push_back(clip->Name());
        NullSoundDevice::PlayOneShot(voice, std::move(clip), volumeScale);
    }

  private:
    std::vector<std::string>& played_;
};

// The player of the levels on a wide floor (its top at y = 0), with the on-screen controls of a level
// at two pixels a layout unit, a scene transition controller and physics, loaded as a scene named
// kLevel. The body, 2 high with radius 0.5, starts a little above the floor at the origin, facing +Z.
// Frames of one physics step each (Steps) keep motion tests exact; Frames runs 60 a second.
struct PlayerLevel : FlowWorld {
    static constexpr const char* kLevel = "Nivel";
    static constexpr float kStep = engine::Time::kFixedStep;
    // The move stick's centre on the screen, and the finger offset that takes the knob to its radius.
    static constexpr glm::vec2 kStickCentre{200, 200};
    static constexpr float kStickReach = 130;
    enum Finger { kStickFinger = 1, kButtonFinger = 2, kLookFinger = 3 };

    explicit PlayerLevel(const std::string& sceneName = kLevel) {
        WriteScene(sceneName, kSceneText);
        EXPECT_TRUE(scenes.LoadNow(sceneName));
        Box("Floor", {0, -0.5f, 0}, {400, 1, 400});
        player = world.FindPath("/Player");
        body = player->GetComponent<engine::CharacterBody>();
        motion = player->GetComponent<FP_Controller>();
        look = player->GetComponent<FP_CameraLook>();
        footsteps = player->GetComponent<FP_Footsteps>();
        quickTurn = player->GetComponent<FP_FastTurn>();
        transition = world.FindFirst<FadeControllerDEMO2>();
        head = world.FindPath("/Player/Head");
        FP_FastTurn::turn = false;
    }
    ~PlayerLevel() override {
        // The level goes while its sound and physics are still there.
        world.ReplaceActiveScene("Empty");
        world.Frame(kFrame);
    }

    static constexpr const char* kSceneText = R"({ "objects": [
  { "name": "Transition", "components": [ { "type": "FadeControllerDEMO2", "fadeInDuration": 0.1 } ] },
  { "name": "Lamp", "components": [ { "type": "Light", "enabled": false } ] },
  { "name": "Controls",
    "components": [ { "type": "UILayer", "referenceResolution": [640, 360] },
                    { "type": "UIRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] } ],
    "children": [
      { "name": "Look", "components": [
          { "type": "UIRect", "anchorMin": [0.5, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
          { "type": "UIImage" }, { "type": "CanvasGroup" }, { "type": "PointerRelay" }, { "type": "FP_Lookpad" } ] },
      { "name": "Stick", "components": [
          { "type": "UIRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [100, 100],
            "sizeDelta": [80, 80] },
          { "type": "UIImage" }, { "type": "CanvasGroup" },
          { "type": "FP_Joystick", "stick": "/Controls/Stick/Knob:UIRect" } ],
        "children": [ { "name": "Knob", "components": [ { "type": "UIRect", "sizeDelta": [30, 30] },
                                                          { "type": "UIImage" } ] } ] },
      { "name": "Run", "components": [
          { "type": "UIRect", "anchorMin": [1, 0], "anchorMax": [1, 0], "anchoredPosition": [-50, 50],
            "sizeDelta": [40, 40] },
          { "type": "UIImage" }, { "type": "CanvasGroup" }, { "type": "PointerRelay" }, { "type": "FP_Button" } ] },
      { "name": "Jump", "components": [
          { "type": "UIRect", "anchorMin": [1, 0], "anchorMax": [1, 0], "anchoredPosition": [-50, 110],
            "sizeDelta": [40, 40] },
          { "type": "UIImage" }, { "type": "CanvasGroup" }, { "type": "PointerRelay" }, { "type": "FP_Button" } ] },
      { "name": "Crouch", "components": [
          { "type": "UIRect", "anchorMin": [1, 0], "anchorMax": [1, 0], "anchoredPosition": [-50, 170],
            "sizeDelta": [40, 40] },
          { "type": "UIImage" }, { "type": "CanvasGroup" }, { "type": "PointerRelay" }, { "type": "FP_Button" } ] },
      { "name": "Shot", "components": [
          { "type": "UIRect", "anchorMin": [1, 0], "anchorMax": [1, 0], "anchoredPosition": [-110, 50],
            "sizeDelta": [40, 40] },
          { "type": "UIImage" }, { "type": "CanvasGroup" }, { "type": "PointerRelay" }, { "type": "FP_Button" } ] },
      { "name": "TurnLeft", "components": [
          { "type": "UIRect", "anchorMin": [0, 1], "anchorMax": [0, 1], "anchoredPosition": [50, -50],
            "sizeDelta": [40, 40] },
          { "type": "UIImage" }, { "type": "Button" } ] },
      { "name": "TurnRight", "components": [
          { "type": "UIRect", "anchorMin": [0, 1], "anchorMax": [0, 1], "anchoredPosition": [110, -50],
            "sizeDelta": [40, 40] },
          { "type": "UIImage" }, { "type": "Button" } ] } ] },
  { "name": "Player", "tag": "Player", "layer": 8, "position": [0, 1.05, 0],
    "components": [
      { "type": "CharacterBody", "height": 2, "radius": 0.5 },
      { "type": "FP_Input", "mobileInputs": {
          "moveJoystick": "/Controls/Stick:FP_Joystick", "lookPad": "/Controls/Look:FP_Lookpad",
          "runButton": "/Controls/Run:FP_Button", "jumpButton": "/Controls/Jump:FP_Button",
          "crouchButton": "/Controls/Crouch:FP_Button", "shotButton": "/Controls/Shot:FP_Button" } },
      { "type": "FP_Controller" },
      { "type": "FP_CameraLook", "PlayerHead": "/Player/Head", "sceneLight": "/Lamp:Light",
        "headBob": { "MainCamera": "/Player/Head/Camera" } },
      { "type": "FP_FastTurn", "leftTurn": "/Controls/TurnLeft:Button", "rightTurn": "/Controls/TurnRight:Button" },
      { "type": "FP_Footsteps" },
      { "type": "SoundEmitter" } ],
    "children": [ { "name": "Head", "position": [0, 0.75, 0],
                    "children": [ { "name": "Camera", "position": [0, 0, 0.1] } ] },
                  { "name": "PuntoMueve", "position": [0, 0, 1.2] } ] }
] })";

    engine::SceneObject* Box(const std::string& name, glm::vec3 centre, glm::vec3 size,
                             glm::vec3 eulerDegrees = glm::vec3(0), bool trigger = false) {
        engine::SceneObject* o = world.CreateObject(name);
        o->SetPosition(centre);
        o->SetEulerAngles(eulerDegrees);
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
        box->Rebuild();
        return o;
    }

    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kStep);
    }
    // Steps until the body has landed.
    void Land() {
        for (int i = 0; i < 500 && !motion->IsGrounded(); ++i) Steps(1);
        ASSERT_TRUE(motion->IsGrounded());
    }
    // The body's move over one physics step.
    glm::vec3 StepMove() {
        glm::vec3 before = player->Position();
        Steps(1);
        return player->Position() - before;
    }
    float FlatSpeed() const { return glm::length(Flat(body->Velocity())); }
    // A finger on the move stick, pushed by `fingerOffset` pixels from its centre and held there.
    void HoldStick(glm::vec2 fingerOffset) {
        events.PointerDown(kStickFinger, kStickCentre);
        events.PointerMove(kStickFinger, kStickCentre + fingerOffset);
    }
    void LetGoOfStick() { events.PointerUp(kStickFinger, kStickCentre); }
    glm::vec2 Centre(const std::string& path) {
        return world.FindPath(path)->GetComponent<engine::UIRect>()->Rect().Center();
    }
    void HoldButton(const std::string& path) { events.PointerDown(kButtonFinger, Centre(path)); }
    void LetGoOfButton(const std::string& path) { events.PointerUp(kButtonFinger, Centre(path)); }

    // A field of the player's data model as the driver shows it.
    static std::string Field(const engine::Component& component, const std::string& name) {
        const engine::FieldInfo* field = component.GetType().FindField(name);
        EXPECT_NE(field, nullptr) << name;
        return field ? field->toText(&component) : "";
    }
    template <class T>
    static T FieldValue(const engine::Component& component, const std::string& name) {
        T value{};
        std::string error;
        EXPECT_TRUE(engine::FieldTraits<T>::FromText(value, Field(component, name), error)) << name << error;
        return value;
    }
    static void SetField(engine::Component& component, const std::string& name, const std::string& value) {
        const engine::FieldInfo* field = component.GetType().FindField(name);
        ASSERT_NE(field, nullptr) << name;
        std::string error;
        ASSERT_TRUE(field->fromText(&component, value, error)) << error;
    }
    float Yaw() const { return player->EulerAngles().y; }
    // Degrees of yaw since the body was at `yaw`, within -180 to 180.
    float TurnedSince(float yaw) const { return std::remainder(Yaw() - yaw, 360.0f); }
    glm::vec3 Flat(glm::vec3 v) const { return {v.x, 0, v.z}; }
    // The request for the game-over scene, once made, stays in the controller's scene name.
    bool GameOverRequested() const { return transition->m_scene == "GameOver"; }

    std::vector<std::string> oneShots;
    engine::PhysicsSystem physics{world};
    engine::InputSystem input{world};
    // Takes over from the silent sound of the flow tests so the one-shots can be heard.
    engine::AudioSystem recordedAudio{world, std::make_unique<OneShotRecorder>(oneShots)};
    engine::SceneObject* player = nullptr;
    engine::SceneObject* head = nullptr;
    engine::CharacterBody* body = nullptr;
    FP_Controller* motion = nullptr;
    FP_CameraLook* look = nullptr;
    FP_Footsteps* footsteps = nullptr;
    FP_FastTurn* quickTurn = nullptr;
    FadeControllerDEMO2* transition = nullptr;
};
