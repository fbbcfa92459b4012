#pragma once
// HeapRelease: hands the heap's free pages back to the operating system.
//
// glibc keeps freed memory in its arenas for reuse. After a scene load, the old
// scene, the new one and the parsed scene file have all been alive at once, and
// when that peak is freed the pages stay resident, the more so the larger the two
// arenas: resident memory then depends on which scenes were loaded before, not on
// the one that runs. ReturnFreePages (malloc_trim(0)) gives back every whole free
// page of every malloc arena; nothing in use moves.
//
// Cost: a walk of the free lists, about 0.5-3 ms for a mission's 20 MiB heap. Call
// it at a boundary, never in a frame-by-frame path. Elsewhere than on glibc (bionic
// on Android, musl) it does nothing and returns false.
namespace fw {

class HeapRelease {
 public:
  // True when the C library has a way to return free pages (glibc).
  static bool Supported();
  // Returns the free pages; false when unsupported or nothing could be returned.
  static bool ReturnFreePages();
};

}  // namespace fw
