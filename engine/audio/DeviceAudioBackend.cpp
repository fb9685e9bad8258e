#include "engine/audio/DeviceAudioBackend.h"

#include <SDL.h>

#include <optional>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/VoiceMixer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
// 1024 frames is 23 ms at 44.1 kHz: short enough that a sound starts with the frame that
// asked for it, long enough that the device's thread never runs dry.
constexpr int kBufferFrames = 1024;

}  // namespace

struct DeviceAudioBackend::Impl {
  SDL_AudioDeviceID device = 0;
  // Made once the device said what it plays; only touched under the device's lock.
  std::optional<VoiceMixer> mixer;

  static void SDLCALL Fill(void* data, Uint8* stream, int bytes) {
    Impl& self = *static_cast<Impl*>(data);
    const int frames = bytes / static_cast<int>(sizeof(std::int16_t)) / self.mixer->channels();
    self.mixer->Fill(reinterpret_cast<std::int16_t*>(stream), frames);
  }

  // The device's thread runs `Fill` under the same lock.
  struct Locked {
    explicit Locked(const Impl& impl) : device(impl.device) { SDL_LockAudioDevice(device); }
    ~Locked() { SDL_UnlockAudioDevice(device); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;
    SDL_AudioDeviceID device;
  };
};

DeviceAudioBackend::DeviceAudioBackend() : impl_(std::make_unique<Impl>()) {}

std::unique_ptr<DeviceAudioBackend> DeviceAudioBackend::Open(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
    error = std::string("SDL audio: ") + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<DeviceAudioBackend> backend(new DeviceAudioBackend());
  Impl& impl = *backend->impl_;
  SDL_AudioSpec want{};
  want.freq = kFrequency;
  want.format = AUDIO_S16SYS;
  want.channels = kOutputChannels;
  want.samples = kBufferFrames;
  want.callback = &Impl::Fill;
  want.userdata = &impl;
  SDL_AudioSpec have{};
  // SDL converts to the card's own sample format; rate and channels we take as they come.
  impl.device = SDL_OpenAudioDevice(
      nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  if (impl.device == 0) {
    error = std::string("SDL audio: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  impl.mixer.emplace(have.freq, have.channels, have.samples > 0 ? have.samples : kBufferFrames);
  SDL_PauseAudioDevice(impl.device, 0);
  return backend;
}

bool DeviceAudioBackend::Install() {
  std::string error;
  std::unique_ptr<DeviceAudioBackend> backend = Open(error);
  if (!backend) {
    Log("Audio: no sound device (" + error + "); the game plays silently");
    return false;
  }
  Log("Audio: " + std::string(SDL_GetCurrentAudioDriver()) + " at " +
      std::to_string(backend->deviceFrequency()) + " Hz, " +
      std::to_string(backend->deviceChannels()) + " channels");
  Engine::Get().GetSystem<AudioSystem>().SetBackend(std::move(backend));
  return true;
}

DeviceAudioBackend::~DeviceAudioBackend() {
  // Closing waits for the device's thread, so nothing fills from the mixer after this.
  SDL_CloseAudioDevice(impl_->device);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

VoiceId DeviceAudioBackend::Start(const AudioClipPtr& clip, float startTime, const VoiceMix& mix) {
  if (!clip) return 0;
  // The device's thread reads the samples: a deferred clip is made here, not there.
  clip->Prepare();
  Impl::Locked lock(*impl_);
  return impl_->mixer->Start(clip, startTime, mix);
}

void DeviceAudioBackend::Mix(VoiceId voice, const VoiceMix& mix) {
  Impl::Locked lock(*impl_);
  impl_->mixer->Mix(voice, mix);
}

void DeviceAudioBackend::Stop(VoiceId voice) {
  Impl::Locked lock(*impl_);
  impl_->mixer->Stop(voice);
}

void DeviceAudioBackend::Seek(VoiceId voice, float seconds) {
  Impl::Locked lock(*impl_);
  impl_->mixer->Seek(voice, seconds);
}

bool DeviceAudioBackend::IsActive(VoiceId voice) const {
  Impl::Locked lock(*impl_);
  return impl_->mixer->IsActive(voice);
}

float DeviceAudioBackend::Position(VoiceId voice) const {
  Impl::Locked lock(*impl_);
  return impl_->mixer->Position(voice);
}

void DeviceAudioBackend::Advance(float) {
  Impl::Locked lock(*impl_);
  impl_->mixer->ReleaseFinished();
}

int DeviceAudioBackend::ActiveVoiceCount() const { return static_cast<int>(ActiveVoices().size()); }

std::vector<VoiceId> DeviceAudioBackend::ActiveVoices() const {
  Impl::Locked lock(*impl_);
  return impl_->mixer->ActiveVoices();
}

float DeviceAudioBackend::MixerVolumeOf(VoiceId voice) const {
  Impl::Locked lock(*impl_);
  return impl_->mixer->VolumeOf(voice);
}

bool DeviceAudioBackend::MixerHolds(VoiceId voice) const { return MixerVolumeOf(voice) >= 0.0f; }

bool DeviceAudioBackend::MixerPaused(VoiceId voice) const {
  Impl::Locked lock(*impl_);
  return impl_->mixer->PausedOf(voice);
}

int DeviceAudioBackend::deviceFrequency() const { return impl_->mixer->rate(); }
int DeviceAudioBackend::deviceChannels() const { return impl_->mixer->channels(); }

}  // namespace engine
