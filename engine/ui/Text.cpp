/*
 * Turns a string into glyph geometry for the UI mesh. Populate picks the font and pixel size,
 * reuses the stored layout if it still matches, and adds it to the mesh at the element's position.
 * PixelSize answers the same size question outside a pass by resolving the hierarchy itself.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/core/Archive.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/Font.h"
#include "engine/render/UiMesh.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiNode.h"
#include "engine/ui/UiResources.h"

namespace fw::ui {

FW_COMPONENT(Text);

namespace {
int PixelSizeFor(int fontSize, float unitsToPixels) {
  // Rounds to whole pixels before clamping: size 14 at 1.3 pixels per unit is 18.2, so 18.
  return Font::ClampPixelSize(static_cast<int>(std::lround(static_cast<float>(fontSize) * unitsToPixels)));
}
}  // namespace

int Text::PixelSize() const { return PixelSizeFor(fontSize, UiLayout::Resolve(gameObject()).unitsToPixels.y); }

void Text::Populate(UiMesh& mesh, const UiNode& node, UiResources& resources) {
  if (text_.empty()) return;
  const Color32 c = FinalColor(node);
  std::shared_ptr<Font> f = resources.FontFor(font, bold);
  if (!f->Valid()) return;
  const int px = PixelSizeFor(fontSize, node.unitsToPixels.y);
  // The box starts at 0, 0 and the position is added only in AddText, which is why a move keeps
  // the layout.
  const ScreenRect box{0.0f, 0.0f, node.rect.width, node.rect.height};
  if (!layout_.Matches(*f, text_, px, alignment, box, wrap)) {
    layout_.Rebuild(*f, text_, px, alignment, box, wrap);
    ++builds_;
  }
  // Checked after the layout step, so Layout() stays current for a fully transparent label.
  if (c.a == 0) return;
  mesh.AddText(layout_, resources.FontAtlas(*f, px), c, {node.rect.x, node.rect.y});
}

void Text::Visit(Archive& a) {
  Graphic::Visit(a);
  a("text", text_);
  a("fontSize", fontSize);
  a("alignment", alignment);
  a("bold", bold);
  a("wrap", wrap);
  a("font", font);
}

}  // namespace fw::ui
