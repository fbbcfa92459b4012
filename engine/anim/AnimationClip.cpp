/*
 * Turns a JSON clip file into keyframe tracks and samples them at a given time. Load checks the
 * whole document and throws DataError, naming the file and the JSON path, at the first thing it
 * refuses, so no partly filled clip is returned. The samplers do no checks of their own and rely
 * on the key order that loading enforces. For playback, elapsed seconds go through ClipTime first,
 * and the result is the time to pass to the samplers.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/DataError.h"
#include "engine/core/JsonKeys.h"
#include "engine/core/Transform.h"

namespace fw {
namespace {

using Json = nlohmann::json;

// Scene fields of type std::shared_ptr<AnimationClip> load through this.
const bool kClipLoader = [] {
  // Runs during static initialisation; the bool exists only to give the registration call
  // something to initialise.
  Assets::RegisterLoader<AnimationClip>([](const std::string& path) { return AnimationClip::Load(path); });
  return true;
}();

// Reads [[time, x, y, z], ...] with times rising within [0, length].
template <class Key, class Make>
std::vector<Key> ReadKeys(const Json& j, float length, const std::string& file, const std::string& at, Make make) {
  const std::string expected =
      "a key [time, x, y, z] with its time from 0 to the clip's length and not before the key above it";
  if (!j.is_array() || j.empty()) throw DataError(file, at, "a non-empty array of keys [time, x, y, z]");
  std::vector<Key> keys;
  float last = 0;
  for (size_t i = 0; i < j.size(); ++i) {
    const Json& k = j[i];
    const std::string kat = at + "/" + std::to_string(i);
    if (!k.is_array() || k.size() != 4) throw DataError(file, kat, expected);
    for (const Json& n : k)
      if (!n.is_number() || !std::isfinite(n.get<double>())) throw DataError(file, kat, expected);
    const float t = k[0].get<float>();
    // Equal times pass, so two keys at 0.5 make a jump there; 0.5 followed by 0.4 throws. The
    // small margin lets a last key survive float rounding against the length.
    if (t < 0 || t > length + 1e-6f || t < last) throw DataError(file, kat, expected);
    last = t;
    keys.push_back(make(t, glm::vec3(k[1].get<float>(), k[2].get<float>(), k[3].get<float>())));
  }
  return keys;
}

// Index of the last key at or before `time` (keys sorted by time).
template <class Key>
size_t KeyBefore(const std::vector<Key>& keys, float time) {
  // upper_bound finds the first key after the time, so the one before it is wanted. With keys at
  // 0, 1, 1, 2 and time 1 it gives index 2, the later twin. A time before the first key also gives
  // 0, which callers must tell apart.
  auto it = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
  return it == keys.begin() ? 0 : static_cast<size_t>(it - keys.begin()) - 1;
}

template <class Key>
float Blend(const Key& a, const Key& b, float time) {
  const float span = b.time - a.time;
  return span > 0 ? std::clamp((time - a.time) / span, 0.0f, 1.0f) : 1.0f;
}

}  // namespace

std::shared_ptr<AnimationClip> AnimationClip::Load(const std::string& assetPath) {
  const Json doc = Assets::ReadJson(assetPath);
  const std::string& f = assetPath;
  if (!doc.is_object()) throw DataError(f, "", "an object with length, loop and tracks");
  JsonKeys::Only(doc, {"length", "loop", "tracks"}, f, "");
  auto clip = std::make_shared<AnimationClip>();
  clip->path = assetPath;
  if (!doc.contains("length") || !doc["length"].is_number() || !(doc["length"].get<double>() > 0) ||
      !std::isfinite(doc["length"].get<double>()))
    throw DataError(f, "/length", "a length in seconds above 0");
  // Must be set before the tracks are read, since key times are checked against it.
  clip->length = doc["length"].get<float>();
  if (doc.contains("loop")) {
    if (!doc["loop"].is_boolean()) throw DataError(f, "/loop", "true or false");
    clip->loop = doc["loop"].get<bool>();
  }
  if (!doc.contains("tracks") || !doc["tracks"].is_array()) throw DataError(f, "/tracks", "an array of tracks");
  const Json& tracks = doc["tracks"];
  for (size_t i = 0; i < tracks.size(); ++i) {
    const Json& t = tracks[i];
    const std::string at = "/tracks/" + std::to_string(i);
    if (!t.is_object()) throw DataError(f, at, "an object with child and position or rotation keys");
    JsonKeys::Only(t, {"child", "position", "rotation"}, f, at);
    Track track;
    track.index = static_cast<int>(i);
    if (!t.contains("child") || !t["child"].is_string() || t["child"].get<std::string>().empty())
      throw DataError(f, at + "/child", "the path of a child below the animated object");
    track.child = t["child"].get<std::string>();
    if (!t.contains("position") && !t.contains("rotation"))
      throw DataError(f, at, "position keys, rotation keys or both");
    if (t.contains("position"))
      track.position = ReadKeys<PositionKey>(t["position"], clip->length, f, at + "/position",
                                             [](float time, glm::vec3 v) { return PositionKey{time, v}; });
    // Euler angles become quaternions once, at load, so sampling can slerp them directly.
    if (t.contains("rotation"))
      track.rotation = ReadKeys<RotationKey>(t["rotation"], clip->length, f, at + "/rotation",
                                             [](float time, glm::vec3 v) { return RotationKey{time, Transform::FromEuler(v)}; });
    for (const Track& other : clip->tracks)
      if (other.child == track.child) throw DataError(f, at + "/child", "one track per child (\"" + track.child + "\" has one above)");
    clip->tracks.push_back(std::move(track));
  }
  return clip;
}

// With length 2, 5 seconds gives 1 when looping and 2 otherwise. A looping clip wraps to 0 at
// exactly its length.
float AnimationClip::ClipTime(float seconds) const {
  if (seconds <= 0) return 0;
  if (!loop) return std::min(seconds, length);
  return std::fmod(seconds, length);
}

// Returns false and leaves out untouched when the track has no position keys, so the caller can
// keep the current value.
bool AnimationClip::SamplePosition(const Track& track, float time, glm::vec3& out) {
  const auto& keys = track.position;
  if (keys.empty()) return false;
  const size_t i = KeyBefore(keys, time);
  // Holds the end values outside the keyed range. Past this test the next key is strictly later,
  // so Blend gets a span above zero.
  if (i + 1 >= keys.size() || time <= keys[i].time) {
    out = time < keys.front().time ? keys.front().value : keys[i].value;
    return true;
  }
  out = glm::mix(keys[i].value, keys[i + 1].value, Blend(keys[i], keys[i + 1], time));
  return true;
}

bool AnimationClip::SampleRotation(const Track& track, float time, glm::quat& out) {
  const auto& keys = track.rotation;
  if (keys.empty()) return false;
  const size_t i = KeyBefore(keys, time);
  if (i + 1 >= keys.size() || time <= keys[i].time) {
    out = time < keys.front().time ? keys.front().value : keys[i].value;
    return true;
  }
  // slerp takes the shorter arc, so a turn of more than half a circle needs keys in between.
  out = glm::slerp(keys[i].value, keys[i + 1].value, Blend(keys[i], keys[i + 1], time));
  return true;
}

}  // namespace fw
