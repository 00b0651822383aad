/*
 * Runs the main menu: it opens and closes panels, sells two levels for points and starts the
 * chosen level. A start goes through SelectScene, which remembers the level, then
 * SelectDifficulty, which passes the difficulty on, then LoadScene, which uses the fade controller
 * or else the routine LoadAsynchronously. Unlocking goes through TryUnlockScene and Unlock, after
 * which buttons and points line are redrawn. The points belong to GameManager when there is one
 * and to stored settings otherwise, so they are read through PlayerPoints each time. OnStarted
 * must run first, as it loads the unlock flags and wires the buttons.
 */
#include "menu/UIMenuManager.h"

#include <filesystem>

#include "engine/anim/AnimationController.h"
#include "engine/audio/SoundEmitter.h"
#include "engine/core/Log.h"
#include "engine/core/StoredSettings.h"
#include "engine/core/Text.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIGraphic.h"
#include "fade/FadeControllerDEMO2.h"
#include "menu/PlayerPreferences.h"
#include "state/GameManager.h"

using engine::Log;
using engine::Ref;
using engine::SceneObject;
using engine::StoredSettings;

namespace {
// A level is unlocked when 1 is stored under its key; an absent key or another value leaves it
// locked.
constexpr const char* kScene2Key = "Scene2Unlocked";
constexpr const char* kScene3Key = "Scene3Unlocked";
// The asynchronous load lets the scene in once it is built this far.
constexpr float kActivationProgress = 0.9f;

// Panels are optional: one that is not set is skipped, so the methods below switch them without
// testing each.
void Show(const Ref<SceneObject>& panel, bool shown) {
    if (panel) panel->SetActive(shown);
}

void Play(const Ref<engine::SoundEmitter>& sound) {
    if (sound) sound->Play();
}

// A level whose scene file is not in the game yet: said plainly, and the menu stays where it is.
bool SceneIsInTheGame(const std::string& sceneName) {
    std::string error;
    if (engine::SceneManager::HasScene(sceneName, error)) return true;
    Log::Error("UIMenuManager: the level \"" + sceneName + "\" is not in this game (" + error +
               "); the menu stays open.");
    return false;
}
}  // namespace

ENGINE_REGISTER_COMPONENT(UIMenuManager)

void UIMenuManager::Describe(engine::Describer<UIMenuManager>& d) {
    using Self = UIMenuManager;
    d.Field("CameraObject", &Self::CameraObject)
        .Field("mainMenu", &Self::mainMenu)
        .Field("firstMenu", &Self::firstMenu)
        .Field("playMenu", &Self::playMenu)
        .Field("difficultyMenu", &Self::difficultyMenu)
        .Field("creditsMenu", &Self::creditsMenu)
        .Field("helpMenu", &Self::helpMenu)
        .Field("mainCanvas", &Self::mainCanvas)
        .Field("PanelGeneral", &Self::PanelGeneral)
        .Field("settingsPages", &Self::settingsPages)
        .Field("quitConfirmMenu", &Self::quitConfirmMenu)
        .Field("hoverSound", &Self::hoverSound)
        .Field("sliderSound", &Self::sliderSound)
        .Field("swooshSound", &Self::swooshSound)
        .Field("sceneButton1", &Self::sceneButton1)
        .Field("sceneButton2", &Self::sceneButton2)
        .Field("sceneButton3", &Self::sceneButton3)
        .Field("easyButton", &Self::easyButton)
        .Field("normalButton", &Self::normalButton)
        .Field("hardButton", &Self::hardButton)
        .Field("playerPointsText", &Self::playerPointsText)
        .Field("textoPuntosEscena2", &Self::textoPuntosEscena2)
        .Field("textoPuntosEscena3", &Self::textoPuntosEscena3)
        .Field("pointsToUnlockScenes", &Self::pointsToUnlockScenes)
        .Field("selectedScene", &Self::selectedScene)
        .Field("isDifficultyMenuActive", &Self::isDifficultyMenuActive)
        .Field("fadeControllerDemo2", &Self::fadeControllerDemo2)
        .Field("isScene2Unlocked", &Self::isScene2Unlocked)
        .Field("isScene3Unlocked", &Self::isScene3Unlocked)
        .Operation("SelectScene", &Self::SelectScene)
        .Operation("TryUnlockScene", &Self::TryUnlockScene)
        .Operation("SelectDifficulty", &Self::SelectDifficulty)
        .Operation("PlayCampaign", &Self::PlayCampaign)
        .Operation("PlayCampaignMobile", &Self::PlayCampaignMobile)
        .Operation("ReturnMenu", &Self::ReturnMenu)
        .Operation("DisablePlayCampaign", &Self::DisablePlayCampaign)
        .Operation("CreditsMenu", &Self::CreditsMenu)
        .Operation("HelpMenu", &Self::HelpMenu)
        .Operation("AreYouSure", &Self::AreYouSure)
        .Operation("AreYouSureMobile", &Self::AreYouSureMobile)
        .Operation("GeneralPanel", &Self::GeneralPanel)
        .Operation("GamePanel", &Self::GamePanel)
        .Operation("DisablePanels", &Self::DisablePanels)
        .Operation("SettingsPage", &Self::SettingsPage)
        .Operation("Back", &Self::Back)
        .Operation("ConfirmQuit", &Self::ConfirmQuit)
        .Operation("Position1", &Self::Position1)
        .Operation("Position2", &Self::Position2)
        .Operation("PlayHover", &Self::PlayHover)
        .Operation("PlaySFXHover", &Self::PlaySFXHover)
        .Operation("PlaySwoosh", &Self::PlaySwoosh)
        .Operation("QuitGame", &Self::QuitGame);
}

void UIMenuManager::OnStarted() {
    PlayerPreferences::ApplyAtStart();
    CameraObject = GetComponent<engine::AnimationController>();
    Show(playMenu, false);
    Show(difficultyMenu, false);
    Show(creditsMenu, false);
    Show(helpMenu, false);
    Show(quitConfirmMenu, false);
    Show(firstMenu, true);
    Show(mainMenu, true);
    LoadUnlockedScenes();
    UpdateSceneButtons();
    // Through a reference: a button kept longer than the menu then finds nobody to call.
    Ref<UIMenuManager> self(this);
    // The reference to self is used only while wire runs; the handler inside takes its own copies,
    // as it lives on after OnStarted has returned. The names passed in are literals, so keeping
    // the bare pointer is enough, and each click builds a fresh string from it.
    auto wire = [&self](const Ref<engine::Button>& button, void (UIMenuManager::*operation)(std::string),
                        const char* name) {
        if (button)
            button->AddClickHandler([self, operation, name] {
                if (self) (self.Get()->*operation)(name);
            });
    };
    wire(easyButton, &UIMenuManager::SelectDifficulty, "Facil");
    wire(normalButton, &UIMenuManager::SelectDifficulty, "Normal");
    wire(hardButton, &UIMenuManager::SelectDifficulty, "Dificil");
    // Level 1 has no unlocking and so gets no handler here. For the other two a press tries to
    // unlock, which does nothing once the level is open.
    wire(sceneButton2, &UIMenuManager::TryUnlockScene, "Escena2");
    wire(sceneButton3, &UIMenuManager::TryUnlockScene, "Escena3");
    isDifficultyMenuActive = false;
    fadeControllerDemo2 = engine::TheWorld().FindFirst<FadeControllerDEMO2>();
    if (!GameManager::Instance)
        Log::Warning("UIMenuManager: there is no GameManager; the points are read from stored settings.");
    UpdatePlayerPointsUI();
}

// GameManager's count comes before the stored one. Without a manager the stored points are read,
// and none stored means 0.
int UIMenuManager::PlayerPoints() const {
    if (GameManager* store = GameManager::Instance.Get()) return store->GetPlayerPoints();
    return StoredSettings::GetInt(GameManager::kPointsKey, 0);
}

void UIMenuManager::LoadUnlockedScenes() {
    isScene2Unlocked = StoredSettings::GetInt(kScene2Key, 0) == 1;
    isScene3Unlocked = StoredSettings::GetInt(kScene3Key, 0) == 1;
    UpdateSceneButtons();
}

// A button can be pressed when its level is open or can be bought now, and level 3 can be bought
// only after level 2. At a price of 100 with 120 points and nothing open, level 2 can be pressed
// and level 3 cannot. Buying level 2 leaves 20 points, so level 3 stays closed until there are 100
// again.
void UIMenuManager::UpdateSceneButtons() {
    int points = PlayerPoints();
    bool affordable = points >= pointsToUnlockScenes;
    bool scene2Interactable = isScene2Unlocked || affordable;
    bool scene3Interactable = isScene3Unlocked || (isScene2Unlocked && affordable);
    if (sceneButton1) sceneButton1->interactable = true;
    if (sceneButton2) sceneButton2->interactable = scene2Interactable;
    if (sceneButton3) sceneButton3->interactable = scene3Interactable;
    // Each hint is shown exactly while its level's button cannot be pressed.
    Show(textoPuntosEscena2, !scene2Interactable);
    Show(textoPuntosEscena3, !scene3Interactable);
    Log::Info(
        engine::Format("UpdateSceneButtons: PlayerPoints={0}, Scene2Interactable={1}, "
                       "Scene3Interactable={2}, IsScene2Unlocked={3}",
                       points, scene2Interactable, scene3Interactable, isScene2Unlocked));
}

void UIMenuManager::UpdatePlayerPointsUI() {
    int points = PlayerPoints();
    if (playerPointsText) playerPointsText->text = "Points: " + engine::ToText(points);
    Log::Info(engine::Format("UpdatePlayerPointsUI: PlayerPoints={0}", points));
}

// Repeats the tests of UpdateSceneButtons, since the method can also be called by name as an
// operation, whatever state the button is in. A level already open, too few points or an unknown
// name returns before anything is spent.
void UIMenuManager::TryUnlockScene(std::string sceneName) {
    int points = PlayerPoints();
    Log::Info(engine::Format("TryUnlockScene: SceneName={0}, PlayerPoints={1}", sceneName, points));
    bool affordable = points >= pointsToUnlockScenes;
    if (sceneName == "Escena2") {
        if (isScene2Unlocked || !affordable) return;
        isScene2Unlocked = true;
        Unlock(kScene2Key, points - pointsToUnlockScenes);
        Log::Info("Scene2Unlocked: true");
    } else if (sceneName == "Escena3") {
        // The order of levels is kept here too: level 3 is refused while level 2 is locked,
        // however many points there are.
        if (!isScene2Unlocked || isScene3Unlocked || !affordable) return;
        isScene3Unlocked = true;
        Unlock(kScene3Key, points - pointsToUnlockScenes);
        Log::Info("Scene3Unlocked: true");
    } else {
        return;
    }
    // The points have dropped, which may close the other level's button as well, so all buttons
    // are worked out again.
    UpdateSceneButtons();
    UpdatePlayerPointsUI();
}

// The points left and the unlock flag go to storage in the same save: after a crash at any moment,
// either both are on disk or neither is.
void UIMenuManager::Unlock(const char* key, int pointsLeft) {
    // With a manager present its own count has to change, because PlayerPoints reads that one and
    // would otherwise still give the old sum.
    if (GameManager* store = GameManager::Instance.Get()) {
        store->playerPoints = pointsLeft;
        store->StorePlayerPoints();
    } else {
        StoredSettings::SetInt(GameManager::kPointsKey, pointsLeft);
    }
    StoredSettings::SetInt(key, 1);
    StoredSettings::Flush();
}

// Nothing loads yet: the name waits in selectedScene until SelectDifficulty picks it up.
void UIMenuManager::SelectScene(std::string sceneName) {
    selectedScene = std::move(sceneName);
    Show(difficultyMenu, true);
    Show(playMenu, false);
}

// The flag marks a start under way, not an open panel: it is set here and makes further presses do
// nothing. It is cleared when the level is not in the game or its load fails, so that the player
// can choose again.
void UIMenuManager::SelectDifficulty(std::string difficulty) {
    if (isDifficultyMenuActive) return;
    isDifficultyMenuActive = true;
    // The difficulty is handed over before the load begins. Without a manager the error is logged
    // and the level starts all the same.
    if (GameManager* store = GameManager::Instance.Get())
        store->SetSelectedDifficulty(std::move(difficulty));
    else
        Log::Error("UIMenuManager: there is no GameManager to take the difficulty \"" + difficulty + "\".");
    LoadScene(selectedScene);
}

void UIMenuManager::LoadScene(const std::string& sceneName) {
    if (sceneName.empty()) return;
    if (!SceneIsInTheGame(sceneName)) {
        // Back to the level choice, ready for another try.
        isDifficultyMenuActive = false;
        Show(difficultyMenu, false);
        Show(playMenu, true);
        return;
    }
    // A controller switched off would never run the fade it was asked for.
    if (fadeControllerDemo2 && fadeControllerDemo2->IsActiveAndEnabled()) {
        fadeControllerDemo2->FadeAndLoadScene(sceneName);
        return;
    }
    // Reached when there is no fade controller or it is switched off.
    StartRoutine(LoadAsynchronously(sceneName));
}

// The name is taken by value because the routine goes on over many frames; a reference to the
// caller's string could change or dangle meanwhile.
engine::Routine UIMenuManager::LoadAsynchronously(std::string sceneName) {
    engine::SceneManager* scenes = engine::SceneManager::Current();
    if (!scenes) {
        Log::Error("UIMenuManager: no scene manager to load \"" + sceneName + "\".");
        co_return;
    }
    std::shared_ptr<engine::SceneLoadOperation> load = scenes->LoadSceneAsync(sceneName);
    // Activation is held back before the first wait, so the new scene cannot come in until the
    // loop below allows it.
    load->allowActivation = false;
    Show(mainCanvas, false);
    while (!load->IsDone()) {
        // Tested once a frame: at 0.85 the scene still waits, from 0.9 on it may enter, and the
        // loop then runs until the operation reports it is done.
        if (load->Progress() >= kActivationProgress) load->allowActivation = true;
        co_await engine::NextFrame();
    }
    if (load->Failed()) {
        // The faults are logged by the loader; the menu comes back so the player can go on.
        Show(mainCanvas, true);
        isDifficultyMenuActive = false;
    }
}

// Leaves mainMenu as it is, so the level choice can stand beside it; PlayCampaignMobile hides it
// as well.
void UIMenuManager::PlayCampaign() {
    Show(creditsMenu, false);
    Show(helpMenu, false);
    Show(playMenu, true);
}

void UIMenuManager::PlayCampaignMobile() {
    PlayCampaign();
    Show(mainMenu, false);
}

// Closes the panels reached from the main menu, but neither the settings panel nor the quit
// question; Back deals with those itself.
void UIMenuManager::ReturnMenu() {
    Show(playMenu, false);
    Show(difficultyMenu, false);
    Show(creditsMenu, false);
    Show(helpMenu, false);
    Show(mainMenu, true);
}

void UIMenuManager::DisablePlayCampaign() {
    Show(playMenu, false);
}

// The main menu is hidden here, and ReturnMenu brings it back.
void UIMenuManager::CreditsMenu() {
    Show(mainMenu, false);
    Show(playMenu, false);
    Show(creditsMenu, true);
}

void UIMenuManager::HelpMenu() {
    Show(mainMenu, false);
    Show(playMenu, false);
    Show(helpMenu, true);
}

// Only clears panels away; the question itself is opened by ConfirmQuit.
void UIMenuManager::AreYouSure() {
    Show(creditsMenu, false);
    Show(playMenu, false);
}

void UIMenuManager::AreYouSureMobile() {
    Show(creditsMenu, false);
    Show(helpMenu, false);
    Show(mainMenu, false);
    Show(playMenu, false);
}

// Switched off and on again, so a panel that is already open is activated anew; it ends up shown
// either way.
void UIMenuManager::GeneralPanel() {
    Show(PanelGeneral, false);
    Show(PanelGeneral, true);
}

void UIMenuManager::GamePanel() {
    Show(PanelGeneral, false);
}

void UIMenuManager::DisablePanels() {
    Show(PanelGeneral, false);
}

// Page numbers start at 0: with three pages, 1 shows the second and hides the others. A number
// outside the list hides them all.
void UIMenuManager::SettingsPage(int page) {
    for (std::size_t i = 0; i < settingsPages.size(); ++i)
        Show(settingsPages[i], static_cast<int>(i) == page);
}

// The tests run from the innermost panel outwards and the first one open decides, so one press
// goes back one step. The quit question comes first because it can lie over the rest.
void UIMenuManager::Back() {
    auto open = [](const Ref<SceneObject>& panel) { return panel && panel->ActiveSelf(); };
    if (open(quitConfirmMenu)) {
        Show(quitConfirmMenu, false);
        Show(mainMenu, true);
    } else if (open(difficultyMenu)) {
        Show(difficultyMenu, false);
        Show(playMenu, true);
    } else if (open(PanelGeneral) || open(playMenu) || open(creditsMenu) || open(helpMenu)) {
        // ReturnMenu does not touch the settings panel, so it is closed separately, and the camera
        // goes back to its first position.
        DisablePanels();
        ReturnMenu();
        Position1();
    } else {
        ConfirmQuit();
        // ConfirmQuit plays the swoosh itself; going on would play it twice.
        return;
    }
    PlaySwoosh();
}

void UIMenuManager::ConfirmQuit() {
    Show(mainMenu, false);
    Show(quitConfirmMenu, true);
    PlaySwoosh();
}

// The camera is moved by the animation controller found on this object in OnStarted: it gets 0 for
// the first position and 1 for the second, through its Animate parameter.
void UIMenuManager::SetCameraPosition(float position) {
    if (CameraObject) CameraObject->SetFloat("Animate", position);
}

void UIMenuManager::Position1() {
    SetCameraPosition(0);
}

// The level choice is closed before the camera turns to the second position.
void UIMenuManager::Position2() {
    Show(playMenu, false);
    SetCameraPosition(1);
}

void UIMenuManager::PlayHover() {
    Play(hoverSound);
}

void UIMenuManager::PlaySFXHover() {
    Play(sliderSound);
}

void UIMenuManager::PlaySwoosh() {
    Play(swooshSound);
}

void UIMenuManager::QuitGame() {
    // Changed settings may still be only in memory, so they are saved before the game is told to
    // quit.
    StoredSettings::Flush();
    if (engine::SceneManager* scenes = engine::SceneManager::Current()) scenes->Quit();
}
