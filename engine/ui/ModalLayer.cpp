/*
 * Numbers each layer as it is enabled and has the UI tree rebuilt when a layer appears or goes.
 */
#include "engine/ui/ModalLayer.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/UiService.h"

namespace fw::ui {

FW_COMPONENT(ModalLayer);

namespace {
std::uint64_t nextShownOrder = 0;
}  // namespace

void ModalLayer::OnEnable() {
  // Counting starts at 1, so 0 means never shown. A layer shown again gets a new, higher number.
  shownOrder_ = ++nextShownOrder;
  if (UiService* ui = UiService::Find()) ui->InvalidateTree();
}

void ModalLayer::OnDisable() {
  if (UiService* ui = UiService::Find()) ui->InvalidateTree();
}

}  // namespace fw::ui
