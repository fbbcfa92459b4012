/*
 * Fills a ranking row from its place among its siblings and from random numbers. Enabling the row
 * and RankingWidget::OnRefreshRanks both lead to Fill, which takes the pictures from the published
 * RankingWidget and draws a new name and new points on each call.
 */
#include "game/ui/RankRowComponent.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/system/Random.h"
#include "game/ui/RankingWidget.h"

FW_COMPONENT(RankRowComponent);

void RankRowComponent::RegisterMethods(fw::MethodTable& m) {
  m.Add("RankingWidget_OnRefreshRanks", &RankRowComponent::RankingWidget_OnRefreshRanks);
}

void RankRowComponent::Visit(fw::Archive& a) {
  a("rowBG", rowBG);
  a("RankNumberBG", RankNumberBG);
  a("RankNumberText", RankNumberText);
  a("countryFlag", countryFlag);
  a("playerAvatar", playerAvatar);
  a("PlayerNameText", PlayerNameText);
  a("PlayerPoints", PlayerPoints);
  a("min", min);
  a("max", max);
}

void RankRowComponent::Awake() {
  RankingWidget::OnRefreshRanks.Add(this, [this] { RankingWidget_OnRefreshRanks(); });
}

void RankRowComponent::OnEnable() { Fill(); }

void RankRowComponent::RankingWidget_OnRefreshRanks() { Fill(); }

void RankRowComponent::Fill() {
  // Clamped at 0 because a negative index would become a huge size_t.
  const size_t i = static_cast<size_t>(std::max(transform()->GetSiblingIndex(), 0));
  if (const RankingWidget* screen = RankingWidget::Instance.Get()) {
    const auto& rows = screen->RpwBGSprites;
    // Uses at most four backgrounds: with 3 pictures, row 4 takes 4 % 3 = 1. The empty test also
    // keeps the divisor above 0.
    if (rowBG && !rows.empty()) rowBG->sprite = rows[i % std::min<size_t>(rows.size(), 4)];
    const auto& ranks = screen->RankingNoBGSprites;
    // Row 5 takes min(5, 3, 3) = 3 with four pictures and min(5, 3, 1) = 1 with two. On an empty
    // list size() - 1 would wrap around, hence the test first.
    if (RankNumberBG && !ranks.empty()) RankNumberBG->sprite = ranks[std::min({i, size_t{3}, ranks.size() - 1})];
  }
  if (RankNumberText) RankNumberText->set_text(std::to_string(i + 1));
  if (PlayerNameText) PlayerNameText->set_text("Player" + std::to_string(fw::Random::Range(1000, 100000)));
  if (PlayerPoints) PlayerPoints->set_text(std::to_string(fw::Random::Range(min, max)));
}
