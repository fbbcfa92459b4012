/*
 * Gives the engine tests two components that turn the calls they get into text lines such as
 * "child.Take7". Both append to the vector behind Journal(), so the order of lines across objects
 * is the order of the calls. Tests clear it before the part they want to compare.
 */
#pragma once
// Components that write every lifecycle call they get into one shared journal.
#include <string>
#include <vector>

#include "engine/core/Archive.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodTable.h"

namespace fw::test {

// The static local of an inline function is one vector for the whole program, so it keeps its
// lines from test to test until someone clears it.
inline std::vector<std::string>& Journal() {
  static std::vector<std::string> j;
  return j;
}

class Recorder : public Behaviour {
 public:
  std::string label = "R";
  Ref<GameObject> other;
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationQuit() override { Note("Quit"); }
  void Visit(Archive& a) override {
    a("label", label);
    a("other", other);
  }
  void Ping() { Note("Ping"); }
  void Take(int n) { Note("Take" + std::to_string(n)); }
  // SendMessage and Invoke find methods by these names, so a method that is not added here cannot
  // be called by name.
  static void RegisterMethods(MethodTable& m) {
    m.Add("Ping", &Recorder::Ping);
    m.Add("Take", &Recorder::Take);
  }
  // Reads the label at the time of the call, so set it before the calls whose lines should carry
  // it.
  void Note(const std::string& what) { Journal().push_back(label + "." + what); }
};

// Only notes Awake, OnEnable, Start, OnDisable and OnDestroy: no per-frame calls.
class Quiet : public Behaviour {
 public:
  std::string label = "Q";
  void Awake() override { Journal().push_back(label + ".Awake"); }
  void Start() override { Journal().push_back(label + ".Start"); }
  void OnDestroy() override { Journal().push_back(label + ".OnDestroy"); }
  void Visit(Archive& a) override { a("label", label); }
};

}  // namespace fw::test
