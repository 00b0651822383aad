#include "enemy/ScreamController.h"

#include "engine/audio/SoundClip.h"
#include "engine/ui/UIGraphic.h"
#include "player/PlayerLevel.h"

using namespace engine;

namespace {

// The level's scream controller with its overlay (a dark red image, transparent at first), its
// emitter and a short shriek, on the player's level so that its one-shots are heard.
struct Scream : PlayerLevel {
    Scream() {
        SceneObject* overlay = world.CreateObject("Overlay");
        image = overlay->AddComponent<UIImage>();
        image->color = {0.6f, 0.05f, 0.05f, 0};
        SceneObject* owner = world.CreateObject("Scream");
        owner->AddComponent<SoundEmitter>();
        scream = owner->AddComponent<ScreamController>();
        scream->imageScream = image;
        scream->sonidoScream = SoundClip::FromSamples("shriek", 8000, std::vector<std::int16_t>(8000, 1000));
        Frames(1);
    }
    float Alpha() const { return image->color.a; }
    UIImage* image = nullptr;
    ScreamController* scream = nullptr;
};

TEST_F(Scream, IsTheLevelsOneInstanceAndASecondOneGoes) {
    EXPECT_EQ(ScreamController::Instance().Get(), scream);
    SceneObject* second = world.CreateObject("Second");
    second->AddComponent<ScreamController>();
    EXPECT_EQ(world.FindPath("/Second"), nullptr);
    EXPECT_EQ(ScreamController::Instance().Get(), scream);
}

TEST_F(Scream, RaisedAndLoweredInOneFrameScreamsAndFlashesJustUnderThePeak) {
    scream->ActivaEfectosScreamer();
    scream->DesactivaEfectosScreamer();
    EXPECT_EQ(oneShots, std::vector<std::string>{"shriek"});
    EXPECT_LT(Alpha(), 0.8f);
    EXPECT_GT(Alpha(), 0.7f);
    EXPECT_FLOAT_EQ(image->color.r, 0.6f);  // only the opacity moves
    RunFor(0.5f);
    EXPECT_NEAR(Alpha(), 0.4f, 0.03f);
    RunFor(0.6f);
    EXPECT_EQ(Alpha(), 0.0f);
}

TEST_F(Scream, AFadeInHoldsThePeakUntilTheNextFadeOut) {
    scream->ActivaEfectosScreamer();
    RunFor(1.0f);
    EXPECT_FLOAT_EQ(Alpha(), 0.8f);
    RunFor(3.0f);
    EXPECT_FLOAT_EQ(Alpha(), 0.8f);
    // Raised again at the peak: it starts over from transparent and screams again.
    scream->ActivaEfectosScreamer();
    EXPECT_LT(Alpha(), 0.05f);
    EXPECT_EQ(oneShots.size(), 2u);
    // A fade-out always starts from the peak, whatever shows.
    scream->DesactivaEfectosScreamer();
    EXPECT_GT(Alpha(), 0.7f);
    EXPECT_EQ(oneShots.size(), 2u);  // lowering is silent
}

TEST_F(Scream, AFadeOfNoLengthSetsItsEndAtOnce) {
    scream->fadeInDuration = 0;
    scream->ActivaEfectosScreamer();
    EXPECT_FLOAT_EQ(Alpha(), 0.8f);
}

TEST_F(Scream, AGentlerSettingLowersThePeak) {
    scream->maxOverlayOpacity = 0.3f;
    scream->ActivaEfectosScreamer();
    RunFor(1.2f);
    EXPECT_FLOAT_EQ(Alpha(), 0.3f);
    scream->DesactivaEfectosScreamer();
    EXPECT_LE(Alpha(), 0.3f);
}

}  // namespace
