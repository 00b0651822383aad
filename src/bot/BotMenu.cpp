#include "bot/BotMenu.h"

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIRect.h"

namespace {
constexpr int kFinger = 9;  // none of the on-screen controls' fingers

engine::SceneObject* Pressable(const std::string& path) {
    engine::SceneObject* o = engine::TheWorld().FindPath(path);
    if (!o || !o->ActiveInHierarchy() || !o->GetComponent<engine::UIRect>()) return nullptr;
    auto* button = o->GetComponent<engine::Button>();
    return !button || button->AcceptsPointer() ? o : nullptr;
}

// A finger down and up at the element's centre: the two show in the next two frames.
void Press(engine::SceneObject& element) {
    engine::InputSystem* input = engine::InputSystem::Current();
    if (!input) return;
    glm::vec2 centre = element.GetComponent<engine::UIRect>()->Rect().Center();
    input->FingerDown(kFinger, centre);
    input->FingerUp(kFinger, centre);
}

const char* DifficultyButton(const std::string& difficulty) {
    if (difficulty == "Facil") return "/Canvas/DifficultyMenu/EasyButton";
    if (difficulty == "Dificil") return "/Canvas/DifficultyMenu/HardButton";
    return "/Canvas/DifficultyMenu/NormalButton";
}

std::string LevelButton(int level) {
    return "/Canvas/PlayMenu/Level" + std::to_string(level) + "Button";
}

// Presses the first of the elements that can be pressed.
bool PressFirst(std::initializer_list<std::string> paths) {
    for (const std::string& path : paths)
        if (engine::SceneObject* element = Pressable(path)) {
            engine::Log::Info("bot: pressing " + path);
            Press(*element);
            return true;
        }
    return false;
}
}  // namespace

bool BotMenu::PressNext(int level, const std::string& difficulty) {
    // A level the game does not have yet is not chosen, as a player would learn at the first try.
    std::string error;
    if (!engine::SceneManager::HasScene("Escena" + std::to_string(level), error)) level = 1;
    // The deepest screen first: the advertisement over everything, then difficulty, level, main menu.
    return PressFirst({"/AdOverlay/Close", DifficultyButton(difficulty), LevelButton(level), LevelButton(1),
                       "/Canvas/MainMenu/PlayButton"});
}

bool BotMenu::PressLeave() {
    return PressFirst({"/HUD/PausePanel/Box/Menu", "/HUD/PauseButton"});
}
