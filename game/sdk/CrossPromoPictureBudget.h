#pragma once
// CrossPromoPictureBudget: the bound on what the cross-promotion pictures keep in
// memory, as decoded bytes (width × height × 4), over every list of the process.
//
//   CrossPromoPictureBudget& budget = CrossPromoPictureBudget::Shared();
//   if (!budget.Reserve(bytes)) { ...drop the app...; }
//   ... decode ...; on failure budget.Cancel(bytes);
//   std::shared_ptr<const fw::Image> picture = budget.Keep(std::move(image), bytes);
//
// A kept picture stays counted until its last holder lets go (the display components
// and the lists they were given share one copy), so a budget that is used up frees
// itself when the lists are replaced. Reservations count from the moment they are
// made, so pictures being decoded cannot overrun the bound together. Any thread.
#include <atomic>
#include <cstddef>
#include <memory>

#include "engine/render/Image.h"

class CrossPromoPictureBudget {
 public:
  // 64 MiB: about six apps of full-size art at the largest screen scale.
  static constexpr std::size_t kDefaultLimitBytes = std::size_t{64} << 20;

  explicit CrossPromoPictureBudget(std::size_t limitBytes = kDefaultLimitBytes);

  // The one budget of the cross-promotion downloads.
  static CrossPromoPictureBudget& Shared();

  std::size_t Limit() const { return state_->limit; }
  // Bytes reserved or held by kept pictures now.
  std::size_t Used() const { return state_->used.load(); }

  // Counts `bytes` when they fit within the limit beside what is used; false (and
  // nothing counted) when they do not.
  bool Reserve(std::size_t bytes);
  // Gives back a reservation that was not kept.
  void Cancel(std::size_t bytes);
  // The picture as a shared copy that counts its own size until released; the
  // reservation of `reservedBytes` is replaced by it (the count follows the real
  // size if it differs).
  std::shared_ptr<const fw::Image> Keep(fw::Image image, std::size_t reservedBytes);

  // Decoded bytes of a width × height picture.
  static std::size_t BytesOf(int width, int height);

 private:
  struct State {
    std::size_t limit = 0;
    std::atomic<std::size_t> used{0};
  };
  std::shared_ptr<State> state_;  // shared with the kept pictures' deleters
};
