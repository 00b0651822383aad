/*
 * Plays clips through OpenAL sources, which move between voices, one-shots and a list of spares.
 * Create opens the output and makes its context current, which the later OpenAL calls rely on.
 * Play and PlayOneShot turn a clip into a buffer through BufferFor, attach it and start it by way
 * of StartSource, which heeds the shared pause state. Volume, pitch and placement are stored in
 * the voice and passed on to its source and running one-shots. Update has to be called regularly,
 * as it takes back the sources of one-shots that have ended.
 */
#include "engine/audio/openal/OpenALSoundDevice.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>

#include "engine/audio/NullSoundDevice.h"

namespace engine {
namespace {

ALCdevice* AsDevice(void* device) {
    return static_cast<ALCdevice*>(device);
}
ALCcontext* AsContext(void* context) {
    return static_cast<ALCcontext*>(context);
}

// OpenAL reports faults through a flag that stays up until read; this reads it and logs what failed.
bool Succeeded(const char* what) {
    // Reading also clears the flag. Any call since the last read may have raised it, so the step
    // logged is the one that noticed the fault, not always its cause.
    ALenum fault = alGetError();
    if (fault == AL_NO_ERROR) return true;
    Log::Error(Format("Sound: {0} failed (OpenAL error {1})", what, static_cast<int>(fault)));
    return false;
}

}  // namespace

OpenALSoundDevice::Output OpenALSoundDevice::OpenSystemOutput() {
    return {alcOpenDevice(nullptr), {}};
}

std::unique_ptr<SoundDevice> OpenALSoundDevice::Create(const Opener& open) {
    Output output = open();
    ALCdevice* device = AsDevice(output.device);
    ALCcontext* context = nullptr;
    if (device) {
        if (output.contextAttributes.empty() || output.contextAttributes.back() != 0)
            output.contextAttributes.push_back(0);
        context = alcCreateContext(device, output.contextAttributes.data());
        // A context that cannot be made current is destroyed before its device is closed, and
        // counts as no context from here on, so both failures end in the silent device.
        if (context && !alcMakeContextCurrent(context)) {
            alcDestroyContext(context);
            context = nullptr;
        }
        if (!context) alcCloseDevice(device);
    }
    if (!context) {
        Log::Warning("No sound device could be opened; the game runs without sound.");
        return std::make_unique<NullSoundDevice>();
    }
    return std::unique_ptr<SoundDevice>(new OpenALSoundDevice(device, context));
}

OpenALSoundDevice::OpenALSoundDevice(void* device, void* context) : device_(device), context_(context) {
    // With OpenAL's default rolloff of 1, gain is 1.5 / distance between the two limits: 0.5 at 3
    // m and 0.05 at 30 m, where it stays for anything farther.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    Succeeded("setting the distance model");
}

OpenALSoundDevice::~OpenALSoundDevice() {
    // Sources in use join the spares so that one loop deletes them all. They go before the
    // buffers, since OpenAL refuses to delete a buffer that a source still holds, and the context
    // goes last.
    voices_.ForEach([&](Voice& voice) { spareSources_.push_back(voice.source); });
    for (auto& oneShot : oneShots_) spareSources_.push_back(oneShot.source);
    for (unsigned source : spareSources_) {
        alSourceStop(source);
        alDeleteSources(1, &source);
    }
    for (auto& [_, buffer] : buffers_) alDeleteBuffers(1, &buffer.name);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(AsContext(context_));
    alcCloseDevice(AsDevice(device_));
}

unsigned OpenALSoundDevice::TakeSource() {
    ALuint source = 0;
    if (!spareSources_.empty()) {
        source = spareSources_.back();
        spareSources_.pop_back();
    } else {
        alGenSources(1, &source);
        if (!Succeeded("making a sound source")) return 0;
    }
    // A spare source still has the settings of its last user, so these are put back to defaults.
    // Position is not among them: callers follow up with Place.
    alSourcef(source, AL_GAIN, 1);
    alSourcef(source, AL_PITCH, 1);
    alSourcef(source, AL_REFERENCE_DISTANCE, kReferenceDistance);
    alSourcef(source, AL_MAX_DISTANCE, kMaxDistance);
    alSourcei(source, AL_LOOPING, AL_FALSE);
    return source;
}

void OpenALSoundDevice::ReleaseSource(unsigned source) {
    alSourceStop(source);
    // Detaching the buffer lets BufferFor delete it once its clip is gone. The source also leaves
    // the paused list, or ResumeAll would start it for whoever borrows it next.
    alSourcei(source, AL_BUFFER, 0);
    std::erase(pausedSources_, source);
    spareSources_.push_back(source);
}

// Starts a source, held at its start while everything is paused.
void OpenALSoundDevice::StartSource(unsigned source) {
    alSourcePlay(source);
    if (!paused_) return;
    // Playing first matters: a source that was never started would ignore the pause, and Update
    // would take a waiting one-shot for a finished one.
    alSourcePause(source);
    pausedSources_.push_back(source);
}

void OpenALSoundDevice::Place(unsigned source, const Voice& voice) const {
    // A flat voice sits on the listener, where it is neither panned nor attenuated.
    alSourcei(source, AL_SOURCE_RELATIVE, voice.positional ? AL_FALSE : AL_TRUE);
    glm::vec3 at = voice.positional ? voice.position : glm::vec3(0);
    alSource3f(source, AL_POSITION, at.x, at.y, at.z);
}

unsigned OpenALSoundDevice::BufferFor(const std::shared_ptr<const SoundClip>& clip) {
    // Buffers are keyed by the clip's address, which a new clip can reuse after the old one is
    // freed. The expired check keeps the new clip from playing the old one's samples.
    if (auto found = buffers_.find(clip.get()); found != buffers_.end() && !found->second.clip.expired())
        return found->second.name;
    // Clips that are gone free their samples here; no source holds them, as voices keep their clips.
    std::erase_if(buffers_, [](const auto& entry) {
        if (!entry.second.clip.expired()) return false;
        alDeleteBuffers(1, &entry.second.name);
        return true;
    });

    const auto& samples = clip->Samples();
    if (samples.empty()) return 0;
    if (clip->Channels() > 2) {
        Log::Error(Format("Sound: clip {0} has {1} channels; only mono and stereo clips play", clip->Name(),
                          clip->Channels()));
        return 0;
    }
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (!Succeeded("making a sound buffer")) return 0;
    // The size is in bytes, not samples. OpenAL positions only mono buffers in space, so a stereo
    // clip is not panned even on a positional voice.
    alBufferData(buffer, clip->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples.data(),
                 static_cast<ALsizei>(samples.size() * sizeof(samples[0])), clip->SampleRate());
    if (!Succeeded(("uploading clip " + clip->Name()).c_str())) {
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    buffers_[clip.get()] = {clip, buffer};
    return buffer;
}

template <class Visit>
void OpenALSoundDevice::ForEachOneShot(SoundVoice voice, Visit visit) {
    for (auto& oneShot : oneShots_)
        if (oneShot.voice == voice) visit(oneShot);
}

void OpenALSoundDevice::StopOneShots(SoundVoice voice) {
    // The predicate releases the source as a side effect, which works because erase_if calls it
    // exactly once for each one-shot.
    std::erase_if(oneShots_, [&](const OneShot& oneShot) {
        if (oneShot.voice != voice) return false;
        ReleaseSource(oneShot.source);
        return true;
    });
}

SoundVoice OpenALSoundDevice::CreateVoice() {
    Voice voice;
    voice.source = TakeSource();
    // Without a source there is no voice: the caller gets the empty handle, which later calls log
    // and ignore.
    if (!voice.source) return {};
    Place(voice.source, voice);
    return voices_.Add(voice);
}

void OpenALSoundDevice::DestroyVoice(SoundVoice handle) {
    Voice* voice = voices_.Find(handle, "DestroyVoice");
    if (!voice) return;
    // Remove resets the slot that `voice` points into, so the sources have to be released before
    // it.
    StopOneShots(handle);
    ReleaseSource(voice->source);
    voices_.Remove(handle);
}

void OpenALSoundDevice::SetClip(SoundVoice handle, std::shared_ptr<const SoundClip> clip) {
    Voice* voice = voices_.Find(handle, "SetClip");
    // Setting the clip it already has leaves the voice playing. A different clip stops it, and
    // stays silent until Play.
    if (!voice || voice->clip == clip) return;
    alSourceStop(voice->source);
    alSourcei(voice->source, AL_BUFFER, 0);
    std::erase(pausedSources_, voice->source);
    voice->clip = std::move(clip);
}

void OpenALSoundDevice::Play(SoundVoice handle) {
    Voice* voice = voices_.Find(handle, "Play");
    if (!voice) return;
    // OpenAL accepts a new buffer only on a source that is neither playing nor paused, so the stop
    // comes first; it also makes Play restart a sound that is under way.
    alSourceStop(voice->source);
    std::erase(pausedSources_, voice->source);
    unsigned buffer = voice->clip ? BufferFor(voice->clip) : 0;
    alSourcei(voice->source, AL_BUFFER, static_cast<ALint>(buffer));
    if (buffer) StartSource(voice->source);
    Succeeded("playing a sound");
}

void OpenALSoundDevice::PlayOneShot(SoundVoice handle, std::shared_ptr<const SoundClip> clip,
                                    float volumeScale) {
    Voice* voice = voices_.Find(handle, "PlayOneShot");
    if (!voice || !clip) return;
    // The buffer is looked up before a source is taken, so a clip that cannot play uses up no
    // source.
    unsigned buffer = BufferFor(clip);
    if (!buffer) return;
    unsigned source = TakeSource();
    if (!source) return;
    volumeScale = std::max(volumeScale, 0.0f);
    alSourcef(source, AL_GAIN, voice->volume * volumeScale);
    alSourcef(source, AL_PITCH, voice->pitch);
    Place(source, *voice);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    StartSource(source);
    // The scale is kept so that SetVolume can work out the gain again: a scale of 0.8 on a voice
    // at 0.5 plays at 0.4, and at 0.8 once the voice is set to 1.
    oneShots_.push_back({source, handle, std::move(clip), volumeScale});
    Succeeded("playing a one-shot");
}

void OpenALSoundDevice::Stop(SoundVoice handle) {
    Voice* voice = voices_.Find(handle, "Stop");
    if (!voice) return;
    alSourceStop(voice->source);
    std::erase(pausedSources_, voice->source);
    StopOneShots(handle);
}

// Tells only of the voice's own clip; one-shots still sounding on it do not count.
bool OpenALSoundDevice::IsPlaying(SoundVoice handle) const {
    const Voice* voice = voices_.Find(handle, "IsPlaying");
    if (!voice) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(voice->source, AL_SOURCE_STATE, &state);
    // Only PauseAll pauses sources, and a paused sound still has the rest to play.
    return state == AL_PLAYING || state == AL_PAUSED;
}

void OpenALSoundDevice::SetVolume(SoundVoice handle, float volume) {
    Voice* voice = voices_.Find(handle, "SetVolume");
    if (!voice) return;
    voice->volume = std::max(volume, 0.0f);
    alSourcef(voice->source, AL_GAIN, voice->volume);
    ForEachOneShot(handle, [&](OneShot& oneShot) {
        alSourcef(oneShot.source, AL_GAIN, voice->volume * oneShot.volumeScale);
    });
}

void OpenALSoundDevice::SetPitch(SoundVoice handle, float pitch) {
    Voice* voice = voices_.Find(handle, "SetPitch");
    if (!voice) return;
    voice->pitch = std::max(pitch, 0.0f);
    alSourcef(voice->source, AL_PITCH, voice->pitch);
    ForEachOneShot(handle, [&](OneShot& oneShot) { alSourcef(oneShot.source, AL_PITCH, voice->pitch); });
}

void OpenALSoundDevice::SetLoop(SoundVoice handle, bool loop) {
    // Looping reaches the voice's own source only. One-shots start with it off, or they would
    // never end and give their sources back.
    if (Voice* voice = voices_.Find(handle, "SetLoop"))
        alSourcei(voice->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void OpenALSoundDevice::SetPositional(SoundVoice handle, bool positional) {
    Voice* voice = voices_.Find(handle, "SetPositional");
    if (!voice || voice->positional == positional) return;
    voice->positional = positional;
    Place(voice->source, *voice);
    ForEachOneShot(handle, [&](OneShot& oneShot) { Place(oneShot.source, *voice); });
}

void OpenALSoundDevice::SetPosition(SoundVoice handle, const glm::vec3& position) {
    Voice* voice = voices_.Find(handle, "SetPosition");
    if (!voice) return;
    voice->position = position;
    // A flat voice just remembers the position; SetPositional applies it when the voice becomes
    // positional.
    if (!voice->positional) return;
    Place(voice->source, *voice);
    ForEachOneShot(handle, [&](OneShot& oneShot) { Place(oneShot.source, *voice); });
}

void OpenALSoundDevice::SetListener(const glm::vec3& position, const glm::vec3& forward,
                                    const glm::vec3& up) {
    // OpenAL reads the orientation as six floats, the forward vector first and then up.
    const ALfloat orientation[] = {forward.x, forward.y, forward.z, up.x, up.y, up.z};
    alListener3f(AL_POSITION, position.x, position.y, position.z);
    alListenerfv(AL_ORIENTATION, orientation);
}

void OpenALSoundDevice::SetListenerVolume(float volume) {
    listenerVolume_ = std::max(volume, 0.0f);
    alListenerf(AL_GAIN, listenerVolume_);
}

void OpenALSoundDevice::PauseAll() {
    if (paused_) return;
    paused_ = true;
    auto hold = [&](unsigned source) {
        ALint state = AL_STOPPED;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        // Only sources that are playing are noted, because ResumeAll plays everything on the list
        // and would start a finished sound again from its beginning.
        if (state != AL_PLAYING) return;
        alSourcePause(source);
        pausedSources_.push_back(source);
    };
    voices_.ForEach([&](Voice& voice) { hold(voice.source); });
    for (auto& oneShot : oneShots_) hold(oneShot.source);
}

void OpenALSoundDevice::ResumeAll() {
    if (!paused_) return;
    paused_ = false;
    // Playing a paused source goes on from where it was held. Sources stopped or released during
    // the pause have already left the list, so they stay silent.
    for (unsigned source : pausedSources_) alSourcePlay(source);
    pausedSources_.clear();
}

void OpenALSoundDevice::Update(float) {
    std::erase_if(oneShots_, [&](const OneShot& oneShot) {
        ALint state = AL_STOPPED;
        alGetSourcei(oneShot.source, AL_SOURCE_STATE, &state);
        // A one-shot held by PauseAll is not over, so it keeps its source and its clip.
        if (state == AL_PLAYING || state == AL_PAUSED) return false;
        ReleaseSource(oneShot.source);
        return true;
    });
}

}  // namespace engine
