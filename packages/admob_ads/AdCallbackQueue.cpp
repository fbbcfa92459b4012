/*
 * Holds callbacks until their due time and runs them from the engine's update. The static Post
 * calls find the current engine's queue and stamp each entry with a time and a serial number;
 * PostLoadAnswer picks the success or failure callback first.
 */
#include "packages/admob_ads/AdCallbackQueue.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "packages/admob_ads/AdFill.h"

namespace fw {

bool AdCallbackQueue::Post(std::function<void()> answer, double delaySeconds) {
  if (!Engine::HasCurrent() || !answer) return false;
  AdCallbackQueue& q = Engine::Current().Service<AdCallbackQueue>();
  q.entries_.push_back(Entry{Time::unscaledTimeAsDouble() + std::max(0.0, delaySeconds), q.next_++, std::move(answer)});
  return true;
}

bool AdCallbackQueue::Post(std::weak_ptr<const void> alive, std::function<void()> answer, double delaySeconds) {
  // Tested here because the wrapping lambda below is never empty, so the other Post could not
  // notice a missing answer.
  if (!answer) return false;
  return Post(
      [alive = std::move(alive), answer = std::move(answer)] {
        if (!alive.expired()) answer();
      },
      delaySeconds);
}

bool AdCallbackQueue::PostLoadAnswer(std::weak_ptr<const void> alive, const std::string& refusal,
                                     std::function<void()> filled, std::function<void(const std::string&)> failed) {
  const AdFill fill = AdFill::Current();
  if (!refusal.empty() || !fill.Fills()) {
    // A refusal's own text wins over "No fill", even when both apply.
    std::string why = refusal.empty() ? std::string("No fill") : refusal;
    return Post(std::move(alive), [failed = std::move(failed), why] { failed(why); });
  }
  return Post(std::move(alive), std::move(filled), fill.AnswerDelaySeconds());
}

int AdCallbackQueue::Pending() {
  if (!Engine::HasCurrent()) return 0;
  AdCallbackQueue* q = Engine::Current().FindService<AdCallbackQueue>();
  return q ? static_cast<int>(q->entries_.size()) : 0;
}

void AdCallbackQueue::Update() {
  if (running_ || entries_.empty()) return;
  const double now = Time::unscaledTimeAsDouble() + 1e-9;
  // Due entries leave the list before any runs, since an answer may Post and reallocate `entries_`
  // during the loop.
  std::vector<Entry> due;
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->due <= now) {
      due.push_back(std::move(*it));
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
  std::sort(due.begin(), due.end(), [](const Entry& a, const Entry& b) { return a.order < b.order; });
  running_ = true;
  for (Entry& e : due) e.answer();
  running_ = false;
}

}  // namespace fw
