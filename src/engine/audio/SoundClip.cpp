/*
 * Builds clips either from a recipe, whose samples wait for the first Samples call, or from
 * samples given outright. The frame count is set at construction in both cases, so the length is
 * known before there is any sound.
 */
#include "engine/audio/SoundClip.h"

#include "engine/audio/SoundSynth.h"

namespace engine {

SoundClip::SoundClip(std::string name, int sampleRate, int channels, std::size_t frames)
    : name_(std::move(name)), sampleRate_(sampleRate), channels_(channels), frames_(frames) {}

std::shared_ptr<SoundClip> SoundClip::Load(const std::filesystem::path& recipeFile, std::string& error) {
    auto recipe = SoundRecipe::Read(recipeFile, error);
    if (!recipe) return nullptr;
    std::shared_ptr<SoundClip> clip(
        new SoundClip(recipeFile.stem().string(), recipe->sampleRate, 1, recipe->SampleCount()));
    clip->recipe_ = std::move(recipe);
    return clip;
}

const std::string& SoundClip::Caption() const {
    // Static because a reference to it is returned.
    static const std::string none;
    return recipe_ ? recipe_->caption : none;
}

std::shared_ptr<SoundClip> SoundClip::FromSamples(std::string name, int sampleRate,
                                                  std::vector<std::int16_t> samples, int channels) {
    sampleRate = std::max(sampleRate, 1);
    channels = std::max(channels, 1);
    // With 2 channels, 7 samples are cut to 6, which makes 3 frames.
    samples.resize(samples.size() -
                   samples.size() % static_cast<std::size_t>(channels));  // whole frames only
    std::shared_ptr<SoundClip> clip(new SoundClip(std::move(name), sampleRate, channels,
                                                  samples.size() / static_cast<std::size_t>(channels)));
    clip->samples_ = std::move(samples);
    // Uses up the once flag, so a later Samples call returns the given samples without entering
    // the synthesis step.
    std::call_once(clip->synthesized_, [] {});
    return clip;
}

const std::vector<std::int16_t>& SoundClip::Samples() const {
    std::call_once(synthesized_, [this] {
        if (recipe_) samples_ = SoundSynth::Render(*recipe_);
    });
    return samples_;
}

}  // namespace engine
