#!/usr/bin/env python3
"""Writes the combat scene (assets/scenes/Combat.json, build index 11): a small walled yard
in which the player, with the mission HUD, fights a squad of enemy soldiers alongside
two allies.

    python3 tools/combat/make_combat_scene.py [asset folder]   (default: assets/)

The player starts at the south end facing north (+z); two allies stand beside it and a
gift box (its trigger opens the weapon-gift panel) to its right. Enemy soldiers hold the
north half behind low walls and crates, and a spawner at the north wall sends two more.
Between the two halves: explosive barrels, a health pack, a grenade pack and an
ammunition box. The player is the game's (prefabs/player), the soldiers the mission's
(prefabs/mission); the mission hub and the mission HUD (prefabs/mission/MissionHud.json)
are placed as in the missions, with the player's HUD fields, pain flash, level-load fade
and kit menu and the hub's UI manager wired into the HUD. Space: +x right, +y up, +z
forward (north), metres.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "physics"))
sys.path.insert(0, os.path.join(HERE, "..", "hud"))
from make_physics_sandbox import comp, obj, write  # noqa: E402
import make_mission_hud as hud  # noqa: E402

PLAYER = "prefabs/player/Player.json"
ENEMY = "prefabs/mission/EnemySoldier.json"
ALLY = "prefabs/mission/AllySoldier.json"
HUB = "prefabs/mission/MissionHub.json"
EXPLOSION = {"prefab": "prefabs/kit/Explosion.json"}
# Icons on the HUD's map (MinimapObject): picture and tint per kind of object.
MAP_ICONS = {"barrel": ("textures/minimap/Barrel", [1, 0.55, 0.15, 1]),
             "pickup": ("textures/minimap/Pickup", [0.5, 1, 0.6, 1]),
             "ally": ("textures/minimap/Ally", [0.3, 1, 0.45, 1])}


def map_icon(kind):
    icon, color = MAP_ICONS[kind]
    return comp("MinimapObject", m_config={"icon": icon, "color": color})
PLAYER_START = (0, 0.05, -16)

SAND = [0.62, 0.56, 0.44, 1]
CONCRETE = [0.58, 0.58, 0.56, 1]
WOOD = [0.56, 0.4, 0.22, 1]


def block(name, position, size, color, tag=None):
    return obj(name, position, scale=size, tag=tag, components=[
        comp("MeshRenderer", primitive="box", color=color), comp("BoxCollider")])


def soldier(template, name, position, yaw, fields=None):
    placed = {"prefab": template, "name": name,
              "transform": {"position": list(position), "rotation": [0, yaw, 0]}}
    if fields:
        placed["components"] = [{"type": "NPCBrain", "fields": fields}]
    return placed


def pickup(name, position, kind, color, shape="box", size=(0.4, 0.3, 0.4), **fields):
    return obj(name, position, tag="Usable", layer="Pickup", components=[
        comp("BoxCollider", isTrigger=True, size=[1.2, 1.2, 1.2], center=[0, 0.4, 0]), comp(kind, **fields),
        map_icon("pickup")],
        children=[obj("Model", (0, 0.2, 0), scale=size, components=[
            comp("MeshRenderer", primitive=shape, color=color)])])


def barrel(name, position):
    return obj(name, position, tag="Metal", components=[
        comp("BoxCollider", size=[0.8, 1.2, 0.8]), comp("Rigidbody", mass=30),
        comp("ExplosiveObject", hitPoints=40,
             explosion={"radius": 5, "damage": 150, "force": 16, "effect": EXPLOSION}), map_icon("barrel")],
        children=[obj("Drum", scale=(0.8, 0.6, 0.8), components=[
            comp("MeshRenderer", primitive="cylinder", color=[0.7, 0.12, 0.08, 1])])])


GIFT_BOX = "Gift Box"
GIFT_BOX_AT = (4, 0, -14)


def gift_box():
    """A gift crate inside its own "WeaponGift" trigger, beside the player's start:
    walking in opens the weapon-gift panel, walking out closes it. On the Default layer:
    the player ignores the pickup layer (11), its triggers included."""
    red, gold = [0.75, 0.16, 0.14, 1], [1.0, 0.82, 0.3, 1]
    return obj(GIFT_BOX, GIFT_BOX_AT, tag="WeaponGift", components=[
        comp("BoxCollider", isTrigger=True, size=[2.6, 2.0, 2.6], center=[0, 1.0, 0])], children=[
        obj("Crate", (0, 0.45, 0), scale=(0.9, 0.9, 0.9), components=[
            comp("MeshRenderer", primitive="box", color=red)]),
        obj("Ribbon", (0, 0.45, 0), scale=(0.94, 0.92, 0.16), components=[
            comp("MeshRenderer", primitive="box", color=gold)])])


def world():
    objs = [
        obj("Sun", (0, 10, 0), (50, -30, 0), components=[
            comp("Light", type=0, color=[1, 0.96, 0.88, 1], intensity=1.05)]),
        obj("Render Settings", components=[comp("RenderSettings", ambientLight=[0.36, 0.37, 0.4, 1])]),
        obj("Object Pool", components=[comp("ObjectPool", warmCount=8, maxPerPrefab=48)]),
        obj("NPC Manager", components=[comp("NPCRegistry")]),
        block("Floor", (0, -0.5, 0), (40, 1, 44), SAND),
    ]
    for i, (pos, size) in enumerate([((0, 2, 22), (40, 4, 1)), ((0, 2, -22), (40, 4, 1)),
                                     ((20, 2, 0), (1, 4, 44)), ((-20, 2, 0), (1, 4, 44))]):
        objs.append(block("Wall %d" % (i + 1), pos, size, CONCRETE))
    # Cover: low walls across the middle, crates nearer each side.
    cover = [(-10, 4, 5, 1), (0, 6, 4, 1), (10, 3, 5, 1), (-6, -4, 3, 1), (7, -6, 3, 1),
             (-14, 12, 1, 4), (14, 13, 1, 4), (-4, 14, 4, 1), (5, 16, 3, 1)]
    for i, (x, z, w, d) in enumerate(cover):
        objs.append(block("Cover %d" % (i + 1), (x, 0.7, z), (w, 1.4, d), CONCRETE))
    for i, (x, z) in enumerate([(-15, -10), (15, -12), (-2, 10), (12, 8)]):
        objs.append(block("Crate %d" % (i + 1), (x, 0.5, z), (1, 1, 1), WOOD, tag="Wood"))
    for i, (x, z) in enumerate([(-3, 1), (-2, 1.2), (12, 0), (-12, 8)]):
        objs.append(barrel("Barrel %d" % (i + 1), (x, 0.6, z)))
    objs += [
        pickup("Health Pickup", (-8, 0, -10), "HealthPickup", [0.9, 0.9, 0.9, 1], healthToAdd=50,
               healthPicture="textures/kit/health.png", pickupSound="synth/Pickup"),
        pickup("Grenade Pickup", (8, 0, -10), "AmmoPickup", [0.2, 0.3, 0.15, 1], shape="sphere",
               size=(0.25, 0.25, 0.25), weaponNumber=11, ammoToAdd=1, ammoPicture="textures/kit/grenade.png",
               pickupSound="synth/Pickup"),
        pickup("Ammo Pickup", (0, 0, -8), "AmmoPickup", [0.35, 0.4, 0.2, 1], weaponNumber=1, ammoToAdd=30,
               ammoPicture="textures/kit/ammo.png", pickupSound="synth/Pickup"),
        gift_box(),
    ]
    return objs


def squad():
    objs = []
    for i, (x, z) in enumerate([(-16, 18), (16, 18), (16, 6), (-16, 6)]):
        objs.append(obj("Waypoint %d" % (i + 1), (x, 0, z)))
    waypoints = ["Waypoint %d" % (i + 1) for i in range(4)]
    for i, (x, z) in enumerate([(-10, 7), (0, 9), (10, 6), (-5, 17), (6, 18)]):
        fields = {"waypoints": waypoints[i % 4:] + waypoints[:i % 4]} if i < 2 else None
        objs.append(soldier(ENEMY, "Enemy %d" % (i + 1), (x, 0.05, z), 180, fields))
    for i, x in enumerate([-5, 5]):
        ally = soldier(ALLY, "Ally %d" % (i + 1), (PLAYER_START[0] + x, 0.05, PLAYER_START[2] + 3), 0)
        ally["components"] = [dict(map_icon("ally"), add=True)]
        objs.append(ally)
    objs.append(obj("Spawner", (0, 0.05, 20), (0, 180, 0), components=[
        comp("NPCSpawner", NPCPrefab={"prefab": ENEMY}, NPCCount=2, spawnDelay=12, maxActiveNPCs=1)]))
    objs.append(obj("Navigation", components=[comp("NavSurface", groundLayers=["Default"])]))
    return objs


def scene():
    player = {"prefab": PLAYER, "name": "Player", "transform": {"position": list(PLAYER_START)},
              "components": hud.player_overrides()}
    hub = {"prefab": HUB, "components": hud.hub_overrides([GIFT_BOX])}
    placed_hud = {"prefab": "prefabs/mission/%s.json" % hud.HUD, "components": hud.map_overrides()}
    # The pause pop-up lives across scenes from the menu scene on; placed here too, so the
    # scene started on its own pauses with it (a copy that finds one already there
    # removes itself).
    pause = {"prefab": "prefabs/ui/PausePopupWidget.json"}
    return {"objects": [player] + world() + squad() + [hub, placed_hud, pause]}


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "assets"
    write(os.path.join(root, "scenes/Combat.json"), scene())


if __name__ == "__main__":
    main()
