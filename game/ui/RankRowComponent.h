#pragma once
// RankRowComponent: one row of the rankings list (placed in the scene). Row i (its
// position among its siblings, from 0) shows the row background RpwBGSprites[i % 4],
// the rank picture RankingNoBGSprites[min(i, 3)], the rank i + 1, the name
// "Player<1000..99999>" and random points in [min, max). Pictures the screen does not
// have are left as they are.
//
// Lifecycle
//   Awake      listens to RankingWidget::OnRefreshRanks for as long as the row exists
//              (a destroyed row is never called).
//   OnEnable   fills the row.
#include "engine/core/Archive.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class RankRowComponent : public fw::Behaviour {
 public:
  // Scene data.
  fw::Ref<fw::ui::Image> rowBG;
  fw::Ref<fw::ui::Image> RankNumberBG;
  fw::Ref<fw::ui::Text> RankNumberText;
  fw::Ref<fw::ui::Image> countryFlag;   // not set by code
  fw::Ref<fw::ui::Image> playerAvatar;  // not set by code
  fw::Ref<fw::ui::Text> PlayerNameText;
  fw::Ref<fw::ui::Text> PlayerPoints;
  int min = 0;  // points are drawn from [min, max)
  int max = 0;

  void Awake() override;
  void OnEnable() override;
  void Visit(fw::Archive& a) override;
  static void RegisterMethods(fw::MethodTable& m);

  // Fills the row again (as when enabled).
  void RankingWidget_OnRefreshRanks();

 private:
  void Fill();
};
