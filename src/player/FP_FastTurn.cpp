/*
 * Turns a button click or a key press into a target rotation, then steps the object toward it
 * frame by frame. Both ways in end in StartTurn, which sets the target and raises the shared turn
 * flag; OnFrame does the moving and lowers the flag on arrival. StartTurn does nothing while thisT
 * is empty, and OnStarted fills it.
 */
#include "player/FP_FastTurn.h"

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "player/Rotations.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(FP_FastTurn)

void FP_FastTurn::Describe(Describer<FP_FastTurn>& d) {
    d.Field("turnSpeed", &FP_FastTurn::turnSpeed)
        .Field("turnAngle", &FP_FastTurn::turnAngle)
        .Field("leftTurn", &FP_FastTurn::leftTurn)
        .Field("rightTurn", &FP_FastTurn::rightTurn)
        .Field("thisT", &FP_FastTurn::thisT)
        .Field("targetRotation", &FP_FastTurn::targetRotation)
        .Operation("LeftTurn", &FP_FastTurn::LeftTurn)
        .Operation("RightTurn", &FP_FastTurn::RightTurn);
}

void FP_FastTurn::OnStarted() {
    thisT = &Owner();
    Bind(leftTurn, &FP_FastTurn::LeftTurn, "leftTurn");
    Bind(rightTurn, &FP_FastTurn::RightTurn, "rightTurn");
}

void FP_FastTurn::Bind(const Ref<Button>& button, void (FP_FastTurn::*onClick)(), const char* name) {
    if (!button) {
        Log::Warning("FP_FastTurn on " + Owner().Path() + " has no " + name +
                     " button; the keys Q and E still turn.");
        return;
    }
    // The handler may outlive this component on the button: it checks that it is still there.
    Ref<FP_FastTurn> self(this);
    button->AddClickHandler([self, onClick] {
        if (self) (self.Get()->*onClick)();
    });
}

void FP_FastTurn::LeftTurn() {
    StartTurn(turnAngle);
}

void FP_FastTurn::RightTurn() {
    StartTurn(-turnAngle);
}

void FP_FastTurn::StartTurn(float degrees) {
    if (!thisT) return;
    // The angle is added to the present rotation, so a second left turn pressed 60 degrees into a
    // 180 degree one aims 240 degrees from the first start.
    targetRotation = glm::angleAxis(glm::radians(degrees), thisT->Up()) * thisT->Rotation();
    turn = true;
}

void FP_FastTurn::OnFrame() {
    if (Input::GetKeyDown("q"))
        LeftTurn();
    else if (Input::GetKeyDown("e"))
        RightTurn();
    if (!thisT) return;
    // For unit quaternions the dot product is the cosine of half the angle between them, so about
    // 0.16 degrees off counts as arrived. With the initial all-zero target it is 0 and the test
    // fails.
    if (glm::dot(thisT->Rotation(), targetRotation) > 0.999999f) {
        turn = false;
        return;
    }
    // At the default turnSpeed this is 550 degrees per second, so a half turn takes about a third
    // of a second.
    if (turn)
        thisT->SetRotation(
            rotations::RotateTowards(thisT->Rotation(), targetRotation, turnSpeed * 100 * Time::DeltaTime()));
}
