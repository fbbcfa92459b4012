#!/usr/bin/env python3
"""Writes the physics sandbox test scene (assets/scenes/PhysicsSandbox.json) and the
humanoid ragdoll prefab it drops (assets/prefabs/physics/Ragdoll.json).

    python3 tools/physics/make_physics_sandbox.py [asset folder]   (default: assets/)

The scene: a 30 x 30 m floor, two ramps (15 and 35 degrees), a flight of 0.2 m steps,
two stacks of crates, a trigger volume that logs enter and leave, a capsule walked by
the keyboard through the touch-controls names (W A S D, space jumps, C crouches), a
ragdoll dropped two seconds after the start and another on "Use" (F), and walls with a
gap that two patrolling navigation agents walk through. Space: +x right, +y up, +z forward; the camera looks down the +z axis.
"""
import json
import math
import os
import sys

GROUND = "Default"


def obj(name, position=(0, 0, 0), rotation=None, scale=None, components=(), children=(), layer=None, tag=None):
    o = {"name": name, "transform": {"position": [round(v, 4) for v in position]}}
    if rotation:
        o["transform"]["rotation"] = [round(v, 4) for v in rotation]
    if scale:
        o["transform"]["scale"] = [round(v, 4) for v in scale]
    if layer:
        o["layer"] = layer
    if tag:
        o["tag"] = tag
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def comp(type_name, **fields):
    return {"type": type_name, "fields": fields} if fields else {"type": type_name}


def solid_box(name, position, size, color, rotation=None, body=None):
    """A box drawn at `size` (the object's scale) with a unit BoxCollider."""
    parts = [comp("MeshRenderer", primitive="box", color=color), comp("BoxCollider")]
    if body:
        parts.append(comp("Rigidbody", **body))
    return obj(name, position, rotation, size, parts)


def bone(name, local, shape, mass, color, children=()):
    """A ragdoll bone: collider, kinematic body and a mesh drawn where the collider is."""
    kind, size, centre = shape
    parts = []
    if kind == "box":
        parts.append(comp("BoxCollider", size=size, center=centre))
        mesh = obj("Mesh", centre, scale=size, components=[comp("MeshRenderer", primitive="box", color=color)])
    elif kind == "sphere":
        parts.append(comp("SphereCollider", radius=size, center=centre))
        d = size * 2
        mesh = obj("Mesh", centre, scale=(d, d, d), components=[comp("MeshRenderer", primitive="sphere", color=color)])
    else:  # capsule along `axis`: (radius, height, axis)
        radius, height, axis = size
        parts.append(comp("CapsuleCollider", radius=radius, height=height, direction=axis, center=centre))
        # The built-in capsule: radius 0.5, height 2 along y.
        rot = [0, 0, 90] if axis == 0 else ([90, 0, 0] if axis == 2 else None)
        s = radius / 0.5
        mesh = obj("Mesh", centre, rot, (s, height / 2, s), [comp("MeshRenderer", primitive="capsule", color=color)])
    parts.append(comp("Rigidbody", mass=mass, isKinematic=True))
    return obj(name, local, components=parts, children=[mesh] + list(children), layer="NPC Parts")


def ragdoll():
    skin, cloth, dark = [0.86, 0.68, 0.55, 1], [0.25, 0.4, 0.7, 1], [0.22, 0.24, 0.3, 1]

    def arm(side):
        sx = -1 if side == "L" else 1
        lower = bone("LowerArm." + side, (sx * 0.3, 0, 0), ("capsule", (0.05, 0.3, 0), (sx * 0.15, 0, 0)), 1.5, skin)
        return bone("UpperArm." + side, (sx * 0.24, 0.36, 0), ("capsule", (0.06, 0.3, 0), (sx * 0.15, 0, 0)), 2.0,
                    cloth, [lower])

    def leg(side):
        sx = -1 if side == "L" else 1
        lower = bone("LowerLeg." + side, (0, -0.44, 0), ("capsule", (0.065, 0.44, 1), (0, -0.22, 0)), 3.5, dark)
        return bone("UpperLeg." + side, (sx * 0.1, -0.06, 0), ("capsule", (0.08, 0.44, 1), (0, -0.22, 0)), 5.0,
                    dark, [lower])

    head = bone("Head", (0, 0.42, 0), ("sphere", 0.12, (0, 0.12, 0)), 5.0, skin)
    chest = bone("Chest", (0, 0.1, 0), ("box", (0.36, 0.4, 0.2), (0, 0.2, 0)), 15.0, cloth, [head, arm("L"), arm("R")])
    pelvis = bone("Pelvis", (0, 0.98, 0), ("box", (0.32, 0.18, 0.2), (0, 0, 0)), 10.0, dark,
                  [chest, leg("L"), leg("R")])

    def cone(body, connected, axis, swing, twist):
        return {"body": body, "connectedBody": connected, "type": "coneTwist", "axis": axis,
                "swingLimit": swing, "twistLimit": twist}

    def hinge(body, connected, axis, low, high):
        return {"body": body, "connectedBody": connected, "type": "hinge", "axis": axis, "lowLimit": low,
                "highLimit": high}

    joints = [cone("Pelvis/Chest", "Pelvis", [0, 1, 0], 25, 15), cone("Pelvis/Chest/Head", "Pelvis/Chest", [0, 1, 0], 35, 30)]
    for side, sx in (("L", -1), ("R", 1)):
        joints.append(cone("Pelvis/Chest/UpperArm." + side, "Pelvis/Chest", [sx, 0, 0], 70, 30))
        joints.append(hinge("Pelvis/Chest/UpperArm.%s/LowerArm.%s" % (side, side), "Pelvis/Chest/UpperArm." + side,
                            [0, 1, 0], -130 if sx > 0 else 0, 0 if sx > 0 else 130))
        joints.append(cone("Pelvis/UpperLeg." + side, "Pelvis", [0, -1, 0], 45, 15))
        joints.append(hinge("Pelvis/UpperLeg.%s/LowerLeg.%s" % (side, side), "Pelvis/UpperLeg." + side, [1, 0, 0],
                            0, 120))
    return {"object": obj("Ragdoll", components=[comp("Ragdoll", joints=joints)], children=[pelvis])}


def scene():
    grey, wall, ramp, crate = [0.52, 0.54, 0.58, 1], [0.62, 0.58, 0.52, 1], [0.45, 0.6, 0.5, 1], [0.8, 0.55, 0.3, 1]
    objects = [
        obj("Main Camera", (0, 9.5, -15), (33, 0, 0), tag="MainCamera",
            components=[comp("Camera", fieldOfView=55, nearClipPlane=0.3, farClipPlane=200,
                             backgroundColor=[0.5, 0.62, 0.78, 1])]),
        obj("Sun", (0, 10, 0), (50, -30, 0), components=[comp("Light", type=0, color=[1, 0.97, 0.92, 1], intensity=1.0)]),
        obj("Render Settings", components=[comp("RenderSettings", ambientLight=[0.32, 0.33, 0.36, 1])]),
        solid_box("Floor", (0, -0.5, 0), (30, 1, 30), grey),
    ]
    # Ramps rising towards +z, their low edge on the floor.
    for name, x, degrees in (("Ramp 15", -9, 15), ("Ramp 35", -5, 35)):
        length, thick = 7.0, 0.4
        a = math.radians(degrees)
        y = math.sin(a) * length / 2 - math.cos(a) * thick / 2
        z = -2 + math.cos(a) * length / 2 - math.sin(a) * thick / 2
        objects.append(solid_box(name, (x, y, z), (3, thick, length), ramp, rotation=(-degrees, 0, 0)))
    # A flight of steps, 0.2 m each, rising towards +z.
    for i in range(5):
        h = 0.2 * (i + 1)
        objects.append(solid_box("Step %d" % (i + 1), (-1, h / 2, -1 + i * 0.6), (2.5, h, 0.6), wall))
    # Two stacks of crates.
    for s, x in enumerate((3.5, 5.5)):
        for i in range(4):
            objects.append(solid_box("Crate %d-%d" % (s + 1, i + 1), (x, 0.5 + i * 1.02, 1 + 0.05 * i), (1, 1, 1), crate,
                                     rotation=(0, 8 * i, 0), body={"mass": 4}))
    # The trigger volume: drawn see-through.
    objects.append(obj("Trigger Zone", (1.5, 1, -5), scale=(3, 2, 2),
                       components=[comp("MeshRenderer", primitive="box", color=[1, 0.85, 0.1, 0.25], transparent=True),
                                   comp("BoxCollider", isTrigger=True), comp("TriggerLogger")]))
    # Walls for navigation, with a gap.
    objects.append(solid_box("Wall A", (5, 1, 6), (8, 2, 0.4), wall))
    objects.append(solid_box("Wall B", (-6, 1, 6), (6, 2, 0.4), wall))
    # The walker: a capsule on layer Player.
    s = 0.4 / 0.5
    objects.append(obj("Walker", (1.5, 0.05, -7.5), layer="Player", tag="Player",
                       components=[comp("CharacterController", radius=0.4, height=1.8, center=[0, 0.9, 0]),
                                   comp("SandboxWalker", speed=3.0)],
                       children=[obj("Mesh", (0, 0.9, 0), scale=(s, 0.9, s),
                                     components=[comp("MeshRenderer", primitive="capsule", color=[0.2, 0.75, 0.9, 1])])]))
    # Navigation: the grid baked from the static colliders at load (the floor, ramps,
    # steps and walls are ground; crates are bodies, not part of it), and two agents
    # patrolling across Wall B's line, both through the gap, in opposite directions.
    objects.append(obj("Navigation", components=[comp("NavSurface", groundLayers=["Default"])]))
    for name, a, b in (("Agent 1", (-1, 0, 9), (-6, 0, 4.6)), ("Agent 2", (-6, 0, 9), (-1, 0, 4.6))):
        objects.append({"prefab": "prefabs/nav/Agent.json", "name": name,
                        "transform": {"position": list(a)},
                        "components": [{"type": "NavPatrol", "fields": {"points": [list(b), list(a)], "wait": 0.5}}]})
    objects.append(obj("Ragdoll Drop", (8, 3, -3), components=[
        comp("SandboxRagdollDropper", ragdoll={"prefab": "prefabs/physics/Ragdoll.json"}, dropAfter=0.5)]))
    return {"objects": objects}


def write(path, doc):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "assets"
    write(os.path.join(root, "prefabs/physics/Ragdoll.json"), ragdoll())
    write(os.path.join(root, "scenes/PhysicsSandbox.json"), scene())


if __name__ == "__main__":
    main()
