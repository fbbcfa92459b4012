#!/usr/bin/env python3
"""Writes the mission's soldier prefabs, their dead bodies and the rewards they drop.

    python3 tools/damage/make_mission_soldiers.py [assets-folder]   (default: assets/)

prefabs/mission/EnemySoldier.json, AllySoldier.json: the kit's soldier placed as it is,
with the game's damage component (CharacterDamage) and hit effect (SpawnAtDamage) added.
prefabs/mission/DeadEnemySoldier.json, DeadAllySoldier.json: the dead-body copy of each
side (the soldier's bones and meshes, dynamic, joined, with a body remover; no brain,
hit zones or gun). prefabs/mission/drops/*.json: the four reward items, in the order
CharacterDamage's rewardItems expects: weapon, health, ammunition (a grenade), coin.
The coin is the mission's (CoinPickup, taken by touch), the others the kit's pickups.
Each drop is a falling body on the Pickup layer with a solid box for the floor (the player
walks through it) and a trigger for the player on a child on the Default layer.

Reads the kit soldiers (prefabs/npc/*.json, written by tools/npc/make_soldiers.py), so
run that first when they change.
"""
import copy
import json
import os
import sys

GUN = "Pelvis/Chest/UpperArm.R/LowerArm.R/Gun"
SIDES = {"Enemy": {"good": False}, "Ally": {"good": True}}
DROPS = [
    ("WeaponDrop", "WeaponPickup", {"weaponNumber": 10, "weaponPicture": "textures/kit/weapon10.png",
                                    "dropDuplicate": True, "pickupSound": "synth/Pickup"},
     "box", [0.12, 0.15, 0.7], [0.25, 0.25, 0.28, 1]),
    ("HealthDrop", "HealthPickup", {"healthToAdd": 25, "healthPicture": "textures/kit/health.png",
                                    "pickupSound": "synth/Pickup"},
     "box", [0.4, 0.3, 0.4], [0.9, 0.9, 0.9, 1]),
    ("AmmoDrop", "AmmoPickup", {"weaponNumber": 11, "ammoToAdd": 1, "ammoPicture": "textures/kit/grenade.png",
                                "pickupSound": "synth/Pickup"},
     "sphere", [0.25, 0.25, 0.25], [0.2, 0.3, 0.15, 1]),
    ("CoinDrop", "CoinPickup", {}, "cylinder", [0.3, 0.04, 0.3], [1.0, 0.8, 0.2, 1]),
]


def comp(type_name, **fields):
    return {"type": type_name, "fields": fields} if fields else {"type": type_name}


def write(path, doc):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def drop(name, kind, fields, shape, size, color):
    parts = [comp("Rigidbody", mass=1.0),
             comp("BoxCollider", size=[size[0], max(size[1], 0.1), size[2]], center=[0, max(size[1], 0.1) / 2, 0])]
    if kind:
        parts.append(comp(kind, **fields))
    # The player walks through the Pickup layer and sees no trigger on it, so the trigger
    # rides on a child on the Default layer; its events reach the pickup on the body.
    trigger = {"name": "Trigger", "transform": {"position": [0, 0, 0]},
               "components": [comp("BoxCollider", isTrigger=True, size=[1.2, 1.2, 1.2], center=[0, 0.4, 0])]}
    return {"object": {"name": name, "tag": "Usable", "layer": "Pickup", "transform": {"position": [0, 0, 0]},
                       "components": parts,
                       "children": [{"name": "Model", "transform": {"position": [0, size[1] / 2, 0], "scale": size},
                                     "components": [comp("MeshRenderer", primitive=shape, color=color)]},
                                    trigger]}}


def strip_bones(node):
    """The dead body's bone: collider, dynamic body and meshes; no zone, no gun."""
    keep = ("BoxCollider", "SphereCollider", "CapsuleCollider", "Rigidbody", "MeshRenderer")
    out = {k: v for k, v in node.items() if k not in ("components", "children")}
    parts = []
    for c in node.get("components", []):
        if c["type"] not in keep:
            continue
        c = copy.deepcopy(c)
        if c["type"] == "Rigidbody":
            c.setdefault("fields", {})["isKinematic"] = False
        parts.append(c)
    if parts:
        out["components"] = parts
    children = [strip_bones(ch) for ch in node.get("children", []) if ch["name"] not in ("Gun",)]
    if children:
        out["children"] = children
    return out


def dead_body(kind, soldier):
    body = soldier["object"]
    ragdoll = next(c for c in body["components"] if c["type"] == "Ragdoll")
    bones = [strip_bones(ch) for ch in body.get("children", [])]
    return {"object": {"name": "Dead %s Soldier" % kind, "layer": "NPC Parts", "transform": {"position": [0, 0, 0]},
                       "components": [copy.deepcopy(ragdoll),
                                      {"type": "BodyRemover", "enabled": False, "fields": {"bodyStayTime": 15}}],
                       "children": bones}}


def mission_soldier(kind, side):
    name = "%s Soldier" % kind
    drops = [{"prefab": "prefabs/mission/drops/%s.json" % d[0]} for d in DROPS]
    return {"object": {"prefab": "prefabs/npc/%sSoldier.json" % kind, "components": [
        {"type": "CharacterDamage", "add": True, "fields": {
            "hitPoints": 100,
            "gunItem": {"prefab": "prefabs/mission/drops/WeaponDrop.json"},
            "gunObj": name + "/" + GUN,
            "rewardItems": drops,
            "deadReplacement": {"prefab": "prefabs/mission/Dead%sSoldier.json" % kind},
            "dieSound": "synth/EnemyDie",
            "removeBody": True,
            "bodyStayTime": 15,
            "gunStayTime": 30,
            "isGoodNPC": side["good"]}},
        {"type": "SpawnAtDamage", "add": True, "fields": {"effect": {"prefab": "prefabs/kit/Blood.json"}}},
    ]}}


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "assets"
    for d in DROPS:
        write(os.path.join(root, "prefabs/mission/drops/%s.json" % d[0]), drop(*d))
    for kind, side in SIDES.items():
        with open(os.path.join(root, "prefabs/npc/%sSoldier.json" % kind)) as f:
            soldier = json.load(f)
        write(os.path.join(root, "prefabs/mission/Dead%sSoldier.json" % kind), dead_body(kind, soldier))
        write(os.path.join(root, "prefabs/mission/%sSoldier.json" % kind), mission_soldier(kind, side))


if __name__ == "__main__":
    main()
