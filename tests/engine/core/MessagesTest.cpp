/*
 * Checks the ways a call reaches a component by name or through a listener: SendMessage, Invoke
 * and Event. Tests build labelled Recorders with Make, trigger calls on them, step the engine
 * where game time or destruction matters, and compare what was written with the expected lines.
 * Named calls end in the shared Journal(), while the event tests collect into a local list. The
 * journal outlives a test, so SetUp empties it first.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "tests/engine/core/Recorder.h"

namespace fw::test {
namespace {

using Lines = std::vector<std::string>;

class MessagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetTerminal(false);
    Journal().clear();
  }
  void TearDown() override { Log::SetTerminal(true); }
  // The object is inactive while the component is added, so the label is in place before
  // activation. Clearing the journal last drops the setup calls, and also any lines from Recorders
  // made earlier in the test.
  Recorder* Make(const std::string& label, Transform* parent = nullptr) {
    auto* g = GameObject::Create(label, parent);
    g->SetActive(false);
    auto* r = g->AddComponent<Recorder>();
    r->label = label;
    g->SetActive(true);
    Journal().clear();
    return r;
  }
  // Matches the text anywhere in a line, so "Take" finds "r.Take7" whatever the argument was.
  static Lines Only(const std::string& suffix) {
    Lines out;
    for (auto& l : Journal())
      if (l.find(suffix) != std::string::npos) out.push_back(l);
    return out;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step(0.1f);
  }
  Engine engine;
};

TEST_F(MessagesTest, SendMessageByNameWithAndWithoutArgument) {
  Recorder* parent = Make("parent");
  Recorder* child = Make("child", parent->transform());
  child->gameObject()->SendMessage("Ping");
  child->gameObject()->SendMessage("Take", 7);
  child->gameObject()->SendMessage("Nobody");  // dropped
  child->gameObject()->SendMessageUpwards("Take", 2);
  EXPECT_EQ(Journal(), (Lines{"child.Ping", "child.Take7", "child.Take2", "parent.Take2"}));

  LogCapture log;
  child->gameObject()->SendMessage("Take", std::string("wrong"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Take"));
  child->gameObject()->SetActive(false);
  Journal().clear();
  child->gameObject()->SendMessage("Ping");
  EXPECT_TRUE(Journal().empty()) << "inactive objects get no messages";
}

TEST_F(MessagesTest, InvokeRunsAfterGameTimeAndCanBeCancelled) {
  Recorder* r = Make("r");
  r->Invoke("Ping", 1.0f);
  EXPECT_TRUE(r->IsInvoking("Ping"));
  // Fifty frames of 0.1 s at scale 0 add nothing toward the 1 s delay, so ten more frames are
  // still needed at scale 1.
  Time::set_timeScale(0);
  Frames(50);
  EXPECT_TRUE(Only("Ping").empty());
  Time::set_timeScale(1);
  Frames(9);
  EXPECT_TRUE(Only("Ping").empty());
  Frames(1);
  EXPECT_EQ(Only("Ping"), (Lines{"r.Ping"}));
  EXPECT_FALSE(r->IsInvoking("Ping"));

  Journal().clear();
  r->Invoke("Ping", 0.5f);
  r->CancelInvoke("Ping");
  r->InvokeRepeating("Take", 0.2f, 0.2f);
  Frames(10);
  EXPECT_TRUE(Only("Ping").empty());
  // Due at 0.2, 0.4, 0.6, 0.8 and 1.0 s, which gives five calls in ten frames of 0.1 s.
  EXPECT_EQ(Only("Take").size(), 5u);
  r->CancelInvoke();
  Frames(10);
  EXPECT_EQ(Only("Take").size(), 5u);
}

TEST_F(MessagesTest, InvokeOfADestroyedObjectNeverRuns) {
  Recorder* r = Make("r");
  r->Invoke("Ping", 0.5f);
  Object::Destroy(r->gameObject());
  Frames(10);
  EXPECT_TRUE(Only("Ping").empty());
}

TEST_F(MessagesTest, EventListenersAreBoundToOwners) {
  Event<int> scored;
  Recorder* a = Make("a");
  Recorder* b = Make("b");
  Lines heard;
  // Appending, not "a" + std::to_string(n): g++ 12 at -O3 warns falsely (-Wrestrict)
  // about the string insert that form uses.
  auto hear = [&](const char* who, int n) { heard.push_back(std::string(who).append(std::to_string(n))); };
  scored.Add(a, [&](int n) { hear("a", n); });
  scored.Add(b, [&](int n) { hear("b", n); });
  scored.Add(a, [&](int n) { hear("a'", n); });
  scored.Invoke(1);
  // Drops both listeners owned by a, so Invoke(2) reaches b alone.
  scored.Remove(a);
  scored.Invoke(2);
  EXPECT_EQ(heard, (Lines{"a1", "b1", "a'1", "b2"}));
  EXPECT_EQ(scored.Count(), 1);

  heard.clear();
  Object::Destroy(b->gameObject());
  engine.Step(0.1f);
  scored.Invoke(3);
  EXPECT_TRUE(heard.empty()) << "a destroyed owner is never called";
  EXPECT_EQ(scored.Count(), 0);
}

TEST_F(MessagesTest, RemovingAndAddingDuringADispatch) {
  Event<> fired;
  Lines heard;
  int k1 = 0, k2 = 0, k3 = 0;
  // The callable removes its own entry and then still uses its captures to add another, so the
  // event has to keep it alive until it returns.
  fired.Add(&k1, [&] {
    heard.push_back("1");
    fired.Remove(&k2);  // a later listener removed now is not called
    fired.Remove(&k1);  // removing itself is safe
    fired.Add(&k3, [&] { heard.push_back("3"); });  // added now: from the next dispatch
  });
  fired.Add(&k2, [&] { heard.push_back("2"); });
  fired.Invoke();
  EXPECT_EQ(heard, (Lines{"1"}));
  fired.Invoke();
  EXPECT_EQ(heard, (Lines{"1", "3"}));
}

}  // namespace
}  // namespace fw::test
