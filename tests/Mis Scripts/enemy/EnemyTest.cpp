/*
 * Follows an apparition from its first frame to the player's death or its own vanishing. A typical
 * test makes an enemy ahead of the player, runs frames until a named flag changes, and compares
 * the time taken with the timers of the difficulty. Looking away, walls, touches and a
 * switched-off player are then brought in at chosen moments to see which timer wins. The later
 * tests call the view test directly, with the player's own look control disabled so that the
 * direction they set stays put.
 */
#include "enemy/Enemy.h"

#include "Mis Scripts/enemy/EnemyLevel.h"
#include "engine/anim/AnimationController.h"

using namespace engine;

namespace {

constexpr const char* kFirstTurnLine = "[info]  estoy en el primer giro";

struct Apparition : EnemyLevel {};

struct KillTime {
    const char* difficulty;
    float reaction, kill;
};

class ApparitionKills : public EnemyLevel, public ::testing::WithParamInterface<KillTime> {
  public:
    // The difficulty goes in through the base constructor, which sets it on the profile before a
    // test makes its first enemy.
    ApparitionKills() : EnemyLevel(GetParam().difficulty) {}
};

// After the first turn a player who keeps looking dies the reaction wait, the kill timer and a frame
// after the enemy's first frame, and the death camera asks for the game-over scene.
TEST_P(ApparitionKills, APlayerWhoKeepsLookingDiesAtTheDifficultysTime) {
    SceneObject* enemy = Enemy({0, 0, 6});
    float took = Until([&] { return Flag(enemy, "isPlayerDead"); }, 20);
    // On "Normal" this is 2 s of reaction and 3 s of kill timer, so about 5 s and a frame; "Facil"
    // takes 8 s, the longest, well within the limit of 20.
    EXPECT_NEAR(took, GetParam().reaction + GetParam().kill + kFrame, kFrame + 1e-4f);
    EXPECT_EQ(Count(kFirstTurnLine), 1);
    EXPECT_TRUE(look->estoyMuerto);
    EXPECT_TRUE(Flag(enemy, "efectosMuerte"));
    Until([&] { return GameOverRequested(); }, 3);
    EXPECT_TRUE(GameOverRequested());
}

INSTANTIATE_TEST_SUITE_P(EachDifficulty, ApparitionKills,
                         ::testing::Values(KillTime{"Facil", 3, 5}, KillTime{"Normal", 2, 3},
                                           KillTime{"Dificil", 1, 2}));

TEST_F(Apparition, FarAwayOrBehindAnObstacleItMakesNoFirstTurn) {
    SceneObject* far = Enemy({0, 0, 12});
    Frames(2);
    // The flag is set although no turn was made: it says that the first turn has been dealt with,
    // and the log line tells whether it happened.
    EXPECT_TRUE(Flag(far, "primerGiro"));
    EXPECT_EQ(Count(kFirstTurnLine), 0);
    EXPECT_FALSE(Flag(far, "waitingForReaction"));
    // Switched off so that what follows concerns the near enemy alone.
    far->SetActive(false);
    // A wall behind the player, still within reach of the ray, cancels it too.
    Box("Wall", {0, 1, -3}, {4, 3, 0.2f});
    SceneObject* near = Enemy({0, 0, 5});
    Frames(2);
    EXPECT_TRUE(Flag(near, "primerGiro"));
    EXPECT_EQ(Count(kFirstTurnLine), 0);
}

TEST_F(Apparition, TheFirstTurnScreamsAndTheFirstSightingAfterTheWaitScreamsAgain) {
    SceneObject* enemy = Enemy({0, 0, 6});
    Frames(1);
    EXPECT_EQ(Count(kFirstTurnLine), 1);
    EXPECT_TRUE(Flag(enemy, "waitingForReaction"));
    EXPECT_FALSE(Flag(enemy, "efectosAviso"));
    // Just past the 2 s reaction wait of "Normal", and well short of the 3 s kill timer that
    // follows it.
    RunFor(2.1f);
    EXPECT_TRUE(Flag(enemy, "efectosAviso"));
    EXPECT_TRUE(Flag(enemy, "startRoutine"));
    EXPECT_EQ(Count(kFirstTurnLine), 1);
}

TEST_F(Apparition, LookedAwayFromItVanishesAtItsDisappearTimer) {
    SceneObject* enemy = Enemy({0, 0, 6});
    RunFor(2.1f);  // the reaction wait, then seen: the kill timer runs
    float disappear = FieldValue<float>(Of(enemy), "timeToDisappear");
    EXPECT_GE(disappear, 3);
    EXPECT_LE(disappear, 5);
    Until([&] { return !look->isTurning; }, 2);  // the forced turn ends first
    Face({0, 0, -10});
    float took = Until([&] { return !enemy->ActiveSelf(); }, 10);
    EXPECT_NEAR(took, disappear, 2 * kFrame);
    // The 3 s kill timer began before the player looked away and the disappear timer lasts at
    // least 3 s, so the kill timer ran out first, with the enemy out of sight.
    EXPECT_FALSE(look->estoyMuerto) << "the kill timer ended unseen";
}

TEST_F(Apparition, LookedBackAtItTurnsAndScreamsAgainButKeepsItsFirstKillTimer) {
    scream->sonidoScream = SoundClip::FromSamples("shriek", 8000, std::vector<std::int16_t>(800, 1000));
    SceneObject* enemy = Enemy({0, 0, 6});
    // Far longer than the test, so that vanishing cannot cut in before the kill.
    SetField(Of(enemy), "timeToDisappear", "100");
    Frames(1);  // the first turn and its scream
    float t = kFrame;
    t += Until([&] { return Flag(enemy, "startRoutine"); }, 3);  // seen after the wait: the kill timer
    t += Until([&] { return !look->isTurning; }, 2);
    // Counted after the first turn and the first sighting, so that only the scream and turn of the
    // second look are measured.
    std::size_t screams = oneShots.size();
    int turns = Count("[info]  Camara Desactivada");
    Face({0, 0, -10});
    Frames(1);
    t += kFrame;
    EXPECT_FALSE(Flag(enemy, "efectosAviso")) << "the overlay was lowered";
    Face({0, 0, 10});
    Frames(1);
    t += kFrame;
    EXPECT_EQ(Count("[info]  Camara Desactivada"), turns + 1) << "turned toward it again";
    EXPECT_EQ(oneShots.size(), screams + 1) << "and screamed again";
    t += Until([&] { return Flag(enemy, "isPlayerDead"); }, 5);
    // The sum covers every frame since the enemy was made: 2 s of reaction, 3 s of kill timer and
    // one frame. A timer begun again at the second look would end later.
    EXPECT_NEAR(t, 2 + 3 + kFrame, 2 * kFrame) << "the first kill timer decides, not a second one";
}

TEST_F(Apparition, HiddenBehindAWallItVanishesToo) {
    SceneObject* enemy = Enemy({0, 0, 6});
    RunFor(2.1f);
    // Stands halfway between the player at z 0 and the enemy at z 6. The player goes on facing the
    // enemy, so only the line of sight is broken.
    Box("Wall", {0, 1.5f, 3}, {4, 3, 0.2f});
    float disappear = FieldValue<float>(Of(enemy), "timeToDisappear");
    float took = Until([&] { return !enemy->ActiveSelf(); }, 10);
    EXPECT_NEAR(took, disappear, 2 * kFrame);
    EXPECT_FALSE(look->estoyMuerto);
}

// The win's ending switches the player off while an enemy may still be counting: it kills nobody then.
TEST_F(Apparition, APlayerSwitchedOffByTheEndingIsNotKilled) {
    SceneObject* enemy = Enemy({0, 0, 6});
    Frames(1);
    ASSERT_TRUE(Flag(enemy, "waitingForReaction"));
    player->SetActive(false);
    // A kill on "Normal" would come after about 5 s, so 8 s without the flag shows that it does
    // not come late either.
    Until([&] { return Flag(enemy, "isPlayerDead"); }, 8);
    EXPECT_FALSE(Flag(enemy, "isPlayerDead"));
    EXPECT_FALSE(look->estoyMuerto);
    EXPECT_FALSE(GameOverRequested());
    EXPECT_EQ(Count("cannot start"), 0);
}

TEST_F(Apparition, ATouchKillsAtOnceAndStopsEveryTimer) {
    SceneObject* enemy = Enemy({0, 0, 6});
    Frames(1);
    ASSERT_TRUE(Flag(enemy, "waitingForReaction"));
    // 0.3 from the enemy's axis, inside its trigger capsule of radius 0.4. The reaction wait is
    // still running, so the death can only come from the touch.
    player->SetPosition({0, 1.05f, 5.7f});
    Steps(2);
    EXPECT_TRUE(Flag(enemy, "playerDetectedInCollider"));
    EXPECT_TRUE(look->estoyMuerto);
    EXPECT_TRUE(Flag(enemy, "isPlayerDead"));
}

TEST_F(Apparition, AfterAKillItGlidesToTheMovePointGlowsAndOpensItsArms) {
    SceneObject* enemy = Enemy({0, 0, 6});
    auto* eyes = world.FindPath("/Enemy/Eyes")->GetComponent<MeshRenderer>();
    Frames(1);
    EXPECT_FALSE(eyes->IsKeywordEnabled("_EMISSION")) << "switched off when it starts";
    // Called directly, which skips the reaction wait and the kill timer.
    Of(enemy).HeMatadoPlayer();
    glm::vec3 target = world.FindPath("/Player/PuntoMueve")->Position();
    // This flag marks the end of the glide, so the position is compared only after the enemy has
    // arrived.
    Until([&] { return Flag(enemy, "playAnim"); }, 3);
    EXPECT_LT(glm::distance(enemy->Position(), target), 0.1f);
    EXPECT_TRUE(eyes->IsKeywordEnabled("_EMISSION"));
    EXPECT_TRUE(enemy->GetComponent<AnimationController>()->GetBool("AbreBrazos"));
}

TEST_F(Apparition, ATouchDuringTheGlideStopsItWhereItStands) {
    // Farther off than in the other kill tests, so that two frames of gliding leave it still on
    // its way.
    SceneObject* enemy = Enemy({0, 0, 9});
    Frames(1);
    Of(enemy).HeMatadoPlayer();
    Frames(2);
    glm::vec3 stopped = enemy->Position();
    // The enemy's origin is at its feet and the player's is 1.05 above the floor, hence the
    // offset.
    player->SetPosition(stopped + glm::vec3(0, 1.05f, 0));
    Steps(2);
    // A glide still running would carry the enemy well away from the noted spot in this second.
    RunFor(1);
    EXPECT_LT(glm::distance(enemy->Position(), stopped), 0.01f);
    EXPECT_FALSE(Flag(enemy, "playAnim"));
    EXPECT_FALSE(enemy->GetComponent<AnimationController>()->GetBool("AbreBrazos"));
}

// The view test as the driver runs it, on its latest result.
bool InView(SceneObject* enemy) {
    std::string error;
    Component& self = EnemyLevel::Of(enemy);
    // The operation is looked up by name and its answer is read back from the enemy's isInView
    // field.
    self.GetType().FindOperation("CheckForLayerInView")->invoke(&self, self, {}, error);
    return EnemyLevel::Flag(enemy, "isInView");
}

TEST_F(Apparition, TheViewTestTakesThePivotOnScreenAndInTheOpen) {
    SceneObject* enemy = Enemy({0, 0, 30});
    SceneObject* body = world.FindPath("/Enemy/Body");
    Camera* camera = world.FindPath("/Player/Head/Camera")->GetComponent<Camera>();
    Frames(1);
    look->SetEnabled(false);
    Face({0, 0, 30});
    EXPECT_TRUE(InView(enemy));
    Face({0, 0, -30});
    EXPECT_FALSE(InView(enemy)) << "behind the camera";
    Face({0, 0, 30});
    // Turned until the pivot stands just past the right edge, then just inside it.
    for (float yaw = 0; yaw > -60; yaw -= 0.25f) {
        // A falling yaw turns the player left, so the pivot drifts to the right of the screen. The
        // loop stops at the first quarter degree past the edge, and adding that quarter back below
        // returns to the last step inside it.
        player->SetEulerAngles({0, yaw, 0});
        if (camera->WorldToViewportPoint(body->Position()).x > 1) break;
    }
    EXPECT_FALSE(InView(enemy)) << "its mesh may show, but its pivot is off screen";
    player->SetEulerAngles(player->EulerAngles() + glm::vec3(0, 0.25f, 0));
    EXPECT_TRUE(InView(enemy));
    Face({0, 0, 30});
    Box("Wall", {0, 1.5f, 10}, {4, 4, 0.2f});
    Steps(1);
    EXPECT_FALSE(InView(enemy));
}

TEST_F(Apparition, SeeingAnyEnemyCountsForEveryEnemy) {
    SceneObject* ahead = Enemy({0, 0, 30});
    Frames(1);
    SceneObject* behind = Enemy({0, 0, -30});
    Frames(1);
    look->SetEnabled(false);
    Face({0, 0, 30});
    // This enemy is at the player's back; the one ahead makes the answer true.
    EXPECT_TRUE(InView(behind));
    ahead->SetActive(false);
    EXPECT_FALSE(InView(behind)) << "a switched-off enemy is not seen";
}

// The enemies of a frame share their lines of sight, yet each answers for the world as it stands
// when it asks: a wall put up, switched off and on, or taken down between two asks in one frame is
// seen by the second.
TEST_F(Apparition, SharedLinesOfSightFollowWhatChangesWithinAFrame) {
    SceneObject* first = Enemy({0, 0, 30});
    // Seeing one enemy counts for both, so the wall must cover both lines of sight. From the
    // player's x of 0, the line to this one crosses z 10 at about x 0.33, well within a wall 6
    // wide.
    SceneObject* second = Enemy({1, 0, 30});
    Frames(1);
    look->SetEnabled(false);
    Face({0, 0, 30});
    EXPECT_TRUE(InView(first));
    SceneObject* wall = Box("Wall", {0, 1.5f, 10}, {6, 4, 0.2f});
    EXPECT_FALSE(InView(second)) << "a wall made in the same frame";
    EXPECT_FALSE(InView(first));
    wall->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_TRUE(InView(second)) << "the wall switched off in the same frame";
    wall->GetComponent<BoxCollider>()->SetEnabled(true);
    EXPECT_FALSE(InView(first));
    world.DestroyNow(wall);
    EXPECT_TRUE(InView(second)) << "the wall taken down in the same frame";
    Frames(1);
    EXPECT_TRUE(InView(first));
}

TEST_F(Apparition, AnEnemyMissingItsPartsSaysWhereAndGoesOnWithoutThem) {
    std::string bare = kEnemyText;
    for (std::string part :
         {R"("puntoMira": "/Enemy/Head", "rayOrigin": "/Enemy/RayOrigin",)",
          R"("anim": "/Enemy:AnimationController", "enemyMaterial": "/Enemy/Eyes:MeshRenderer",)"})
        bare.erase(bare.find(part), part.size());
    // The scream pointer dangles after this and must not be used in the rest of the test.
    world.DestroyNow(&scream->Owner());
    SceneObject* enemy = Enemy({0, 0, 6}, bare);
    Frames(1);
    for (const char* missing : {"puntoMira", "rayOrigin", "enemyMaterial", "anim", "ScreamController"}) {
        std::string expected = std::string("[error] Enemy on /Enemy in scene \"Nivel\": ");
        bool found = false;
        // The opening and the missing part's name are matched separately, which leaves the wording
        // between them free.
        for (auto& line : lines)
            found = found || (line.starts_with(expected) && line.find(missing) != std::string::npos);
        EXPECT_TRUE(found) << missing;
    }
    // Slightly more than the 3 s kill timer of "Normal", with no reaction wait in front of it.
    RunFor(3.2f);  // no first turn: seen from the second frame, killed at the kill timer
    EXPECT_TRUE(Flag(enemy, "isPlayerDead"));
}

}  // namespace
