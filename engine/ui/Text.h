#pragma once
// Text: a text label. "\n" starts a new line; with `wrap`, long lines break at spaces
// to fit the rectangle's width. `fontSize` is in layout units (so the text scales
// with the canvas); `alignment` places the block in the rectangle (TextAnchor, nine
// anchors). `font` is a .ttf asset path, "" for the engine's font (its bold face with
// `bold`; `bold` has no effect on other fonts). Text may overflow its rectangle.
//
// The layout is kept and rebuilt only when the text, the pixel size, the alignment,
// the wrap flag, the font or the rectangle's size change; moving the element does not
// rebuild it. Labels take no pointer input unless raycastTarget is set.
#include <memory>
#include <string>

#include "engine/render/TextLayout.h"
#include "engine/ui/Graphic.h"

namespace fw {
class Font;
}

namespace fw::ui {

class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }

  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool bold = false;
  bool wrap = true;
  std::string font;

  const std::string& text() const { return text_; }
  void set_text(std::string text) { text_ = std::move(text); }

  // The pixel size the text is drawn at on the current screen (fontSize × scale).
  int PixelSize() const;
  // The layout as last drawn, relative to the element's top-left corner (empty
  // before the first UI pass).
  const TextLayout& Layout() const { return layout_; }
  // How many times the layout has been built.
  int LayoutBuildCount() const { return builds_; }

  void Populate(UiMesh& mesh, const UiNode& node, UiResources& resources) override;
  void Visit(Archive& a) override;

 private:
  std::string text_;
  TextLayout layout_;
  int builds_ = 0;
};

}  // namespace fw::ui
