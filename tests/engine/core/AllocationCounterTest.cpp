// The counting operator new of the test and benchmark programs, and the scene
// fixture's opt-in check that steady frames allocate nothing.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/GameFixture.h"

namespace fw::test {
namespace {

// Where allocated memory escapes to, so that the compiler cannot leave out a new and
// delete pair (which it may when the memory is never looked at).
const void* volatile g_sink = nullptr;
template <class T>
T* Keep(T* p) {
  g_sink = p;
  return p;
}

TEST(AllocationCounter, CountsEveryFormOfNewOnThisThread) {
  struct Case {
    const char* what;
    std::function<void()> run;
    std::uint64_t count;
  };
  const std::vector<Case> cases = {
      {"nothing", [] {}, 0},
      {"new int", [] { delete Keep(new int(3)); }, 1},
      {"new[]", [] { delete[] Keep(new double[40]); }, 1},
      {"nothrow new", [] { ::operator delete(Keep(::operator new(24, std::nothrow))); }, 1},
      {"aligned new", [] {
         struct alignas(64) Block {
           char bytes[64];
         };
         delete Keep(new Block());
       }, 1},
      {"a vector of 100 ints", [] { std::vector<int> v(100); Keep(v.data()); }, 1},
      {"a short string (kept inline)", [] { std::string s("short"); Keep(s.data()); }, 0},
      {"a long string", [] { std::string s(100, 'x'); Keep(s.data()); }, 1},
      {"a shared pointer", [] { auto p = std::make_shared<int>(4); Keep(p.get()); }, 1},
  };
  for (const Case& c : cases) {
    AllocationCounter counter;
    c.run();
    EXPECT_EQ(counter.Count(), c.count) << c.what;
  }
}

TEST(AllocationCounter, CountsBytesAndRestartsOnReset) {
  AllocationCounter counter;
  delete[] Keep(new char[1000]);
  const std::uint64_t count = counter.Count(), bytes = counter.Bytes();
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(bytes, 1000u);
  counter.Reset();
  EXPECT_EQ(counter.Count(), 0u);
  EXPECT_EQ(counter.Bytes(), 0u);
}

TEST(AllocationCounter, LeavesOtherThreadsOut) {
  AllocationCounter counter;
  std::uint64_t otherCount = 0;
  std::thread worker([&] {
    AllocationCounter own;
    for (int i = 0; i < 10; ++i) delete Keep(new int(i));
    otherCount = own.Count();
  });
  worker.join();
  const std::uint64_t here = counter.Count();
  EXPECT_EQ(otherCount, 10u);
  // Starting the thread allocates its state on this thread, once; the worker's ten
  // allocations are not here.
  EXPECT_LE(here, 2u);
}

TEST(AllocationCounter, DescribesWhereTracedAllocationsCameFrom) {
  AllocationCounter counter(2);
  auto p = std::make_unique<std::vector<int>>(50);
  Keep(p->data());
  const std::string text = counter.Describe();
  EXPECT_NE(text.find("allocation 1 ("), std::string::npos) << text;
  EXPECT_NE(text.find("allocation 2 (200 bytes)"), std::string::npos) << text;
  EXPECT_EQ(text.find("allocation 3"), std::string::npos) << text;
}

// A component that allocates in every Update, and one that does not.
class EveryFrameAllocator : public Behaviour {
 public:
  std::vector<std::unique_ptr<int>> kept;
  void Update() override { kept.push_back(std::make_unique<int>(1)); }
};

class EveryFrameCounter : public Behaviour {
 public:
  int frames = 0;
  void Update() override { ++frames; }
};

class SteadyFrameCheck : public GameFixture {
 public:
  using GameFixture::ExpectSteadyFramesAllocateNothing;
  static SteadyFrameCheck* current;
  static std::uint64_t count;
  void SetUp() override { current = this; }
  void TearDown() override { current = nullptr; }
};
SteadyFrameCheck* SteadyFrameCheck::current = nullptr;
std::uint64_t SteadyFrameCheck::count = 0;

TEST_F(SteadyFrameCheck, PassesWhenNoFrameAllocates) {
  auto* counter = GameObject::Create("counter")->AddComponent<EveryFrameCounter>();
  Frames(3);
  EXPECT_EQ(ExpectSteadyFramesAllocateNothing(20), 0u);
  EXPECT_EQ(counter->frames, 23) << "the check runs the frames it was asked for";
}

TEST_F(SteadyFrameCheck, FailsNamingTheCountWhenFramesAllocate) {
  GameObject::Create("allocator")->AddComponent<EveryFrameAllocator>()->kept.reserve(1000);
  Frames(3);
  EXPECT_NONFATAL_FAILURE(count = current->ExpectSteadyFramesAllocateNothing(5),
                          "5 steady frames made 5 heap allocations");
  EXPECT_EQ(count, 5u);
}

}  // namespace
}  // namespace fw::test
