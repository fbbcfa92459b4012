#pragma once
// Ragdoll: the joints between the rigid bodies of a humanoid's bones ("Pelvis",
// "Chest", "Head", the limbs), declared in its prefab. While the character lives its
// bodies are kinematic and follow the animated pose (each body follows its bone's
// transform); SetKinematic(false) lets them fall as one, held by the joints. The
// joints are made at Start (when every bone's body is in the world) and go with the
// component, or with either body.
//
// Scene fields: joints, each
//   {"body": "Pelvis/Chest", "connectedBody": "Pelvis", "type": "coneTwist" or "hinge",
//    "anchor": [x, y, z], "axis": [x, y, z], "swingLimit": 30, "twistLimit": 20,
//    "lowLimit": -90, "highLimit": 0}
// (paths from the ragdoll's object, both naming objects with a Rigidbody; anchor and
// axis in the body's local space; limits in degrees; see JointSpec).
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/JointSpec.h"

namespace fw {

class Rigidbody;

class Ragdoll : public Behaviour {
 public:
  struct Joint {
    std::string body;
    std::string connectedBody;
    std::string type = "coneTwist";
    JointSpec spec;
    template <class A>
    void Visit(A& a) {
      a("body", body);
      a("connectedBody", connectedBody);
      a("type", type);
      a("anchor", spec.anchor);
      a("axis", spec.axis);
      a("swingLimit", spec.swingLimit);
      a("twistLimit", spec.twistLimit);
      a("lowLimit", spec.lowLimit);
      a("highLimit", spec.highLimit);
    }
  };
  std::vector<Joint> joints;

  // Every rigid body of the object and its children (inactive ones too).
  std::vector<Rigidbody*> Bodies() const;
  // Kinematic (following the pose) or dynamic (falling) for every body.
  void SetKinematic(bool kinematic);
  // Joints now holding bodies together in the world.
  int activeJoints() const;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Visit(Archive& a) override;

 private:
  void Build();
  void Release();
  std::vector<int> jointIds_;
  bool started_ = false;
};

}  // namespace fw
