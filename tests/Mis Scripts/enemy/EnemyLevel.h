#pragma once
#include <memory>
#include <string>

#include "enemy/Enemy.h"
#include "enemy/ScreamController.h"
#include "engine/audio/SoundClip.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/UIGraphic.h"
#include "player/PlayerLevel.h"
#include "state/GameController.h"

// The player's level with what an apparition needs: a camera on the player's head, the level's
// difficulty profile and scream controller. Enemies are made from kEnemyText: the root on the
// "ignore ray cast" layer with a trigger capsule, its body (the view test's target, layer 9) at chest
// height, its aim point at the head, its ray origin ahead of the chest, and glowing eyes.
struct EnemyLevel : PlayerLevel {
    static constexpr int kTargetLayer = 9;

    explicit EnemyLevel(const std::string& difficulty = "Normal") {
        world.FindPath("/Player/Head/Camera")->AddComponent<engine::Camera>();
        profile = world.CreateObject("Profile")->AddComponent<GameController>();
        profile->difficulty = difficulty;
        engine::SceneObject* overlay = world.CreateObject("Overlay");
        overlay->AddComponent<engine::UIImage>()->color = {0.6f, 0, 0, 0};
        engine::SceneObject* screamer = world.CreateObject("Scream");
        screamer->AddComponent<engine::SoundEmitter>();
        scream = screamer->AddComponent<ScreamController>();
        scream->imageScream = overlay->GetComponent<engine::UIImage>();
        Land();
    }

    static constexpr const char* kEnemyText = R"({ "objects": [
  { "name": "Enemy", "layer": 2, "active": false,
    "components": [
      { "type": "Enemy", "puntoMira": "/Enemy/Head", "rayOrigin": "/Enemy/RayOrigin",
        "anim": "/Enemy:AnimationController", "enemyMaterial": "/Enemy/Eyes:MeshRenderer",
        "targetLayer": [9], "obstacleLayer": [0], "playerLayer": [8] },
      { "type": "SoundEmitter" },
      { "type": "CapsuleCollider", "isTrigger": true, "radius": 0.4, "height": 2.4, "center": [0, 1.2, 0] },
      { "type": "AnimationController", "bools": ["AbreBrazos"] } ],
    "children": [
      { "name": "Body", "layer": 9, "position": [0, 1.3, 0] },
      { "name": "Head", "position": [0, 2.1, 0] },
      { "name": "RayOrigin", "position": [0, 1.5, 0.3] },
      { "name": "Eyes", "position": [0, 2.1, 0.2],
        "components": [ { "type": "MeshRenderer", "shape": "EyePair", "emission": true } ] } ] }
] })";

    // An enemy switched on at (x, 0, z), its feet on the floor.
    engine::SceneObject* Enemy(glm::vec3 at, const std::string& text = kEnemyText) {
        auto built = engine::SceneLoader::LoadText(text, "enemy.json");
        EXPECT_TRUE(built.Ok()) << (built.errors.empty() ? "" : built.errors[0]);
        engine::SceneObject* enemy = world.Attach(std::move(built.roots[0]));
        enemy->SetPosition(at);
        enemy->SetActive(true);
        return enemy;
    }
    static ::Enemy& Of(engine::SceneObject* enemy) { return *enemy->GetComponent<::Enemy>(); }
    static bool Flag(engine::SceneObject* enemy, const std::string& name) {
        return FieldValue<bool>(Of(enemy), name);
    }
    // Keeps the player's body turned toward (or away from) a point for as long as it runs.
    void Face(glm::vec3 point) {
        glm::vec3 d = point - player->Position();
        player->SetEulerAngles({0, glm::degrees(std::atan2(d.x, d.z)), 0});
        head->SetLocalEulerAngles({0, 0, 0});
    }
    // Frames until the condition holds or the seconds run out; the seconds it took.
    template <class F>
    float Until(F condition, float seconds) {
        float t = 0;
        while (!condition() && t < seconds) {
            Frames(1);
            t += kFrame;
        }
        return t;
    }

    GameController* profile = nullptr;
    ScreamController* scream = nullptr;
};
