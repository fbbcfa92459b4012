#include <gtest/gtest.h>

#include "engine/core/Assets.h"
#include "engine/core/BuildSettings.h"
#include "engine/core/LayerMask.h"

namespace {

// The game's physics and query rules use layer numbers: the player on 8 ignores 2 and
// 10 to 13 (things it walks through), pickups on 11 ignore minimap markers on 12, and
// the use and death rays look for NPC body parts on 13 and the walkable world on 0.
TEST(LayerTableTest, TheShippedLayerTableKeepsTheNumbersTheRulesUse) {
  const std::string previous = fw::Assets::Root();
  fw::Assets::SetRoot(std::string(FW_SOURCE_DIR) + "/assets");
  const std::vector<std::pair<int, std::string>> table = {
      {0, "Default"}, {1, "TransparentFX"}, {2, "Ignore Raycast"}, {4, "Water"},     {5, "UI"},
      {7, "Preview"}, {8, "Player"},        {9, "NPC"},            {10, "Debris"},   {11, "Pickup"},
      {12, "Minimap"}, {13, "NPC Parts"},
  };
  for (const auto& [layer, name] : table) {
    EXPECT_EQ(fw::LayerMask::LayerToName(layer), name) << layer;
    EXPECT_EQ(fw::LayerMask::NameToLayer(name), layer) << name;
  }
  EXPECT_EQ(fw::LayerMask::NameToLayer("Ground"), -1) << "the walkable world is Default, which the player never ignores";
  EXPECT_EQ(fw::LayerMask::GetMask({"NPC Parts"}).value, 8192u);
  fw::Assets::SetRoot(previous);
}

}  // namespace
