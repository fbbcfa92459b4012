#!/usr/bin/env python3
"""Writes the soldier prefabs (enemy and ally), their animator controller and clips.

The body is the physics ragdoll's (tools/physics): the same bones, recoloured, each with
a body-part hit zone, a helmet on the head and a gun in the right hand.

    python3 tools/npc/make_soldiers.py [assets-folder]
"""
import copy
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "physics"))
from make_physics_sandbox import comp, obj, ragdoll, write  # noqa: E402

# Per zone: damage multiplier of the player's hits and the push a hit gives its body.
ZONES = {
    "Head": (4.0, 3.0), "Chest": (1.0, 2.5), "Pelvis": (1.0, 2.5),
    "UpperArm.L": (0.6, 1.5), "UpperArm.R": (0.6, 1.5), "LowerArm.L": (0.5, 1.2), "LowerArm.R": (0.5, 1.2),
    "UpperLeg.L": (0.6, 2.0), "UpperLeg.R": (0.6, 2.0), "LowerLeg.L": (0.5, 1.5), "LowerLeg.R": (0.5, 1.5),
}
GUN = "Pelvis/Chest/UpperArm.R/LowerArm.R/Gun"
CLOTH = [0.25, 0.4, 0.7, 1]
DARK = [0.22, 0.24, 0.3, 1]
SIDES = {
    "Enemy": {"faction": 2, "cloth": [0.5, 0.16, 0.14, 1], "trousers": [0.24, 0.2, 0.18, 1],
              "helmet": [0.2, 0.2, 0.2, 1], "marker": [0.9, 0.15, 0.1, 1], "follow": False},
    "Ally": {"faction": 1, "cloth": [0.26, 0.42, 0.24, 1], "trousers": [0.22, 0.3, 0.2, 1],
             "helmet": [0.33, 0.4, 0.24, 1], "marker": [0.2, 0.8, 0.3, 1], "follow": True},
}


def clip(length, loop, tracks):
    return {"length": length, "loop": loop, "tracks": tracks}


def clips():
    arms_up = [{"child": "Pelvis/Chest/UpperArm.R", "rotation": [[0, 0, -80, 0], [1, 0, -80, 0]]},
               {"child": "Pelvis/Chest/UpperArm.L", "rotation": [[0, 0, -60, 30], [1, 0, -60, 30]]}]
    return {
        "SoldierAim.json": clip(1.0, True, arms_up),
        "SoldierFire.json": clip(0.15, False, [
            {"child": "Pelvis/Chest/UpperArm.R", "rotation": [[0, 0, -80, 0], [0.15, 0, -80, 0]]},
            {"child": "Pelvis/Chest", "rotation": [[0, 0, 0, 0], [0.05, -4, 0, 0], [0.15, 0, 0, 0]]}]),
        "SoldierReload.json": clip(1.2, False, [
            {"child": "Pelvis/Chest/UpperArm.R", "rotation": [[0, 0, -80, 0], [0.4, 30, -40, 0], [0.8, 30, -40, 0],
                                                               [1.2, 0, -80, 0]]},
            {"child": "Pelvis/Chest/Head", "rotation": [[0, 0, 0, 0], [0.4, 20, 0, 0], [0.8, 20, 0, 0],
                                                         [1.2, 0, 0, 0]]}]),
        "SoldierHit.json": clip(0.3, False, [
            {"child": "Pelvis/Chest", "rotation": [[0, 0, 0, 0], [0.1, -15, 0, 5], [0.3, 0, 0, 0]]}]),
        "SoldierDeath.json": clip(0.8, False, [
            {"child": "Pelvis", "position": [[0, 0, 0.98, 0], [0.8, 0, 0.2, -0.3]],
             "rotation": [[0, 0, 0, 0], [0.8, -85, 0, 0]]}]),
    }


def controller():
    c = "data/anim/clips/"
    idle_exits = [{"to": "Death", "when": [{"bool": "Dead", "is": True}]},
                  {"to": "Hit", "when": [{"trigger": "Hit"}]},
                  {"to": "Reload", "when": [{"trigger": "Reload"}]}]
    return {
        "parameters": [{"name": "Speed", "type": "float", "default": 0}, {"name": "Aim", "type": "bool"},
                       {"name": "Dead", "type": "bool"}, {"name": "Fire", "type": "trigger"},
                       {"name": "Reload", "type": "trigger"}, {"name": "Hit", "type": "trigger"}],
        "defaultState": "Idle",
        "states": [
            {"name": "Idle", "clip": c + "IdleSway.json", "transitions": idle_exits + [
                {"to": "Aim", "when": [{"bool": "Aim", "is": True}]},
                {"to": "Walk", "when": [{"float": "Speed", "greater": 0.1}]}]},
            {"name": "Walk", "clip": c + "WalkCycle.json", "transitions": idle_exits + [
                {"to": "Run", "when": [{"float": "Speed", "greater": 3.0}]},
                {"to": "Idle", "when": [{"float": "Speed", "less": 0.1}]}]},
            {"name": "Run", "clip": c + "WalkCycle.json", "speed": 1.8, "transitions": idle_exits + [
                {"to": "Walk", "when": [{"float": "Speed", "less": 3.0}]}]},
            {"name": "Aim", "clip": c + "SoldierAim.json", "transitions": idle_exits + [
                {"to": "Fire", "when": [{"trigger": "Fire"}]},
                {"to": "Idle", "when": [{"bool": "Aim", "is": False}]}]},
            {"name": "Fire", "clip": c + "SoldierFire.json", "transitions": [
                {"to": "Death", "when": [{"bool": "Dead", "is": True}]}, {"to": "Aim", "atEnd": True}]},
            {"name": "Reload", "clip": c + "SoldierReload.json", "transitions": [
                {"to": "Death", "when": [{"bool": "Dead", "is": True}]}, {"to": "Idle", "atEnd": True}]},
            {"name": "Hit", "clip": c + "SoldierHit.json", "transitions": [
                {"to": "Death", "when": [{"bool": "Dead", "is": True}]}, {"to": "Idle", "atEnd": True}]},
            {"name": "Death", "clip": c + "SoldierDeath.json", "transitions": []},
        ],
    }


def recolour(node, side):
    """Cloth and trousers in the side's colours; every bone a hit zone tagged "Flesh"."""
    name = node["name"]
    if name in ZONES:
        node["tag"] = "Flesh"
        mult, force = ZONES[name]
        fields = {"multiplier": mult, "bodyForce": force}
        if name == "Head":
            fields.update(headshotSound="synth/HeadShot", sloMoChance=0.25, sloMoTime=0.9)
        node["components"].append(comp("BodyPartHitZone", **fields))
    for child in node.get("children", []):
        for c in child.get("components", []):
            if c["type"] == "MeshRenderer":
                if c["fields"]["color"] == CLOTH:
                    c["fields"]["color"] = side["cloth"]
                elif c["fields"]["color"] == DARK:
                    c["fields"]["color"] = side["trousers"]
        if child["name"] != "Mesh":
            recolour(child, side)


def find(node, name):
    if node["name"] == name:
        return node
    for child in node.get("children", []):
        found = find(child, name)
        if found:
            return found
    return None


def soldier(kind):
    side = SIDES[kind]
    body = copy.deepcopy(ragdoll()["object"])
    pelvis = body["children"][0]
    recolour(pelvis, side)
    find(pelvis, "Head")["children"].append(
        obj("Helmet", (0, 0.2, 0), scale=(0.28, 0.14, 0.3),
            components=[comp("MeshRenderer", primitive="sphere", color=side["helmet"])]))
    find(pelvis, "LowerArm.R")["children"].append(
        obj("Gun", (0.28, 0, 0.12), components=[
            comp("AudioSource", clip="synth/Shot_Rifle", spatialBlend=1.0, minDistance=1.0, maxDistance=120.0)],
            children=[obj("Mesh", (0, 0, 0.1), scale=(0.06, 0.1, 0.55),
                          components=[comp("MeshRenderer", primitive="box", color=[0.1, 0.1, 0.1, 1])]),
                      obj("Muzzle", (0, 0.02, 0.4), children=[
                          dict(obj("Flash", scale=(0.12, 0.12, 0.2), components=[
                              comp("MeshRenderer", primitive="sphere", color=[1.0, 0.85, 0.3, 1])]), active=False)])]))
    ragdoll_comp = body["components"][0]
    brain = {"faction": side["faction"], "followOnUse": side["follow"]}
    gun = kind + " Soldier/" + GUN  # references are paths from the file's root
    body.update(name=kind + " Soldier", layer="NPC", components=[
        comp("NPCBrain", **brain),
        comp("NPCAttack", muzzle=gun + "/Muzzle", muzzleFlash=gun + "/Muzzle/Flash", gunSound=gun),
        comp("CharacterController", radius=0.3, height=1.8, center=[0, 0.9, 0]),
        comp("NavAgent", speed=3.5, angularSpeed=360, stoppingDistance=0.5, radius=0.4),
        comp("Animator", controller="data/anim/Soldier.json"),
        comp("AnimatorMotionSpeed", parameter="Speed"),
        comp("AudioSource", spatialBlend=1.0, minDistance=1.0, maxDistance=60.0),
        comp("MinimapMarker", color=side["marker"]),
        {"type": "BodyRemover", "enabled": False, "fields": {"bodyStayTime": 15}},
        ragdoll_comp,
    ])
    return {"object": body}


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "assets"
    for name, doc in clips().items():
        write(os.path.join(root, "data/anim/clips", name), doc)
    write(os.path.join(root, "data/anim/Soldier.json"), controller())
    for kind in SIDES:
        write(os.path.join(root, "prefabs/npc/%sSoldier.json" % kind), soldier(kind))


if __name__ == "__main__":
    main()
