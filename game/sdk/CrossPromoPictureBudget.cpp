#include "game/sdk/CrossPromoPictureBudget.h"

CrossPromoPictureBudget::CrossPromoPictureBudget(std::size_t limitBytes) : state_(std::make_shared<State>()) {
  state_->limit = limitBytes;
}

CrossPromoPictureBudget& CrossPromoPictureBudget::Shared() {
  static CrossPromoPictureBudget budget;
  return budget;
}

std::size_t CrossPromoPictureBudget::BytesOf(int width, int height) {
  if (width <= 0 || height <= 0) return 0;
  return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

bool CrossPromoPictureBudget::Reserve(std::size_t bytes) {
  std::size_t used = state_->used.load();
  do {
    if (bytes > state_->limit || used > state_->limit - bytes) return false;
  } while (!state_->used.compare_exchange_weak(used, used + bytes));
  return true;
}

void CrossPromoPictureBudget::Cancel(std::size_t bytes) { state_->used.fetch_sub(bytes); }

std::shared_ptr<const fw::Image> CrossPromoPictureBudget::Keep(fw::Image image, std::size_t reservedBytes) {
  const std::size_t bytes = image.pixels.size();
  if (bytes >= reservedBytes) {
    state_->used.fetch_add(bytes - reservedBytes);
  } else {
    state_->used.fetch_sub(reservedBytes - bytes);
  }
  std::shared_ptr<State> state = state_;
  return std::shared_ptr<const fw::Image>(new fw::Image(std::move(image)), [state, bytes](const fw::Image* picture) {
    state->used.fetch_sub(bytes);
    delete picture;
  });
}
