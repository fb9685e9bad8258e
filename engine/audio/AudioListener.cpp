/*
 * Forwards the static volume and pause calls to the engine's AudioSystem, so they need no listener
 * instance, and keeps a listener registered there while it is enabled.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"

namespace engine {

namespace {
AudioSystem& Sys() { return Engine::Get().GetSystem<AudioSystem>(); }
}  // namespace

float AudioListener::volume() { return Sys().masterVolume(); }
void AudioListener::SetVolume(float v) { Sys().SetMasterVolume(v); }
bool AudioListener::pause() { return Sys().paused(); }
void AudioListener::SetPause(bool paused) { Sys().SetPaused(paused); }

void AudioListener::OnEnable() { Sys().Register(this); }
void AudioListener::OnDisable() { Sys().Unregister(this); }

}  // namespace engine
