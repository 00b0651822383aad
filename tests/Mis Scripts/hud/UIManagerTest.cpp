// The HUD: counters, the message line and its hide waits in scaled time, and the pause menu.
#include <gtest/gtest.h>

#include "Mis Scripts/items/ObjectivesLevel.h"
#include "engine/core/Time.h"
#include "hud/TextManager.h"
#include "player/FP_CameraLook.h"
#include "player/FP_Controller.h"

using engine::Time;

using UIManagerTest = ObjectivesLevel;

TEST_F(UIManagerTest, CountersShowTheCountsTheTargetAndTheKeysInHand) {
    EXPECT_EQ(Counter("CDs"), "0 / 5");
    EXPECT_EQ(Counter("Crowbars"), "0");
    // Writing the field directly does not refresh the HUD, hence the explicit update; the Collect
    // and Use calls below refresh it themselves.
    handler->cdsCollected = 6;
    hud->UpdateUITexts();
    EXPECT_EQ(Counter("CDs"), "6 / 5");  // nothing caps the count
    handler->CollectLlave();
    handler->CollectLlave();
    EXPECT_EQ(Counter("Keys"), "2");
    handler->UseKey();
    EXPECT_EQ(Counter("Keys"), "1");
    // The counter shows keys in hand, while this field keeps the total ever collected: two found
    // and one used leave 2 here and 1 on screen.
    EXPECT_EQ(handler->llavesCollected, 2);
}

TEST_F(UIManagerTest, AMessageHidesAfterItsTimeOfScaledGameTimeAndThePauseHoldsIt) {
    EXPECT_EQ(Message(), "");
    hud->ShowMessageText("A");
    RunFor(1);
    hud->Pause();
    // Five seconds at time scale 0 add nothing to the wait. The message has 1 + 1.3 = 2.3 seconds
    // of game time behind it at the next check but one, and 2.5 at the last, when it is gone.
    RunFor(5);
    EXPECT_EQ(Message(), "A");
    hud->Continue();
    RunFor(1.3f);
    EXPECT_EQ(Message(), "A");
    RunFor(0.2f);
    EXPECT_EQ(Message(), "");
}

// Showing a new message does not cancel the wait of the old one. B appears at 2 seconds, is still
// there at 2.35 and is gone by 2.45, hidden by the wait that A started.
TEST_F(UIManagerTest, TheFirstMessagesWaitHidesANewerOne) {
    hud->ShowMessageText("A");
    RunFor(2);
    hud->ShowMessageText("B");
    RunFor(0.35f);
    EXPECT_EQ(Message(), "B");
    RunFor(0.1f);
    EXPECT_EQ(Message(), "");
    // Runs on past the end of B's own wait, which then finds the line already empty.
    RunFor(2.5f);
    EXPECT_EQ(Message(), "");
}

TEST_F(UIManagerTest, PauseSettingsContinueAndTheWayBackToTheMenu) {
    auto* look = player->GetComponent<FP_CameraLook>();
    auto* motion = player->GetComponent<FP_Controller>();
    hud->Pause();
    EXPECT_EQ(Time::TimeScale(), 0);
    EXPECT_FALSE(look->Enabled());
    EXPECT_FALSE(motion->Enabled());
    EXPECT_TRUE(hud->panelPausa->ActiveSelf());
    hud->Open_Settings();
    EXPECT_TRUE(hud->panelSettings->ActiveSelf());
    EXPECT_FALSE(hud->panelPausa->ActiveSelf());
    // Moving from the pause panel to the settings must not let time run again.
    EXPECT_EQ(Time::TimeScale(), 0);
    hud->Continue();
    EXPECT_EQ(Time::TimeScale(), 1);
    EXPECT_TRUE(look->Enabled());
    EXPECT_TRUE(motion->Enabled());
    EXPECT_FALSE(hud->panelSettings->ActiveSelf());

    hud->Pause();
    hud->BackToMenu();
    EXPECT_EQ(Time::TimeScale(), 1);
    // Unlike Continue, leaving for the menu restores the time scale but keeps the player's look
    // switched off.
    EXPECT_FALSE(look->Enabled());
    EXPECT_FALSE(hud->panelPausa->ActiveSelf());
    EXPECT_TRUE(transition->fadeOutRequested);
    EXPECT_EQ(transition->m_scene, "Menu");
    EXPECT_EQ(transition->customFadeOutDuration, 2);
    EXPECT_FALSE(transition->showAd);
}

TEST_F(UIManagerTest, ASecondHudRemovesItsOwnObjectAndTheFirstStays) {
    engine::SceneObject* second = world.CreateObject("SecondHud");
    second->AddComponent<UIManager>();
    Frames(1);
    EXPECT_FALSE(world.FindPath("/SecondHud"));
    EXPECT_EQ(UIManager::instance.Get(), hud);
}

TEST_F(UIManagerTest, TheSecondMessageLineIsKeptAcrossLoadsAndALaterCopyRemovesItself) {
    WriteScene("Lines",
               R"({ "objects": [ { "name": "Line", "components": [ { "type": "TextManager" } ] } ] })");
    ASSERT_TRUE(scenes.LoadNow("Lines"));
    Frames(1);
    TextManager* first = TextManager::Instance();
    ASSERT_NE(first, nullptr);
    // Loading the same scene again brings a second line, which has to give way to the one that
    // outlived the first load.
    ASSERT_TRUE(scenes.LoadNow("Lines"));
    Frames(1);
    EXPECT_EQ(TextManager::Instance(), first);
    int lines = 0;
    world.ForEachObject([&](engine::SceneObject& o) {
        lines += o.GetComponent<TextManager>() != nullptr;
        return true;
    });
    EXPECT_EQ(lines, 1);
}
