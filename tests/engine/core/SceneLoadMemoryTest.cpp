// What a scene load leaves resident: once the new scene's first frame has run, the
// cached assets only the old scene held are dropped and the heap the old scene (and
// the load itself) freed goes back to the system, so resident memory follows the
// running scene, not the scenes loaded before it. A pause gives the free heap back
// too, once.
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Archive.h"
#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/HeapRelease.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "tests/engine/core/SceneFiles.h"
#include "tests/support/ResidentMemory.h"

namespace fw::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr size_t kMiB = 1024 * 1024;

// `bytes` of heap in small blocks, written to (so resident), then freed below a block
// that stays: the free space sits in the middle of the heap, where free() alone never
// gives it back.
std::unique_ptr<char[]> LeaveFreeHeapResident(size_t bytes) {
  constexpr size_t kBlock = 4096;  // far below the size glibc maps on its own
  std::vector<std::unique_ptr<char[]>> blocks;
  blocks.reserve(bytes / kBlock);
  for (size_t n = 0; n < bytes / kBlock; ++n) {
    blocks.emplace_back(new char[kBlock]);
    std::memset(blocks.back().get(), 1, kBlock);
  }
  // The last block, above all the others, stays.
  std::unique_ptr<char[]> pin = std::move(blocks.back());
  blocks.clear();
  return pin;
}

// What runs after the free heap is left resident.
enum class Then { RunningFrames, LoadingFrame, LoadAndFirstFrame, LoadAndFrames, Pause, PauseHeld };

struct Case {
  const char* what;
  Then then;
  bool returnedExpected;  // the freed heap is no longer resident
};

// Names the case in test listings (else the struct's raw bytes, a pointer among them,
// end up in every listed name and change from build to build).
void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

class SceneLoadMemoryTest : public ::testing::TestWithParam<Case> {};

TEST_P(SceneLoadMemoryTest, FreedHeapGoesBackAfterTheNewScenesFirstFrameAndInAPause) {
  if (!ResidentMemory::kMeaningful || !HeapRelease::Supported())
    GTEST_SKIP() << "resident memory says nothing here, or the C library keeps free pages";
  const Case& c = GetParam();
  Engine engine;
  SceneFiles files;
  files.Write("scenes/a.json", R"({"objects": [{"name": "A"}]})");
  files.Write("scenes/b.json", R"({"objects": [{"name": "B"}]})");
  files.Build({"scenes/a.json", "scenes/b.json"});
  engine.LoadSceneNow(0);
  engine.Step(kFrame);
  if (c.then == Then::PauseHeld) {  // paused before: the pause's own release is spent
    Time::set_timeScale(0.0f);
    engine.Step(kFrame);
  }

  constexpr size_t kFreed = 48 * kMiB;
  auto pin = LeaveFreeHeapResident(kFreed);
  const size_t before = ResidentMemory::Bytes();
  switch (c.then) {
    case Then::RunningFrames:
      for (int i = 0; i < 5; ++i) engine.Step(kFrame);
      break;
    case Then::LoadingFrame:
    case Then::LoadAndFirstFrame:
    case Then::LoadAndFrames:
      SceneManager::LoadScene(1);
      engine.Step(kFrame);  // the load, at the end of this frame
      for (int i = 0; i < (c.then == Then::LoadingFrame ? 0 : c.then == Then::LoadAndFirstFrame ? 1 : 5); ++i)
        engine.Step(kFrame);
      break;
    case Then::Pause:
      Time::set_timeScale(0.0f);
      engine.Step(kFrame);
      break;
    case Then::PauseHeld:
      for (int i = 0; i < 5; ++i) engine.Step(kFrame);
      break;
  }
  const size_t after = ResidentMemory::Bytes();

  const size_t returned = before > after ? before - after : 0;
  if (c.returnedExpected) {
    EXPECT_GE(returned, kFreed * 3 / 4) << c.what << ": " << before / kMiB << " MiB before, " << after / kMiB << " after";
  } else {
    EXPECT_LT(returned, kFreed / 4) << c.what << ": " << before / kMiB << " MiB before, " << after / kMiB << " after";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Boundaries, SceneLoadMemoryTest,
    ::testing::Values(Case{"frames of a running scene", Then::RunningFrames, false},
                      Case{"the frame that loads (the new scene has not run yet)", Then::LoadingFrame, false},
                      Case{"after the new scene's first frame", Then::LoadAndFirstFrame, true},
                      Case{"a few frames after the load", Then::LoadAndFrames, true},
                      Case{"the first frame of a pause", Then::Pause, true},
                      Case{"frames of a pause that began before", Then::PauseHeld, false}));

class NoteHolder : public Behaviour {
 public:
  std::shared_ptr<TextAsset> notes;
  void Visit(Archive& a) override { a("notes", notes); }
};
FW_COMPONENT(NoteHolder);

std::string SceneWithNotes(const char* path) {
  std::string fields = path ? std::string(R"({"notes": ")") + path + R"("})" : "{}";
  return R"({"objects": [{"name": "Holder", "components": [{"type": "NoteHolder", "fields": )" + fields + "}]}]}";
}

TEST(SceneLoadAssetsTest, AssetsOnlyTheOldSceneHeldAreDroppedAfterTheNewScenesFirstFrame) {
  struct Case {
    const char* what;
    const char* nextNotes;  // what the next scene holds (null: nothing)
    bool kept;              // the first scene's asset is still cached, the same object
  };
  const Case cases[] = {
      {"the next scene holds nothing", nullptr, false},
      {"the next scene holds another text", "texts/other.txt", false},
      {"the next scene holds the same text", "texts/notes.txt", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine engine;
    SceneFiles files;
    files.Write("texts/notes.txt", "hello");
    files.Write("texts/other.txt", "other");
    files.Write("texts/loose.txt", "loaded by code, held by nobody");
    files.Write("scenes/a.json", SceneWithNotes("texts/notes.txt"));
    files.Write("scenes/b.json", SceneWithNotes(c.nextNotes));
    files.Build({"scenes/a.json", "scenes/b.json"});
    engine.LoadSceneNow(0);
    engine.Step(kFrame);
    std::weak_ptr<TextAsset> notes = Assets::Load<TextAsset>("texts/notes.txt");
    std::weak_ptr<TextAsset> loose = Assets::Load<TextAsset>("texts/loose.txt");
    ASSERT_FALSE(notes.expired());
    engine.Step(kFrame);  // a steady frame drops nothing
    EXPECT_FALSE(loose.expired());

    SceneManager::LoadScene(1);
    engine.Step(kFrame);  // the load
    EXPECT_FALSE(notes.expired()) << "dropped before the new scene ran";
    engine.Step(kFrame);  // its first frame
    EXPECT_TRUE(loose.expired());
    EXPECT_EQ(!notes.expired(), c.kept);
    EXPECT_EQ(Assets::CachedUnusedCount(), 0u);
    if (c.kept) {
      EXPECT_EQ(Assets::Load<TextAsset>("texts/notes.txt"), notes.lock()) << "loaded again instead of kept";
    } else {
      auto again = Assets::Load<TextAsset>("texts/notes.txt");  // read from its file again
      ASSERT_TRUE(again);
      EXPECT_EQ(again->text, "hello");
    }
  }
}

}  // namespace
}  // namespace fw::test
