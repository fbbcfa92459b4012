// Static events and UI control events share one listener list: owners are matched
// exactly whatever their base-class order, and dispatch survives changes made by the
// listeners it calls.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiEvent.h"

namespace fw::test {
namespace {

struct IListener {
  virtual ~IListener() = default;
  virtual void Heard() = 0;
  int pad = 0;  // gives the interface a size of its own, so the bases sit apart
};
// The interface first: the object's Object part is not at its start.
class InterfaceFirst : public IListener, public Behaviour {
 public:
  int heard = 0;
  void Heard() override { ++heard; }
};
class InterfaceLast : public Behaviour, public IListener {
 public:
  int heard = 0;
  void Heard() override { ++heard; }
};

// Both kinds of event behind one small face, so one table runs on each.
struct StaticFace {
  Event<> e;
  template <class T> void Add(const T* o, std::function<void()> f) { e.Add(o, std::move(f)); }
  template <class T> void Remove(const T* o) { e.Remove(o); }
  int Count() const { return e.Count(); }
  void Invoke() { e.Invoke(); }
};
struct UiFace {
  ui::UiEvent<> e;
  template <class T> void Add(const T* o, std::function<void()> f) { e.AddListener(o, std::move(f)); }
  template <class T> void Remove(const T* o) { e.RemoveListener(o); }
  int Count() const { return e.GetListenerCount(); }
  void Invoke() { e.Invoke(); }
};

template <class Face>
class EventTest : public ::testing::Test {
 protected:
  Engine engine;
  Face event;
};
using Faces = ::testing::Types<StaticFace, UiFace>;
TYPED_TEST_SUITE(EventTest, Faces);

TYPED_TEST(EventTest, RemovingByOwnerIsExactWhateverTheBaseOrder) {
  auto* first = GameObject::Create("a")->AddComponent<InterfaceFirst>();
  auto* last = GameObject::Create("b")->AddComponent<InterfaceLast>();
  ASSERT_NE(static_cast<const void*>(first), static_cast<const void*>(static_cast<Object*>(first)))
      << "the test needs an owner whose Object part is not at its start";
  this->event.Add(first, [first] { first->Heard(); });
  this->event.Add(last, [last] { last->Heard(); });
  this->event.Invoke();
  this->event.Remove(first);  // `this` inside InterfaceFirst
  EXPECT_EQ(this->event.Count(), 1);
  this->event.Invoke();
  EXPECT_EQ(first->heard, 1);
  EXPECT_EQ(last->heard, 2);
  this->event.Remove(last);
  EXPECT_EQ(this->event.Count(), 0);
}

TYPED_TEST(EventTest, ListenersChangingTheListDuringADispatch) {
  auto* a = GameObject::Create("a")->AddComponent<InterfaceLast>();
  auto* b = GameObject::Create("b")->AddComponent<InterfaceLast>();
  std::vector<std::string> heard;
  int key = 0;
  // a removes b and adds a new listener; b must not be heard; the new one waits.
  this->event.Add(a, [&] {
    heard.push_back("a");
    this->event.Remove(b);
    this->event.Add(&key, [&] { heard.push_back("new"); });
  });
  this->event.Add(b, [&] { heard.push_back("b"); });
  // A big capture, so a copy per call would have to allocate.
  std::array<double, 16> big{};
  this->event.Add(&big, [&, big] { heard.push_back("big" + std::to_string(static_cast<int>(big[0]))); });
  this->event.Invoke();
  EXPECT_EQ(heard, (std::vector<std::string>{"a", "big0"}));
  EXPECT_EQ(this->event.Count(), 3) << "a, big and the new one";
  heard.clear();
  this->event.Remove(a);
  this->event.Invoke();
  EXPECT_EQ(heard, (std::vector<std::string>{"big0", "new"}));
}

TYPED_TEST(EventTest, ADestroyedOwnerIsNeverCalled) {
  auto* g = GameObject::Create("g");
  auto* owner = g->AddComponent<InterfaceFirst>();
  int calls = 0;
  this->event.Add(owner, [&] { ++calls; });
  Object::DestroyImmediate(g);
  this->event.Invoke();
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(this->event.Count(), 0);
}

}  // namespace
}  // namespace fw::test
