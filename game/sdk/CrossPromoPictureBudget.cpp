/*
 * Keeps a byte count with an upper limit, using one atomic shared by the budget, its reservations
 * and the kept pictures. Reserve claims room before a decode, and Keep exchanges that claim for
 * one tied to the picture's lifetime.
 */
#include "game/sdk/CrossPromoPictureBudget.h"

CrossPromoPictureBudget::Reservation& CrossPromoPictureBudget::Reservation::operator=(Reservation&& other) noexcept {
  if (this != &other) {
    // Returns the bytes this reservation already holds, which would otherwise stay counted
    // forever.
    Cancel();
    state_ = std::move(other.state_);
    bytes_ = other.bytes_;
  }
  return *this;
}

void CrossPromoPictureBudget::Reservation::Cancel() {
  if (state_) state_->used.fetch_sub(bytes_);
  // Clearing the pointer makes a second Cancel, or the destructor after it, do nothing.
  state_.reset();
}

CrossPromoPictureBudget::CrossPromoPictureBudget(std::size_t limitBytes) : state_(std::make_shared<State>()) {
  state_->limit = limitBytes;
}

CrossPromoPictureBudget& CrossPromoPictureBudget::Shared() {
  static CrossPromoPictureBudget budget;
  return budget;
}

std::size_t CrossPromoPictureBudget::BytesOf(int width, int height) {
  if (width <= 0 || height <= 0) return 0;
  // Widened before multiplying, so the product is not computed in int. A 338 × 338 picture counts
  // 456,976 bytes.
  return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

CrossPromoPictureBudget::Reservation CrossPromoPictureBudget::Reserve(std::size_t bytes) {
  Reservation reservation;
  std::size_t used = state_->used.load();
  do {
    // Written as a subtraction because used + bytes could wrap. With a limit of 67,108,864 and
    // pictures of 10,951,200 bytes, six fit; the seventh finds 65,707,200 used, above the
    // 56,157,664 allowed. A failed exchange reloads `used`, so the test is repeated on the fresh
    // value.
    if (bytes > state_->limit || used > state_->limit - bytes) return reservation;
  } while (!state_->used.compare_exchange_weak(used, used + bytes));
  reservation.state_ = state_;
  reservation.bytes_ = bytes;
  return reservation;
}

std::shared_ptr<const fw::Image> CrossPromoPictureBudget::Keep(fw::Image image, Reservation reservation) {
  const std::size_t bytes = image.pixels.size();
  state_->used.fetch_add(bytes);
  reservation.Cancel();  // after the add, so the count never dips below what is held
  std::shared_ptr<State> state = state_;
  // The deleter owns a reference to the state, so a picture may outlive the budget object.
  return std::shared_ptr<const fw::Image>(new fw::Image(std::move(image)), [state, bytes](const fw::Image* picture) {
    state->used.fetch_sub(bytes);
    delete picture;
  });
}
