#pragma once
// AnimationClip: keyframed local poses of named children, a data asset under
// data/anim/clips/ (designer data; the code never makes one). A file:
//
//   {"length": 1.0, "loop": true,
//    "tracks": [{"child": "LeftLeg", "rotation": [[0, 25, 0, 0], [0.5, -25, 0, 0], [1, 25, 0, 0]]},
//               {"child": "Hips", "position": [[0, 0, 1, 0], [0.5, 0, 1.04, 0]]}]}
//
// A track names a child by its path below the Animator's object ("Arm/Hand") and has
// position keys, rotation keys (Euler degrees), or both; a key is [time, x, y, z] with
// times rising from 0 to `length` seconds. Between keys the pose is interpolated
// (positions linearly, rotations spherically); before the first key the first is held,
// after the last the last. A looping clip wraps at `length`; one that does not loop
// holds its last pose. Scene fields name a clip by its path; each file is read once
// and shared (Assets cache), so treat it as read-only. A broken file throws DataError
// with the file, JSON path and what was expected.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace fw {

class AnimationClip {
 public:
  struct PositionKey {
    float time;
    glm::vec3 value;
  };
  struct RotationKey {
    float time;
    glm::quat value;
  };
  struct Track {
    std::string child;  // path below the animated object
    std::vector<PositionKey> position;
    std::vector<RotationKey> rotation;
    // Index of the track in its clip's file, for messages ("/tracks/<index>").
    int index = 0;
  };

  // Reads and checks a clip file (a path under the asset folder).
  static std::shared_ptr<AnimationClip> Load(const std::string& assetPath);

  std::string path;  // the file it came from, for messages
  float length = 0;  // seconds, > 0
  bool loop = false;
  std::vector<Track> tracks;

  // The clip time (0..length) that `seconds` since the start reaches: wrapped when
  // looping, held at the length otherwise.
  float ClipTime(float seconds) const;
  // Pose channels at a clip time (no allocation). Tracks without keys of that kind
  // leave `out` unchanged and return false.
  static bool SamplePosition(const Track& track, float time, glm::vec3& out);
  static bool SampleRotation(const Track& track, float time, glm::quat& out);
};

}  // namespace fw
