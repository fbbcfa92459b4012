/*
 * Runs a timed full-screen page. Create builds it with AdOverlay; Update then adds up unscaled
 * time until the duration is reached, swaps the Skip button for Close and calls onCompleted. Skip
 * and Close both end in Finish, which destroys the root and tells onClosed whether the countdown
 * had run out. Callers set the two handlers on the component that Create returns.
 */
#include "packages/admob_ads/AdVideoOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/BackKeyTarget.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "packages/admob_ads/AdOverlay.h"

namespace fw {

AdVideoOverlay* AdVideoOverlay::Create(const std::string& rootName, const std::string& caption, float durationSeconds) {
  GameObject* root = AdOverlay::FullScreen(rootName, caption);
  GameObject* page = root->transform()->children().front()->gameObject();
  auto* video = root->AddComponent<AdVideoOverlay>();
  video->durationSeconds = std::max(0.0f, durationSeconds);
  video->countdown_ = AdOverlay::AddLabel(page, "Countdown", "", 64, {0.5f, 0.5f}, {0.0f, 0.0f}, {600.0f, 120.0f});
  ui::Button* skip = AdOverlay::AddButton(page, "Skip", "Skip", {1.0f, 1.0f}, {-40.0f, -40.0f});
  ui::Button* close = AdOverlay::AddButton(page, "Close", "Close", {1.0f, 0.0f}, {-40.0f, 40.0f});
  video->skip_ = skip->gameObject();
  video->close_ = close->gameObject();
  // Close is built now but stays inactive until the countdown ends, so the back key list can hold
  // both buttons from the start.
  close->gameObject()->SetActive(false);
  // The back key skips while the video runs and closes it afterwards.
  if (auto* back = page->GetComponent<ui::BackKeyTarget>()) back->buttons = {Ref<ui::Button>(skip), Ref<ui::Button>(close)};
  skip->onClick.AddListener(video, [video] { video->Skip(); });
  close->onClick.AddListener(video, [video] { video->Close(); });
  // Rounded up, so 0.2 s left still reads "1 s" and not "0 s".
  video->countdown_->set_text(std::to_string(static_cast<int>(std::ceil(video->durationSeconds))) + " s");
  return video;
}

float AdVideoOverlay::remainingSeconds() const { return std::max(0.0f, durationSeconds - elapsed_); }

void AdVideoOverlay::Update() {
  // The root lives on until the end of the frame, so an Update can still come after Finish; it
  // must not complete a skipped video.
  if (closed_) return;
  if (!completed_) {
    elapsed_ += Time::unscaledDeltaTime();
    // The tolerance absorbs rounding in the summed frame times: 4.99995 counts as 5 s.
    if (elapsed_ >= durationSeconds - 1e-4f) {
      completed_ = true;
      if (countdown_) countdown_->set_text("Thanks for watching");
      if (skip_) skip_->SetActive(false);
      if (close_) close_->SetActive(true);
      if (onCompleted) {
        // Moved out and cleared before the call, so it runs at most once and stays intact while
        // running, even if it assigns a new onCompleted.
        auto handler = std::move(onCompleted);
        onCompleted = nullptr;
        handler();
      }
      return;
    }
  }
  if (countdown_ && !completed_)
    countdown_->set_text(std::to_string(static_cast<int>(std::ceil(remainingSeconds()))) + " s");
}

void AdVideoOverlay::Skip() {
  if (!completed_) Finish(false);
}

void AdVideoOverlay::Close() {
  if (completed_) Finish(true);
}

void AdVideoOverlay::Finish(bool completed) {
  if (closed_) return;
  // Set before the handler runs, so a handler that calls Skip or Close again changes nothing.
  closed_ = true;
  Object::Destroy(gameObject());
  if (onClosed) {
    auto handler = std::move(onClosed);
    onClosed = nullptr;
    handler(completed);
  }
}

}  // namespace fw
