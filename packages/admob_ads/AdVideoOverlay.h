#pragma once
// AdVideoOverlay: a full-screen "video" of the ad-network stand-ins: a caption, a
// countdown of `durationSeconds` of unscaled time (it runs while the game is paused),
// a "Skip" button while it runs and a "Close" button once it has run out.
//
//   auto* video = fw::AdVideoOverlay::Create("MarqueeVideo", "Rewarded video", 5.0f);
//   video->onCompleted = [] { ... };                 // once, when the countdown ends
//   video->onClosed = [](bool completed) { ... };    // Skip (false) or Close (true)
//
// Skip or Close destroys the overlay's root object at the end of the frame; each
// handler runs at most once. Objects: <root>/Page/{Caption, Countdown, Skip, Close}.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace fw {

class GameObject;
namespace ui {
class Text;
}

class AdVideoOverlay : public Behaviour {
 public:
  float durationSeconds = 5.0f;
  std::function<void()> onCompleted;
  std::function<void(bool completed)> onClosed;

  // Builds the overlay (AdOverlay::FullScreen) and returns its video component.
  static AdVideoOverlay* Create(const std::string& rootName, const std::string& caption, float durationSeconds);

  void Update() override;
  // What the Skip and Close buttons do (Skip only while running, Close only after).
  void Skip();
  void Close();

  bool completed() const { return completed_; }
  float remainingSeconds() const;

 private:
  void Finish(bool completed);

  Ref<ui::Text> countdown_;
  Ref<GameObject> skip_, close_;
  float elapsed_ = 0.0f;
  bool completed_ = false, closed_ = false;
};

}  // namespace fw
