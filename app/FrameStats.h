#pragma once
// FrameStats: the lengths of a run's frames, summed up at its end (--frame-stats).
//
// Add takes each frame's wall-clock length in seconds; Summary gives the frame count,
// the median frame rate, the 1 % low (the frame rate of the frame at the 99th
// percentile of lengths: one frame in a hundred is this slow or slower) and the
// longest frame. Room for an hour at 60 fps is kept from the start, so a run's frames
// do not allocate until then.
#include <string>
#include <vector>

class FrameStats {
 public:
  FrameStats();
  void Add(double seconds) { lengths_.push_back(seconds); }
  void Clear() { lengths_.clear(); }  // keeps the room
  long count() const { return static_cast<long>(lengths_.size()); }
  // "N frames, median F fps (M ms), 1 % low L fps (P ms), longest X ms"; "no frames"
  // when nothing was added.
  std::string Summary() const;

 private:
  std::vector<double> lengths_;
};
