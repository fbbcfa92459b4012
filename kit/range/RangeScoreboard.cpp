/*
 * Polls the targets found once at Start and rewrites the label only when their summed hits change.
 */
#include "kit/range/RangeScoreboard.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "kit/range/RangeTarget.h"

namespace fw {

FW_COMPONENT(RangeScoreboard);

void RangeScoreboard::Start() { targets_ = GameObject::FindObjectsOfType<RangeTarget>(); }

void RangeScoreboard::Update() {
  int sum = 0;
  for (RangeTarget* t : targets_) sum += t->hits();
  // total_ starts at -1, so the first Update writes "Hits: 0".
  if (sum == total_) return;
  total_ = sum;
  if (auto* label = GetComponent<ui::Text>()) label->set_text("Hits: " + std::to_string(sum));
}

}  // namespace fw
