/*
 * Reads a talent's levels either in place or, when the field holds a string, through a second
 * archive over the named file, which reuses the caller's resolver.
 */
#include "game/ui/Talent.h"

#include "engine/core/Archive.h"
#include "engine/core/Assets.h"

void Talent::VisitLevels(fw::Archive& a, const char* key, std::vector<Talent>& levels) {
  const bool fromFile =
      a.loading() && a.node().is_object() && a.node().contains(key) && a.node()[key].is_string();
  if (!fromFile) {
    a(key, levels);
    return;
  }
  std::string path;
  a(key, path);
  fw::Json file = fw::Assets::ReadJson(path);
  fw::Archive fileArchive(fw::Archive::Mode::Load, file, a.resolver(), path, "");
  fw::ArchiveValue<std::vector<Talent>>::Load(fileArchive, file, levels);
}
