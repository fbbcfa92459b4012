#include <gtest/gtest.h>

#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/DataError.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "tests/engine/core/SceneFiles.h"

namespace fw::test {
namespace {

using Kind = AudioEvent::Kind;

TEST(AudioSourceTest, SceneClipsPlayCutOffAndStopThroughTheRecorder) {
  Log::SetTerminal(false);
  Engine engine;
  SceneFiles files;
  files.Write("scenes/s.json", R"({"objects": [{"name": "Speaker", "components": [
      {"type": "AudioSource", "fields": {"clip": "synth/ButtonClick", "volume": 0.5}},
      {"type": "AudioSource", "fields": {"clip": "synth/MainMenu", "loop": true, "playOnAwake": true}}]}]})");
  files.Build({"scenes/s.json"});
  engine.LoadSceneNow(0);
  NullAudioDevice* rec = AudioService::Recorder();
  ASSERT_NE(rec, nullptr) << "headless engines record sound";
  auto sources = GameObject::Find("Speaker")->GetComponents<AudioSource>();
  ASSERT_EQ(sources.size(), 2u);
  ASSERT_EQ(rec->Events().size(), 1u) << "playOnAwake";
  EXPECT_EQ(rec->Events()[0].clip, "MainMenu");
  EXPECT_TRUE(sources[1]->isPlaying());

  rec->ClearEvents();
  sources[0]->Play();
  sources[0]->Play();  // the second cuts off the first
  sources[0]->PlayOneShot(sources[0]->clip);
  ASSERT_EQ(rec->Events().size(), 4u);
  EXPECT_EQ(rec->Events()[0].kind, Kind::Play);
  EXPECT_FLOAT_EQ(rec->Events()[0].volume, 0.5f);
  EXPECT_EQ(rec->Events()[1].kind, Kind::Stop);
  EXPECT_EQ(rec->Events()[2].kind, Kind::Play);
  EXPECT_EQ(rec->Events()[3].kind, Kind::OneShot);

  // A short click ends by itself in simulated time; looping music does not.
  for (int i = 0; i < 120; ++i) engine.Step(1.0f / 60);
  EXPECT_FALSE(sources[0]->isPlaying());
  EXPECT_TRUE(sources[1]->isPlaying());
  GameObject::Find("Speaker")->SetActive(false);
  EXPECT_FALSE(sources[1]->isPlaying()) << "disabling stops the source";
  Log::SetTerminal(true);
}

TEST(AudioSourceTest, MissingSoundsAreAnErrorEntryAndSilence) {
  Log::SetTerminal(false);
  Engine engine;
  SceneFiles files;
  files.Write("scenes/s.json", R"({"objects": [{"name": "S", "components": [
      {"type": "AudioSource", "fields": {"clip": "synth/Nope"}},
      {"type": "AudioSource", "fields": {"clip": "sounds/none.wav", "playOnAwake": true}}]}]})");
  files.Build({"scenes/s.json"});
  LogCapture log;
  engine.LoadSceneNow(0);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "synth/Nope"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "sounds/none.wav"));
  auto sources = GameObject::Find("S")->GetComponents<AudioSource>();
  ASSERT_EQ(sources.size(), 2u);
  ASSERT_TRUE(sources[0]->clip);
  EXPECT_EQ(sources[0]->clip->Peak(), 0.0f) << "silence";
  sources[0]->Play();
  for (int i = 0; i < 10; ++i) engine.Step(1.0f / 60);
  EXPECT_FALSE(sources[1]->isPlaying());
  Log::SetTerminal(true);
}

}  // namespace
}  // namespace fw::test
