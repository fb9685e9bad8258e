/*
 * Gives each voice a mixer channel that loops a silent chunk, and an effect on that channel writes
 * the voice's real samples over the silence. Start claims a channel, attaches the voice's state
 * and sets it playing; after that the mixer's thread moves the playhead in Fill while calls such
 * as Mix and Seek change the same playhead under one mutex. Volume and pausing also go to the
 * channel itself through SDL_mixer. When a voice ends, Fill only leaves it marked as finished; its
 * channel is taken back later by Advance or the next Start.
 */
#include "engine/audio/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/VoiceRenderer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
// 1024 frames is 23 ms at 44.1 kHz: short enough that a sound starts with the frame that
// asked for it, long enough that the software mixer never runs dry.
constexpr int kBufferFrames = 1024;
constexpr int kFirstChannels = 32;
constexpr int kMostChannels = 256;

// SDL_mixer drives one device for the whole program.
bool g_deviceOpen = false;

// NaN needs its own test because clamp lets it through and rounding it gives no defined number.
// Otherwise 0.5 becomes 64 and anything above 1 becomes 128.
int MixerVolume(float volume) {
  if (std::isnan(volume)) return 0;
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

struct MixerAudioBackend::Impl {
  struct Voice {
    AudioClipPtr clip;
    VoicePlayhead playhead;
  };
  // Held by pointer so that its address survives growth of `channels`: the effect and the `voices`
  // map both keep that address. A `voice` of 0 marks the channel as free.
  struct Channel {
    Impl* owner = nullptr;
    int index = 0;
    VoiceId voice = 0;             // game thread only
    std::shared_ptr<Voice> state;  // shared with the mixer's thread under `mutex`
  };

  // Taken by the mixer's thread while it fills a buffer; the game thread never calls
  // into SDL_mixer while holding it, since SDL_mixer's own lock comes first there.
  mutable std::mutex mutex;
  std::vector<std::unique_ptr<Channel>> channels;
  std::map<VoiceId, Channel*> voices;
  // Every channel plays this silence in an endless loop; the voice's sound is written
  // over it by the channel's effect, which is what lets pitch change while it plays.
  std::vector<std::uint8_t> silence;
  Mix_Chunk* carrier = nullptr;
  int frequency = kFrequency;
  int outputChannels = kOutputChannels;
  // Ids start at 1 because 0 stands for "no voice", both in Channel::voice and in what Start
  // returns.
  VoiceId next = 1;

  static void SDLCALL Fill(int, void* stream, int bytes, void* data) {
    auto* channel = static_cast<Channel*>(data);
    Impl& self = *channel->owner;
    std::memset(stream, 0, static_cast<std::size_t>(bytes));
    // Bytes to frames: 4096 bytes are 2048 samples, which on two channels are 1024 frames.
    const int frames = bytes / static_cast<int>(sizeof(std::int16_t)) / self.outputChannels;
    std::lock_guard<std::mutex> lock(self.mutex);
    if (!channel->state) return;
    RenderVoice(*channel->state->clip, channel->state->playhead, static_cast<std::int16_t*>(stream),
                frames, self.outputChannels, self.frequency);
  }

  void AddChannels(int count) {
    const int first = static_cast<int>(channels.size());
    // SDL_mixer wants the new total here, not the number to add. Each Channel's index is its place
    // in `channels` and also its SDL_mixer channel number, so the two must grow together.
    Mix_AllocateChannels(first + count);
    for (int i = first; i < first + count; ++i) {
      auto channel = std::make_unique<Channel>();
      channel->owner = this;
      channel->index = i;
      channels.push_back(std::move(channel));
    }
  }

  Channel* FreeChannel() {
    for (auto& c : channels)
      if (!c->voice) return c.get();
    const int have = static_cast<int>(channels.size());
    if (have >= kMostChannels) return nullptr;
    // The pool doubles, 32 to 64 to 128 to 256, and then FreeChannel gives null. Doubling needs a
    // pool that is not empty, which Open sees to; the second call then finds one of the new
    // channels at once.
    AddChannels(std::min(have, kMostChannels - have));
    return FreeChannel();
  }

  Channel* Find(VoiceId voice) const {
    auto it = voices.find(voice);
    return it == voices.end() ? nullptr : it->second;
  }

  void Release(Channel& channel) {
    Mix_HaltChannel(channel.index);
    // Halting drops the effect of a playing channel; one that never started keeps it.
    Mix_UnregisterAllEffects(channel.index);
    {
      std::lock_guard<std::mutex> lock(mutex);
      channel.state.reset();
    }
    // The map entry goes first, while `voice` still holds its key; setting it to 0 is what offers
    // the channel to FreeChannel again.
    voices.erase(channel.voice);
    channel.voice = 0;
  }

  // Takes the mutex itself, so it must not be called with the mutex held. A channel without state
  // counts as finished.
  bool Finished(const Channel& channel) const {
    std::lock_guard<std::mutex> lock(mutex);
    return !channel.state || channel.state->playhead.finished;
  }

  void ReleaseFinished() {
    // Collected first and released afterwards, since Release erases from the map this loop walks.
    std::vector<Channel*> done;
    for (auto& [id, channel] : voices)
      if (Finished(*channel)) done.push_back(channel);
    for (Channel* c : done) Release(*c);
  }

  void Apply(Channel& channel, const VoiceMix& mix) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      if (!channel.state) return;
      VoicePlayhead& p = channel.state->playhead;
      // A pitch of 0 is allowed and holds the playhead in place without pausing the voice. Pan is
      // passed on as it is, because RenderVoice limits it.
      p.pitch = std::isnan(mix.pitch) ? 1.0f : std::clamp(mix.pitch, 0.0f, 3.0f);
      p.pan = mix.pan;
      p.loop = mix.loop;
      p.paused = mix.paused;
    }
    Mix_Volume(channel.index, MixerVolume(mix.volume));
    if (mix.paused && !Mix_Paused(channel.index)) Mix_Pause(channel.index);
    if (!mix.paused && Mix_Paused(channel.index)) Mix_Resume(channel.index);
  }
};

MixerAudioBackend::MixerAudioBackend() : impl_(std::make_unique<Impl>()) {}

// Each failure undoes the steps that came before it, in reverse order. Once the backend exists,
// its destructor does the closing.
std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open(std::string& error) {
  if (g_deviceOpen) {
    error = "the sound device is already open";
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
    error = std::string("SDL audio: ") + SDL_GetError();
    return nullptr;
  }
  if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, kOutputChannels, kBufferFrames) < 0) {
    error = std::string("SDL_mixer: ") + Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  // The device may settle on another rate or channel count than the one asked for, so the real
  // values are read back; Fill counts frames and resamples by them. The format has to match
  // because Fill writes 16-bit samples.
  Mix_QuerySpec(&frequency, &format, &channels);
  if (format != AUDIO_S16SYS || frequency <= 0 || channels <= 0) {
    error = "SDL_mixer opened a device without 16-bit samples";
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  // SDL_mixer stores a pause as the tick count it happened at, so a pause within the first
  // millisecond after SDL started would read as no pause at all.
  while (SDL_GetTicks() == 0) SDL_Delay(1);
  g_deviceOpen = true;
  std::unique_ptr<MixerAudioBackend> backend(new MixerAudioBackend());
  Impl& impl = *backend->impl_;
  impl.frequency = frequency;
  impl.outputChannels = channels;
  // One buffer of silence at two bytes a sample: 1024 frames on two channels make 4096 bytes.
  impl.silence.assign(
      static_cast<std::size_t>(kBufferFrames) * static_cast<std::size_t>(channels) * 2, 0);
  // The chunk points into `silence` instead of copying it, so that vector must not be resized or
  // freed while the carrier is in use.
  impl.carrier = Mix_QuickLoad_RAW(impl.silence.data(), static_cast<Uint32>(impl.silence.size()));
  impl.AddChannels(kFirstChannels);
  return backend;
}

bool MixerAudioBackend::Install() {
  std::string error;
  std::unique_ptr<MixerAudioBackend> backend = Open(error);
  if (!backend) {
    Log("Audio: no sound device (" + error + "); the game plays silently");
    return false;
  }
  // Logged before the move below, which leaves `backend` empty.
  Log("Audio: " + std::string(SDL_GetCurrentAudioDriver()) + " at " +
      std::to_string(backend->deviceFrequency()) + " Hz, " +
      std::to_string(backend->deviceChannels()) + " channels");
  Engine::Get().GetSystem<AudioSystem>().SetBackend(std::move(backend));
  return true;
}

MixerAudioBackend::~MixerAudioBackend() {
  // Halting every channel comes first so that none is still playing the carrier when it is freed.
  // `impl_` is destroyed only after this body, so the Channel objects and the silence outlive the
  // device.
  Mix_HaltChannel(-1);
  Mix_FreeChunk(impl_->carrier);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  g_deviceOpen = false;
}

VoiceId MixerAudioBackend::Start(const AudioClipPtr& clip, float startTime, const VoiceMix& mix) {
  if (!clip || !impl_->carrier) return 0;
  // Ended voices give their channels back first, so the pool grows only when its channels are
  // really in use.
  impl_->ReleaseFinished();
  Impl::Channel* channel = impl_->FreeChannel();
  if (!channel) {
    LogError("Audio: all " + std::to_string(kMostChannels) + " channels play; '" + clip->name() +
             "' is dropped");
    return 0;
  }
  // The mixer's thread reads the samples: a deferred clip is made here, not there.
  clip->Prepare();
  auto voice = std::make_shared<Impl::Voice>();
  voice->clip = clip;
  const double start = std::isnan(startTime) ? 0.0 : static_cast<double>(startTime);
  // Half a second into a 22050 Hz clip is frame 11025. A negative start becomes 0; a start past
  // the end is held at the end, where a looping voice wraps to frame 0 and any other finishes in
  // its first unpaused buffer.
  voice->playhead.frame = std::clamp(start * clip->frequency(), 0.0, ClipFrames(*clip));
  {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    channel->state = voice;
  }
  const VoiceId id = impl_->next++;
  channel->voice = id;
  impl_->voices[id] = channel;
  impl_->Apply(*channel, mix);
  // The effect goes on before the channel starts, so not one buffer plays without it.
  Mix_RegisterEffect(channel->index, &Impl::Fill, nullptr, channel);
  // The carrier repeats without end (-1), so the channel never stops by itself; the voice's end
  // comes from its playhead.
  if (Mix_PlayChannel(channel->index, impl_->carrier, -1) < 0) {
    LogError("Audio: '" + clip->name() + "' cannot start: " + Mix_GetError());
    // Takes back the map entry, the state and the effect set up above, leaving the channel free.
    impl_->Release(*channel);
    return 0;
  }
  // Starting a channel leaves it unpaused, whatever Apply asked for before. A buffer filled
  // between the two calls is still silent and does not move the voice, as its playhead is already
  // paused.
  if (mix.paused) Mix_Pause(channel->index);
  return id;
}

void MixerAudioBackend::Mix(VoiceId voice, const VoiceMix& mix) {
  if (Impl::Channel* c = impl_->Find(voice)) impl_->Apply(*c, mix);
}

void MixerAudioBackend::Stop(VoiceId voice) {
  if (Impl::Channel* c = impl_->Find(voice)) impl_->Release(*c);
}

void MixerAudioBackend::Seek(VoiceId voice, float seconds) {
  Impl::Channel* c = impl_->Find(voice);
  if (!c) return;
  std::lock_guard<std::mutex> lock(impl_->mutex);
  if (!c->state) return;
  const AudioClip& clip = *c->state->clip;
  const double at = std::isnan(seconds) ? 0.0 : static_cast<double>(seconds) * clip.frequency();
  // Only the frame changes: a voice that has already finished stays finished and is released as
  // usual.
  c->state->playhead.frame = std::clamp(at, 0.0, ClipFrames(clip));
}

bool MixerAudioBackend::IsActive(VoiceId voice) const {
  const Impl::Channel* c = impl_->Find(voice);
  // Turns false as soon as the last sample is rendered, although the channel is still held until
  // ReleaseFinished runs.
  return c && !impl_->Finished(*c);
}

float MixerAudioBackend::Position(VoiceId voice) const {
  const Impl::Channel* c = impl_->Find(voice);
  if (!c) return 0.0f;
  std::lock_guard<std::mutex> lock(impl_->mutex);
  if (!c->state) return 0.0f;
  const AudioClip& clip = *c->state->clip;
  // The playhead can stand past the end after its last step: with a step of 2, frame 99 of 100
  // moves to 101, which is reported as 100.
  const double frames = std::min(c->state->playhead.frame, ClipFrames(clip));
  return static_cast<float>(frames / clip.frequency());
}

void MixerAudioBackend::Advance(float) { impl_->ReleaseFinished(); }

int MixerAudioBackend::ActiveVoiceCount() const { return static_cast<int>(ActiveVoices().size()); }

std::vector<VoiceId> MixerAudioBackend::ActiveVoices() const {
  std::vector<VoiceId> ids;
  for (const auto& [id, channel] : impl_->voices)
    if (!impl_->Finished(*channel)) ids.push_back(id);
  return ids;
}

int MixerAudioBackend::MixerVolumeOf(VoiceId voice) const {
  const Impl::Channel* c = impl_->Find(voice);
  // A volume of -1 asks SDL_mixer for the current value and changes nothing.
  return c ? Mix_Volume(c->index, -1) : -1;
}

bool MixerAudioBackend::MixerPlaying(VoiceId voice) const {
  const Impl::Channel* c = impl_->Find(voice);
  // The carrier loops, so this stays true for a finished voice until its channel is released;
  // compare IsActive.
  return c && Mix_Playing(c->index) != 0;
}

bool MixerAudioBackend::MixerPaused(VoiceId voice) const {
  const Impl::Channel* c = impl_->Find(voice);
  return c && Mix_Paused(c->index) != 0;
}

int MixerAudioBackend::channelCount() const { return static_cast<int>(impl_->channels.size()); }
int MixerAudioBackend::deviceFrequency() const { return impl_->frequency; }
int MixerAudioBackend::deviceChannels() const { return impl_->outputChannels; }

}  // namespace engine
