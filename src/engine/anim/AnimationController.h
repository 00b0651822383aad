#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

// Named bool, float and trigger parameters that the game sets and the animations of the object read.
// The parameters an object has are declared in its scene file; setting one it does not have is logged
// as a warning and changes nothing. A trigger stays set until an animation consumes it or it is reset.
class AnimationController : public Component {
    ENGINE_COMPONENT(AnimationController)
  public:
    std::vector<std::string> bools, floats, triggers;  // the declared parameter names

    void SetBool(std::string name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string name, float value);
    float GetFloat(std::string_view name) const;
    void SetTrigger(std::string name);
    void ResetTrigger(std::string name);
    bool IsTriggerSet(std::string_view name) const;

    enum class Kind { Bool, Float, Trigger };
    // The slot of a parameter, for animations that read it every frame; -1 when it does not exist.
    int Find(std::string_view name, Kind kind) const;
    float Value(int slot) const { return slot >= 0 ? values_[slot].value : 0.0f; }
    // Takes a set trigger: true once per SetTrigger.
    bool ConsumeTrigger(int slot);

    void OnCreated() override;
    static void Describe(Describer<AnimationController>& d);

  private:
    struct Parameter {
        std::string name;
        Kind kind;
        float value = 0;
    };
    Parameter* Slot(std::string_view name, Kind kind);
    void Build();
    std::vector<Parameter> values_;
    bool built_ = false;
};

}  // namespace engine
