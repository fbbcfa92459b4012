/*
 * Creates the device from the engine's headless flag and updates it in EndFrame; the static
 * accessors look it up through the current engine, so they follow whichever engine that is.
 */
#include "engine/audio/AudioService.h"

#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace fw {

AudioService::AudioService() : device_(AudioDevice::Create(Engine::Current().headless())) {}
AudioService::~AudioService() = default;

void AudioService::EndFrame() { device_->Update(Time::unscaledDeltaTime()); }

AudioDevice& AudioService::Device() { return *Engine::Current().Service<AudioService>().device_; }

NullAudioDevice* AudioService::Recorder() { return dynamic_cast<NullAudioDevice*>(&Device()); }

}  // namespace fw
