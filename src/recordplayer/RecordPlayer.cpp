/*
 * Runs a record player as a four-mode machine driven by recordPlayerActive. OnFrame lets Step
 * change the mode, angles and sound, then writes the angles to the arm and disc. Starting and
 * stopping can turn into each other midway, carrying on from the current angle and speed.
 * OnCreated makes the sound source to which OnStarted gives the clip.
 */
#include "recordplayer/RecordPlayer.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"

ENGINE_REGISTER_COMPONENT(RecordPlayer)

void RecordPlayer::Describe(engine::Describer<RecordPlayer>& d) {
    d.Field("recordPlayerActive", &RecordPlayer::recordPlayerActive)
        .Field("recordAudioClip", &RecordPlayer::recordAudioClip)
        .Field("audioSource", &RecordPlayer::audioSource)
        .Field("disc", &RecordPlayer::disc)
        .Field("arm", &RecordPlayer::arm)
        .Field("mode", &RecordPlayer::mode)
        .Field("armAngle", &RecordPlayer::armAngle)
        .Field("discAngle", &RecordPlayer::discAngle)
        .Field("discSpeed", &RecordPlayer::discSpeed)
        .Operation("IsPlaying", &RecordPlayer::IsPlaying);
}

void RecordPlayer::OnCreated() {
    disc = Owner().FindChild("teller");
    arm = Owner().FindChild("arm");
    // Without its parts the record still plays; only the missing part stays still.
    if (!disc) engine::Log::Error("RecordPlayer " + Owner().Path() + " has no child \"teller\".");
    if (!arm) engine::Log::Error("RecordPlayer " + Owner().Path() + " has no child \"arm\".");
    audioSource = Owner().AddComponent<engine::SoundEmitter>();
}

void RecordPlayer::OnStarted() {
    mode = kIdle;
    armAngle = discAngle = discSpeed = 0;
    if (audioSource) audioSource->clip = recordAudioClip;
}

void RecordPlayer::OnFrame() {
    Step(engine::Time::DeltaTime());
    if (arm) arm->SetLocalEulerAngles({0, armAngle, 0});
    if (disc) disc->SetLocalEulerAngles({0, discAngle, 0});
}

void RecordPlayer::Step(float dt) {
    switch (mode) {
        case kIdle:
            if (recordPlayerActive) mode = kStarting;
            break;
        case kStarting:
            if (!recordPlayerActive) {
                mode = kStopping;
                break;
            }
            // The sound starts with the arm's swing, not at its end; the check keeps a restart
            // during a stop from playing it over from the beginning.
            if (audioSource && !audioSource->IsPlaying()) audioSource->Play();
            armAngle += kArmSpeed * dt;
            // From rest the arm needs 30 / 30 = 1 second, in which the disc reaches about 80
            // degrees per second, the speed it then holds.
            if (armAngle >= kArmOnRecord) {
                armAngle = kArmOnRecord;
                mode = kPlaying;
            }
            discAngle += dt * discSpeed;
            discSpeed += kDiscAcceleration * dt;
            break;
        case kPlaying:
            if (recordPlayerActive)
                discAngle += dt * discSpeed;
            else
                mode = kStopping;
            break;
        default:
            if (recordPlayerActive)
                mode = kStarting;
            else
                Stop(dt);
            break;
    }
}

void RecordPlayer::Stop(float dt) {
    armAngle -= kArmSpeed * dt;
    if (armAngle < 0) armAngle = 0;
    discAngle += dt * discSpeed;
    discSpeed -= kDiscAcceleration * dt;
    // The sound goes on while the disc slows and is cut only when it stands still.
    if (discSpeed <= 0) {
        discSpeed = 0;
        if (audioSource && audioSource->IsPlaying()) audioSource->Stop();
    }
    // Comparing with exactly 0 works because both values were clamped to it above; whichever gets
    // there first waits for the other.
    if (discSpeed == 0 && armAngle == 0) mode = kIdle;
}
