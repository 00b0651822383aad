#pragma once
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "Mis Scripts/FlowWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/MovedByHand.h"
#include "engine/scene/Template.h"
#include "fade/FadeControllerDEMO2.h"
#include "hud/UIManager.h"
#include "items/ItemsManager.h"
#include "items/PlayerItemHandler.h"

// A small level for the objectives: a floor, the player (a capsule tagged "Player" with its item
// handler, standing at the origin and facing +Z), the HUD with its counters, message line and
// panels, the items manager (five CDs to win), a game controller with its ending, a transition
// controller and physics. The game's own templates and sounds are copied into the test's assets, so
// the pieces tested are the shipped ones.
struct ObjectivesLevel : FlowWorld {
    static constexpr const char* kLevel = "Nivel";

    ObjectivesLevel() {
        auto source = std::filesystem::path(TOCADISCOS_SOURCE_ASSETS);
        for (const char* folder : {"templates", "sounds"})
            std::filesystem::copy(source / folder, root / "assets" / folder,
                                  std::filesystem::copy_options::recursive);
        WriteScene(kLevel, kSceneText);
        EXPECT_TRUE(scenes.LoadNow(kLevel));
        player = world.FindPath("/Player");
        handler = player->GetComponent<PlayerItemHandler>();
        hud = world.FindFirst<UIManager>();
        items = world.FindFirst<ItemsManager>();
        transition = world.FindFirst<FadeControllerDEMO2>();
        Frames(1);
    }
    ~ObjectivesLevel() override {
        world.ReplaceActiveScene("Empty");
        world.Frame(kFrame);
    }

    static constexpr const char* kSceneText = R"({ "objects": [
  { "name": "Transition", "components": [ { "type": "FadeControllerDEMO2", "fadeInDuration": 0.1 } ] },
  { "name": "Floor", "position": [0, -0.5, 0], "components": [ { "type": "BoxCollider", "size": [200, 1, 200] } ] },
  { "name": "Player", "tag": "Player", "position": [0, 1, 0],
    "components": [ { "type": "CharacterBody", "height": 2, "radius": 0.4 }, { "type": "FP_Controller" },
                    { "type": "FP_CameraLook", "PlayerHead": "/Player/Head" }, { "type": "PlayerItemHandler" } ],
    "children": [ { "name": "Head", "position": [0, 0.75, 0] } ] },
  { "name": "HUD", "components": [
      { "type": "UILayer" },
      { "type": "UIManager", "cdsText": "/HUD/CDs:UIText", "fierrosText": "/HUD/Crowbars:UIText",
        "keysText": "/HUD/Keys:UIText", "messageText": "/HUD/Message:UIText", "panelPausa": "/HUD/Pause",
        "panelSettings": "/HUD/Settings", "cameraPlayer": "/Player:FP_CameraLook",
        "controllerPlayer": "/Player:FP_Controller" } ],
    "children": [
      { "name": "CDs", "components": [ { "type": "UIRect" }, { "type": "UIText" } ] },
      { "name": "Crowbars", "components": [ { "type": "UIRect" }, { "type": "UIText" } ] },
      { "name": "Keys", "components": [ { "type": "UIRect" }, { "type": "UIText" } ] },
      { "name": "Message", "components": [ { "type": "UIRect" }, { "type": "UIText" } ] },
      { "name": "Pause", "active": false, "components": [ { "type": "UIRect" }, { "type": "UIImage" } ] },
      { "name": "Settings", "active": false, "components": [ { "type": "UIRect" }, { "type": "UIImage" } ] } ] },
  { "name": "Items", "components": [ { "type": "ItemsManager" } ] },
  { "name": "Game", "components": [ { "type": "GameController", "escenaFin": "/Ending", "elPlayer": "/Player" } ] },
  { "name": "Ending", "active": false }
] })";

    // A copy of one of the game's templates, at a place and turn, brought to life.
    engine::SceneObject* Spawn(const std::string& name, glm::vec3 position, glm::vec3 euler = glm::vec3(0)) {
        std::string error;
        auto t = engine::Assets::Get<engine::Template>(name, error);
        EXPECT_TRUE(t) << error;
        if (!t) return nullptr;
        return world.Copy(t->Prototype(), position, engine::QuatFromEuler(euler));
    }
    // The player's body put at a place, turned to a heading (degrees about +Y), and two frames run.
    void PlacePlayer(glm::vec3 position, float heading = 0) {
        player->SetPosition(position);
        player->SetEulerAngles({0, heading, 0});
        for (auto& c : player->Components())
            if (auto* told = dynamic_cast<engine::MovedByHand*>(c.get())) told->OnMovedByHand();
        Frames(2);  // a physics step is sure to have run
    }
    std::string Message() const {
        auto* text = world.FindPath("/HUD/Message")->GetComponent<engine::UIText>();
        return text->Owner().ActiveSelf() ? text->text : std::string();
    }
    std::string Counter(const std::string& name) const {
        return world.FindPath("/HUD/" + name)->GetComponent<engine::UIText>()->text;
    }

    engine::PhysicsSystem physics{world};
    engine::SceneObject* player = nullptr;
    PlayerItemHandler* handler = nullptr;
    UIManager* hud = nullptr;
    ItemsManager* items = nullptr;
    FadeControllerDEMO2* transition = nullptr;
};
