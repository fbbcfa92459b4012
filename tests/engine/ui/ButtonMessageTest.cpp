/*
 * Clicks a button that carries a ButtonMessage and looks at which calls reach a recorder on
 * another object. The fixture builds both objects; a test then fills in the message's public
 * fields, clicks through UiService and compares the recorder's list of strings. The message names
 * its method as text, so the recorder registers its methods by name before they can be called that
 * way.
 */
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/MethodTable.h"
#include "engine/ui/Button.h"
#include "engine/ui/ButtonMessage.h"
#include "tests/engine/ui/UiFixture.h"

namespace fw::ui::test {

// Records the messages it receives, as "Method" or "Method:argument".
class ButtonMessageRecorder : public Behaviour {
 public:
  std::vector<std::string> calls;
  void Ping() { calls.push_back("Ping"); }
  void Hold(bool on) { calls.push_back(std::string("Hold:") + (on ? "true" : "false")); }
  void Pick(int n) { calls.push_back("Pick:" + std::to_string(n)); }
  static void RegisterMethods(MethodTable& m) {
    m.Add("Ping", &ButtonMessageRecorder::Ping);
    m.Add("Hold", &ButtonMessageRecorder::Hold);
    m.Add("Pick", &ButtonMessageRecorder::Pick);
  }
};
FW_COMPONENT(ButtonMessageRecorder);

namespace {

class ButtonMessageTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    player = GameObject::Create("Player");
    player->set_tag("Player");
    recorder = player->AddComponent<ButtonMessageRecorder>();
    GameObject* b = Panel("Button", nullptr, {0.5f, 0.5f}, {0, 0}, {200, 100});
    button = b->AddComponent<Button>();
    message = b->AddComponent<ButtonMessage>();
  }
  GameObject* player = nullptr;
  ButtonMessageRecorder* recorder = nullptr;
  Button* button = nullptr;
  ButtonMessage* message = nullptr;
};

TEST_F(ButtonMessageTest, AClickSendsTheMethodWithItsArgumentToTheTargetOrTheTaggedObject) {
  struct Case {
    const char* method;
    bool byTag;
    ButtonMessage::ArgumentType type;
    std::string expected;
  };
  const Case cases[] = {
      {"Ping", false, ButtonMessage::ArgumentType::None, "Ping"},
      {"Ping", true, ButtonMessage::ArgumentType::None, "Ping"},
      {"Hold", true, ButtonMessage::ArgumentType::Bool, "Hold:true"},
      {"Pick", false, ButtonMessage::ArgumentType::Int, "Pick:7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected + (c.byTag ? " by tag" : " by reference"));
    // The recorder is shared by all cases, so calls of the previous case have to go first.
    recorder->calls.clear();
    message->method = c.method;
    // One route is cleared while the other is set, so a call that arrives proves that this route
    // works alone.
    message->target = c.byTag ? nullptr : player;
    message->targetTag = c.byTag ? "Player" : "";
    message->argumentType = c.type;
    // Both arguments are filled in for every case, so argumentType alone decides what is passed:
    // Int gives "Pick:7", None gives a bare "Ping".
    message->boolArgument = true;
    message->intArgument = 7;
    ASSERT_TRUE(UiService::Click(button->gameObject()));
    EXPECT_EQ(recorder->calls, std::vector<std::string>{c.expected});
  }
}

TEST_F(ButtonMessageTest, NothingIsSentWithoutATargetOrWhileDisabled) {
  message->method = "Ping";
  // The target stays unset and no object here has this tag, so both routes fail and Send reports
  // false.
  message->targetTag = "Nobody";
  EXPECT_FALSE(message->Send());
  UiService::Click(button->gameObject());
  EXPECT_TRUE(recorder->calls.empty());

  message->targetTag = "Player";
  message->set_enabled(false);
  UiService::Click(button->gameObject());
  EXPECT_TRUE(recorder->calls.empty()) << "disabled";

  message->set_enabled(true);
  UiService::Click(button->gameObject());
  // The list is not cleared in this test. The earlier clicks added nothing, so this is the first
  // entry and the click below makes it two.
  EXPECT_EQ(recorder->calls.size(), 1u);

  // Another listener of the button leaves the binding alone.
  int other = 0;
  button->onClick.AddListener([&] { ++other; });
  UiService::Click(button->gameObject());
  EXPECT_EQ(recorder->calls.size(), 2u);
  EXPECT_EQ(other, 1);
}

}  // namespace
}  // namespace fw::ui::test
