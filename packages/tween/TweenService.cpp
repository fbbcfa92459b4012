#include "packages/tween/TweenService.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace fw {
namespace {
// Float frame lengths and delays do not add up exactly; a call this close to its due
// time counts as due, so 100 frames of 0.02 s reach a 2-second delay.
constexpr double kDueTolerance = 1e-6;
}  // namespace

std::uint64_t TweenService::Add(double due, const Object* owner, std::function<void()> action) {
  Call c;
  c.id = nextId_++;
  c.due = due;
  c.bound = owner != nullptr;
  if (owner) c.owner = owner->Handle();
  c.action = std::move(action);
  calls_.push_back(std::move(c));
  return calls_.back().id;
}

bool TweenService::OwnerGone(const Call& c) {
  if (!c.bound) return false;
  return !c.owner || !c.owner->ptr || c.owner->ptr->IsPendingDestroy();
}

bool TweenService::Cancel(std::uint64_t id) {
  for (auto& c : calls_)
    if (c.id == id && !c.done) {
      c.done = true;
      c.action = nullptr;
      return !OwnerGone(c);
    }
  return false;
}

int TweenService::CancelAll(const Object* owner) {
  if (!owner) return 0;
  int n = 0;
  for (auto& c : calls_)
    if (!c.done && c.bound && c.owner && c.owner->ptr == owner) {
      c.done = true;
      c.action = nullptr;
      ++n;
    }
  return n;
}

bool TweenService::IsPending(std::uint64_t id) const {
  for (const auto& c : calls_)
    if (c.id == id) return !c.done && !OwnerGone(c);
  return false;
}

int TweenService::PendingCount() const {
  return static_cast<int>(std::count_if(calls_.begin(), calls_.end(),
                                        [](const Call& c) { return !c.done && !OwnerGone(c); }));
}

void TweenService::Update() {
  const double now = Time::timeAsDouble();
  const size_t n = calls_.size();  // calls made by an action wait for the next frame
  for (size_t i = 0; i < n; ++i) {
    Call& c = calls_[i];
    if (c.done) continue;
    if (OwnerGone(c)) {
      c.done = true;
      c.action = nullptr;
      continue;
    }
    if (c.due > now + kDueTolerance) continue;
    c.done = true;
    std::function<void()> action = std::move(c.action);  // `calls_` may grow meanwhile
    c.action = nullptr;
    if (action) action();
  }
  std::erase_if(calls_, [](const Call& c) { return c.done; });
}

}  // namespace fw
