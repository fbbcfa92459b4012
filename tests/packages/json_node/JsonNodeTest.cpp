/*
 * Pins down how JsonNode parses text and how forgiving its nodes are when read. Parse returns a
 * node and can fill in an error text; indexing leads to further nodes, and the As methods turn
 * them into plain values. A missing path or a value of another kind gives null, empty or the
 * caller's fallback, so chains of lookups need no checks in between. The tests on reading come
 * first, then those on shape and order, then those on rejected text and the depth limit.
 */
#include "packages/json_node/JsonNode.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace fw {
namespace {

// Parses {"v": <value>} and returns the member, so each case reads one value.
JsonNode Member(const std::string& value) {
  // The value is raw JSON, so a text case carries its own quotes. Checking the error here makes a
  // mistyped case show up as a parse failure instead of a puzzling read. The node returned
  // outlives root, which relies on nodes keeping their document alive.
  std::string error;
  JsonNode root = JsonNode::Parse("{\"v\": " + value + "}", &error);
  EXPECT_EQ(error, "") << value;
  return root["v"];
}

TEST(JsonNodeRead, AsBoolFollowsTheReadingRule) {
  struct Case {
    const char* value;
    bool expected;
  };
  // A text is false when it is empty or spells "false" in either case with blanks around it
  // ignored; other texts are true, even "0", "no" and two spaces. Numbers are true, zero included.
  // Null, objects and arrays are false.
  const Case cases[] = {
      {"true", true},          {"false", false},        {"\"true\"", true},      {"\"TRUE\"", true},
      {"\"tRuE\"", true},      {"\" False \"", false},  {"\"\\tfalse\\n\"", false}, {"\"FALSE\"", false},
      {"\"0\"", true},         {"\"no\"", true},        {"\"yes\"", true},       {"\"1\"", true},
      {"\"false!\"", true},    {"\"  \"", true},        {"\"\"", false},         {"null", false},
      {"0", true},             {"1", true},             {"-2.5", true},          {"{}", false},
      {"[]", false},           {"[true]", false},
  };
  for (const Case& c : cases) EXPECT_EQ(Member(c.value).AsBool(), c.expected) << c.value;
  EXPECT_FALSE(JsonNode::Parse("{}")["v"].AsBool());  // Absent.
}

TEST(JsonNodeRead, AsStringTellsAbsentFromEmpty) {
  struct Case {
    const char* value;
    std::optional<std::string> expected;
  };
  // Scalars come back as text and containers as no value. 18446744073709551615 is the largest
  // unsigned 64-bit number; passing through a double would lose its last digits.
  const Case cases[] = {
      {"\"abc\"", "abc"},
      {"\"\"", ""},
      {"\" spaced \"", " spaced "},
      {"\"\\u00e9\\n\"", "\xc3\xa9\n"},
      {"12", "12"},
      {"-3", "-3"},
      {"18446744073709551615", "18446744073709551615"},
      {"1.5", "1.5"},
      {"true", "true"},
      {"false", "false"},
      {"null", std::nullopt},
      {"{}", std::nullopt},
      {"[\"a\"]", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(Member(c.value).AsString(), c.expected) << c.value;
  EXPECT_EQ(JsonNode::Parse("{}")["v"].AsString(), std::nullopt);
}

TEST(JsonNodeRead, NumbersFromNumbersAndNumericTexts) {
  struct Case {
    const char* value;
    int asInt;    // With fallback -99.
    float asFloat;  // With fallback -99.
  };
  // AsInt cuts towards zero, so -3.9 gives -3, and clamps what does not fit. AsFloat has no clamp:
  // 1e39 is above the float maximum of about 3.4e38 and gives the fallback, while AsInt gives
  // INT_MAX. A text has to be a number as a whole, so "12abc" fails, and booleans do not count as
  // numbers.
  const Case cases[] = {
      {"42", 42, 42.0f},
      {"-7", -7, -7.0f},
      {"3.9", 3, 3.9f},
      {"-3.9", -3, -3.9f},
      {"\" 12 \"", 12, 12.0f},
      {"\"2.5\"", 2, 2.5f},
      {"\"1e3\"", 1000, 1000.0f},
      {"1e20", INT_MAX, 1e20f},
      {"-1e20", INT_MIN, -1e20f},
      {"18446744073709551615", INT_MAX, 18446744073709551615.0f},
      {"\"99999999999999999999\"", INT_MAX, 1e20f},
      {"1e39", INT_MAX, -99.0f},  // Beyond float.
      {"\"abc\"", -99, -99.0f},
      {"\"12abc\"", -99, -99.0f},
      {"\"\"", -99, -99.0f},
      {"\"inf\"", -99, -99.0f},
      {"\"nan\"", -99, -99.0f},
      {"true", -99, -99.0f},
      {"null", -99, -99.0f},
      {"[1]", -99, -99.0f},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Member(c.value).AsInt(-99), c.asInt) << c.value;
    EXPECT_FLOAT_EQ(Member(c.value).AsFloat(-99.0f), c.asFloat) << c.value;
  }
  EXPECT_EQ(JsonNode().AsInt(), 0);
  EXPECT_EQ(JsonNode().AsFloat(), 0.0f);
}

TEST(JsonNodeShape, MissingPathsReadAsNullAndEmpty) {
  const JsonNode root = JsonNode::Parse(R"({"a": {"b": [10, 20]}, "s": "text", "n": null})");
  // The first lookup already misses. The three after it index a null node, by key and by position,
  // and must stay null.
  const JsonNode deep = root["x"]["y"][3]["z"];
  EXPECT_TRUE(deep.IsNull());
  EXPECT_FALSE(deep.IsObject());
  EXPECT_EQ(deep.Count(), 0u);
  EXPECT_TRUE(deep.Keys().empty());
  EXPECT_TRUE(root["s"]["b"].IsNull());   // Indexing a text.
  EXPECT_TRUE(root["a"]["b"][2].IsNull());  // Past the end.
  EXPECT_EQ(root["a"]["b"][1].AsInt(), 20);
  EXPECT_EQ(root["a"]["b"].Count(), 2u);
  // Positions follow document order: "a" is 0, "s" is 1, "n" is 2, and 3 is past the end.
  EXPECT_EQ(root[1].AsString(), "text");  // Object member by position.
  EXPECT_TRUE(root[3].IsNull());
  // Has is what tells a member that holds null from one that is absent, since both read as null.
  EXPECT_TRUE(root.Has("n"));
  EXPECT_TRUE(root["n"].IsNull());
  EXPECT_FALSE(root.Has("missing"));
  // An array has no keys, so "0" is not found although element 0 exists.
  EXPECT_FALSE(root["a"]["b"].Has("0"));
  EXPECT_TRUE(root["a"].IsObject());
  EXPECT_TRUE(root["a"]["b"].IsArray());
  EXPECT_TRUE(root["s"].IsString());
}

TEST(JsonNodeShape, MembersKeepDocumentOrder) {
  // The keys are deliberately out of alphabetical order; a container that sorts them would put
  // "Alpha" first.
  const JsonNode root = JsonNode::Parse(R"({"placeholder": {"Zeta": 1, "Alpha": 2, "Mid": 3, "Alpha2": 4}})");
  const JsonNode placeholder = root["placeholder"];
  EXPECT_EQ(placeholder.Keys(), (std::vector<std::string>{"Zeta", "Alpha", "Mid", "Alpha2"}));
  const auto members = placeholder.Members();
  ASSERT_EQ(members.size(), 4u);
  EXPECT_EQ(members[2].first, "Mid");
  EXPECT_EQ(members[2].second.AsInt(), 3);
  EXPECT_EQ(placeholder[0].AsInt(), 1);

  // A repeated key: the last value, at the first position.
  const JsonNode twice = JsonNode::Parse(R"({"a": 1, "b": 2, "a": 3})");
  EXPECT_EQ(twice.Keys(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(twice["a"].AsInt(), 3);
}

TEST(JsonNodeShape, NodesKeepTheirDocumentAlive) {
  // Declared outside the block, so root is gone when inner is read below.
  JsonNode inner;
  {
    const JsonNode root = JsonNode::Parse(R"({"AdIDs": {"AdmobAppID": "ca-app-1"}})");
    inner = root["AdIDs"];
  }
  EXPECT_EQ(inner["AdmobAppID"].AsString(), "ca-app-1");
}

TEST(JsonNodeParse, InvalidTextGivesANullNodeAndAReason) {
  const char* cases[] = {
      "",
      "   ",
      "{",
      "<html><body>Not Found</body></html>",
      "{\"a\": 1,}",
      "{\"a\": 1} trailing",
      "tru",
      "{'a': 1}",
      "// comment\n{}",
      "{\"a\": \"\xff\"}",  // Not UTF-8.
      "{\"a\": \"line\nbreak\"}",
      "[1, 2",
  };
  for (const char* text : cases) {
    // A starting value that no message would equal shows that Parse really wrote a reason.
    std::string error = "unchanged";
    const JsonNode node = JsonNode::Parse(text, &error);
    EXPECT_TRUE(node.IsNull()) << text;
    EXPECT_NE(error, "unchanged") << text;
    EXPECT_NE(error.find("line"), std::string::npos) << "no position in: " << error;
    // Where char is signed, a byte such as 0xff is negative and fails the first comparison, so raw
    // input bytes copied into the message are caught too.
    for (char c : error) EXPECT_TRUE(c >= 0x20 && c < 0x7f) << "not printable in: " << error;
  }
  // A long bad token is not copied whole into the message.
  std::string error;
  // The control character at the end makes the string invalid after 100000 good characters, when
  // the reader already holds a very long token.
  JsonNode::Parse("[\"" + std::string(100000, 'a') + "\x01\"]", &error);
  EXPECT_FALSE(error.empty());
  EXPECT_LT(error.size(), 300u);
  EXPECT_TRUE(JsonNode::Parse("{").IsNull());  // Without an error text.
}

TEST(JsonNodeParse, ValidNullAndSuccessClearTheError) {
  std::string error = "old";
  // A valid null and a failed parse return the same kind of node, so the empty error is the sole
  // sign of success.
  EXPECT_TRUE(JsonNode::Parse("null", &error).IsNull());
  EXPECT_EQ(error, "");
  error = "old";
  EXPECT_TRUE(JsonNode::Parse(" {\"k\": [1]} \n", &error).IsObject());
  EXPECT_EQ(error, "");
}

TEST(JsonNodeParse, NestingIsCappedAtMaxDepth) {
  auto arrays = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  // objects(2) is {"a":{"a":1}}. The number inside is not a level of its own, so 64 objects around
  // it are still accepted.
  auto objects = [](int depth) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += "{\"a\":";
    s += "1";
    s += std::string(depth, '}');
    return s;
  };
  struct Case {
    std::string text;
    bool ok;
  };
  // Arrays and objects share one count: 64 objects inside an array make 65 levels and fail. The
  // cases of 200000 brackets check that the limit stops the reader early, where unlimited
  // recursion could exhaust the stack.
  const Case cases[] = {
      {arrays(JsonNode::kMaxDepth), true},
      {arrays(JsonNode::kMaxDepth + 1), false},
      {objects(JsonNode::kMaxDepth), true},
      {objects(JsonNode::kMaxDepth + 1), false},
      {"[" + objects(JsonNode::kMaxDepth) + "]", false},
      {arrays(200000), false},
      {std::string(200000, '['), false},  // Unclosed as well.
  };
  for (const Case& c : cases) {
    // Shows the first 40 characters and the length, as the longest texts would flood the output.
    SCOPED_TRACE(c.text.substr(0, 40) + " length " + std::to_string(c.text.size()));
    std::string error;
    const JsonNode node = JsonNode::Parse(c.text, &error);
    EXPECT_EQ(node.IsNull(), !c.ok);
    if (c.ok) {
      EXPECT_EQ(error, "");
    } else {
      EXPECT_FALSE(error.empty());
    }
  }
  std::string error;
  JsonNode::Parse(arrays(JsonNode::kMaxDepth + 1), &error);
  // The number is written out in the expected text, so a change to kMaxDepth needs a change here.
  EXPECT_EQ(error, "JSON nested deeper than 64 levels");

  // The deepest accepted value is still reachable.
  JsonNode node = JsonNode::Parse(objects(JsonNode::kMaxDepth));
  // Takes 64 steps down to the number. Each assignment replaces the node it was read from, which
  // again relies on the document staying alive.
  for (int i = 0; i < JsonNode::kMaxDepth; ++i) node = node["a"];
  EXPECT_EQ(node.AsInt(), 1);
}

}  // namespace
}  // namespace fw
