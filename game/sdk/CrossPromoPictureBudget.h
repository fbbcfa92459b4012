#pragma once
// CrossPromoPictureBudget: the bound on what the cross-promotion pictures keep in
// memory, as decoded bytes (width × height × 4), over every list of the process.
//
//   CrossPromoPictureBudget& budget = CrossPromoPictureBudget::Shared();
//   CrossPromoPictureBudget::Reservation room = budget.Reserve(bytes);
//   if (!room) { ...drop the app...; }
//   ... decode ...   (a reservation dropped unkept gives its bytes back)
//   std::shared_ptr<const fw::Image> picture = budget.Keep(std::move(image), std::move(room));
//
// A kept picture stays counted until its last holder lets go (the display components
// and the lists they were given share one copy), so a budget that is used up frees
// itself when the lists are replaced. Reservations count from the moment they are
// made, so pictures being decoded cannot overrun the bound together; one held by a
// routine that ends early (its object destroyed) is given back with the routine.
// Any thread.
#include <atomic>
#include <cstddef>
#include <memory>

#include "engine/render/Image.h"

class CrossPromoPictureBudget {
  struct State {
    std::size_t limit = 0;
    std::atomic<std::size_t> used{0};
  };

 public:
  // 64 MiB: about six apps of full-size art at the largest screen scale.
  static constexpr std::size_t kDefaultLimitBytes = std::size_t{64} << 20;

  // Bytes counted for a picture on its way; false when nothing was counted.
  class Reservation {
   public:
    Reservation() = default;
    Reservation(Reservation&& other) noexcept : state_(std::move(other.state_)), bytes_(other.bytes_) {}
    Reservation& operator=(Reservation&& other) noexcept;
    ~Reservation() { Cancel(); }

    explicit operator bool() const { return state_ != nullptr; }
    std::size_t bytes() const { return state_ ? bytes_ : 0; }
    // Gives the bytes back now.
    void Cancel();

   private:
    friend class CrossPromoPictureBudget;
    std::shared_ptr<State> state_;
    std::size_t bytes_ = 0;
  };

  explicit CrossPromoPictureBudget(std::size_t limitBytes = kDefaultLimitBytes);

  // The one budget of the cross-promotion downloads.
  static CrossPromoPictureBudget& Shared();

  std::size_t Limit() const { return state_->limit; }
  // Bytes reserved or held by kept pictures now.
  std::size_t Used() const { return state_->used.load(); }

  // Counts `bytes` when they fit within the limit beside what is used; an empty
  // reservation (nothing counted) when they do not.
  Reservation Reserve(std::size_t bytes);
  // The picture as a shared copy that counts its own size until released; it takes
  // the place of `reservation` (the count follows the real size if it differs).
  std::shared_ptr<const fw::Image> Keep(fw::Image image, Reservation reservation);

  // Decoded bytes of a width × height picture.
  static std::size_t BytesOf(int width, int height);

 private:
  std::shared_ptr<State> state_;  // shared with reservations and the kept pictures' deleters
};
