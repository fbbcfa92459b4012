#pragma once
// CrossPromoAppList: reads the cross-promotion list "MoreApps.json" (one member per
// group name, each an array of package names) and checks package names. Pure
// functions; no engine needed.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class CrossPromoAppList {
 public:
  CrossPromoAppList() = delete;

  // Most promoted apps read from one group; later names are skipped.
  static constexpr std::size_t kMaxPromotedApps = 50;
  // Longest accepted package name, in characters.
  static constexpr std::size_t kMaxPackageNameLength = 255;

  // ^[A-Za-z][A-Za-z0-9_]*(\.[A-Za-z][A-Za-z0-9_]*)+$ and at most
  // kMaxPackageNameLength characters: letters, digits and "_" in at least two
  // dot-separated parts, each starting with a letter. Only such names are put into
  // addresses or opened.
  static bool IsValidPackageName(std::string_view name);

  // The promoted package names of `group` in a "MoreApps.json" text, in order: the
  // valid names other than `ownPackage` (which is skipped silently), at most
  // kMaxPromotedApps. Each other skipped entry is described in `skipped` (may be
  // null), names shortened and made printable. False, with `error` set and
  // `packages` empty, when the text is no JSON object or the group's member is no
  // array. Cost: linear in the text.
  static bool Read(std::string_view json, const std::string& group, const std::string& ownPackage,
                   std::vector<std::string>& packages, std::string& error,
                   std::vector<std::string>* skipped = nullptr);
};
