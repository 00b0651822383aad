#pragma once
#include <cstdint>
#include <vector>

#include "engine/audio/SoundVoice.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"

namespace engine {

// The voices of a sound device: slots reused after a voice is destroyed, each with a generation that
// tells a live handle from a stale one.
template <class Voice>
class VoiceSlots {
  public:
    SoundVoice Add(Voice voice) {
        std::uint32_t index;
        if (free_.empty()) {
            index = static_cast<std::uint32_t>(slots_.size());
            slots_.push_back({});
        } else {
            index = free_.back();
            free_.pop_back();
        }
        Slot& slot = slots_[index];
        slot.generation = nextGeneration_++;
        if (nextGeneration_ == 0) nextGeneration_ = 1;  // 0 marks an empty slot
        slot.voice = std::move(voice);
        return {index, slot.generation};
    }

    // The voice behind a handle; null, with an error naming the call, when the handle is empty or its
    // voice was destroyed.
    Voice* Find(SoundVoice handle, const char* call) {
        if (handle && handle.index < slots_.size() && slots_[handle.index].generation == handle.generation)
            return &slots_[handle.index].voice;
        Log::Error(Format("Sound {0}: voice {1}.{2} does not exist", call,
                          static_cast<long long>(handle.index), static_cast<long long>(handle.generation)));
        return nullptr;
    }
    const Voice* Find(SoundVoice handle, const char* call) const {
        return const_cast<VoiceSlots*>(this)->Find(handle, call);
    }

    void Remove(SoundVoice handle) {
        slots_[handle.index] = {};
        free_.push_back(handle.index);
    }

    template <class Visit>
    void ForEach(Visit visit) {
        for (Slot& slot : slots_)
            if (slot.generation != 0) visit(slot.voice);
    }

  private:
    struct Slot {
        std::uint32_t generation = 0;
        Voice voice{};
    };
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
    std::uint32_t nextGeneration_ = 1;
};

}  // namespace engine
