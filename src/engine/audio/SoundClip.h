#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/SoundRecipe.h"

namespace engine {

// A named sound. A clip read from a recipe knows its length at once and is synthesized the first time
// its samples are asked for, so loading costs next to nothing and a silent run never synthesizes.
class SoundClip {
  public:
    // As an asset: scene files name a clip by its recipe's name under assets/sounds/.
    static constexpr const char* kAssetFolder = "sounds";
    static constexpr const char* kAssetExtension = ".json";

    // Reads assets/sounds/<name>.json or any recipe file; the clip is named after the file. On a bad
    // recipe returns null and says in error which file, which value and what is wrong.
    static std::shared_ptr<SoundClip> Load(const std::filesystem::path& recipeFile, std::string& error);
    // A clip from samples at hand; several channels are interleaved.
    static std::shared_ptr<SoundClip> FromSamples(std::string name, int sampleRate,
                                                  std::vector<std::int16_t> samples, int channels = 1);

    const std::string& Name() const { return name_; }
    // The words for this sound while captions are on, from its recipe; empty for none.
    const std::string& Caption() const;
    float Length() const { return static_cast<float>(frames_) / static_cast<float>(sampleRate_); }  // seconds
    int SampleRate() const { return sampleRate_; }
    int Channels() const { return channels_; }
    // Synthesized on the first call, from any thread; the same samples afterwards.
    const std::vector<std::int16_t>& Samples() const;

  private:
    SoundClip(std::string name, int sampleRate, int channels, std::size_t frames);

    std::string name_;
    int sampleRate_, channels_;
    std::size_t frames_;
    std::optional<SoundRecipe> recipe_;
    mutable std::once_flag synthesized_;
    mutable std::vector<std::int16_t> samples_;
};

}  // namespace engine
