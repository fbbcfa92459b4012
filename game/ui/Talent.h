#pragma once
// Talent: one level of a talent (designer data). A talent cell holds one record per
// level, level 0 first; the `Name` of its first record is also the settings-store key
// of the cell's level index (int, -1 when absent: not acquired).
#include <string>
#include <vector>

namespace fw {
class Archive;
}

struct Talent {
  std::string Name;              // the talent's name (and, in record 0, its level key)
  std::string description;       // shown in the detail box
  std::string talentName;        // title of the talent value at this level
  int talentValue = 0;           // the talent value at this level
  int NextTalentValue = 0;       // the talent value at the next level
  std::string CombatLevelName;   // title of the combat value
  int CombatLevelValue = 0;      // combat value at this level
  int NextCombatLevelValue = 0;  // combat value at the next level; added to "CombatLevel"
                                 // when a cell reaches this level

  template <class A>
  void Visit(A& a) {
    a("Name", Name);
    a("description", description);
    a("talentName", talentName);
    a("talentValue", talentValue);
    a("NextTalentValue", NextTalentValue);
    a("CombatLevelName", CombatLevelName);
    a("CombatLevelValue", CombatLevelValue);
    a("NextCombatLevelValue", NextCombatLevelValue);
  }

  // Reads the field `key` of a component as a list of levels: either the list itself
  // or the asset path of a JSON file holding it ("data/talents/Armor.json"). A file
  // that is missing or holds a wrong value throws fw::DataError naming the file and the
  // JSON path. Saving always writes the list itself.
  static void VisitLevels(fw::Archive& a, const char* key, std::vector<Talent>& levels);
};
