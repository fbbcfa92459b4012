#!/usr/bin/env python3
"""Writes the NPC test arena (assets/scenes/NpcArena.json).

A 60 m square floor with cover between two groups: enemy soldiers patrolling the north
half, allied soldiers (they follow the player on use) with the player in the south
half, and two enemy spawners that send reinforcements. The player is the kit's player
prefab with the kit's small RangePlayer as the player the soldiers' shots reach; the
object pool lets the weapon effects (the player's and the soldiers' tracers, flashes,
impacts) show. Space: +x right, +y up, +z forward (north).

    python3 tools/npc/make_npc_arena.py [assets-folder]
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "physics"))
from make_physics_sandbox import comp, obj, write  # noqa: E402

ENEMY = {"prefab": "prefabs/npc/EnemySoldier.json"}
ALLY = {"prefab": "prefabs/npc/AllySoldier.json"}


def block(name, position, size, color):
    return obj(name, position, scale=size, components=[
        comp("MeshRenderer", primitive="box", color=color), comp("BoxCollider")])


def soldier(template, name, position, yaw, fields):
    return {"prefab": template["prefab"], "name": name,
            "transform": {"position": list(position), "rotation": [0, yaw, 0]},
            "components": [{"type": "NPCBrain", "fields": fields}]}


def scene():
    objs = [
        {"prefab": "prefabs/kit/Player.json", "transform": {"position": [0, 0.05, -22]},
         "components": [{"type": "RangePlayer", "add": True, "fields": {}}]},
        obj("Object Pool", components=[comp("ObjectPool", warmCount=8, maxPerPrefab=48)]),
        obj("Sun", (0, 10, 0), (50, -30, 0), components=[comp("Light", type=0, color=[1, 0.97, 0.92, 1],
                                                              intensity=1.0)]),
        obj("Render Settings", components=[comp("RenderSettings", ambientLight=[0.34, 0.35, 0.38, 1])]),
        obj("NPC Manager", components=[comp("NPCRegistry")]),
        block("Floor", (0, -0.5, 0), (60, 1, 60), [0.42, 0.45, 0.38, 1]),
    ]
    for i, (x, z, w, d) in enumerate([(-14, 0, 6, 1), (-4, 2, 4, 1), (6, -1, 6, 1), (16, 1, 4, 1),
                                      (-9, 9, 1, 4), (10, 9, 1, 4), (-9, -9, 1, 4), (10, -9, 1, 4)]):
        objs.append(block("Cover %d" % (i + 1), (x, 0.7, z), (w, 1.4, d), [0.55, 0.5, 0.42, 1]))
    for i, (x, z) in enumerate([(-20, 20), (20, 20), (20, 6), (-20, 6)]):
        objs.append(obj("Waypoint %d" % (i + 1), (x, 0, z)))
    waypoints = ["Waypoint 1", "Waypoint 2", "Waypoint 3", "Waypoint 4"]
    for i, x in enumerate([-12, -4, 4, 12]):
        objs.append(soldier(ENEMY, "Enemy %d" % (i + 1), (x, 0.05, 16), 180,
                            {"waypoints": waypoints[i % 4:] + waypoints[:i % 4]}))
    for i, x in enumerate([-6, 0, 6]):
        objs.append(soldier(ALLY, "Ally %d" % (i + 1), (x, 0.05, -16), 0, {}))
    for i, x in enumerate([-24, 24]):
        objs.append(obj("Spawner %d" % (i + 1), (x, 0.05, 26), (0, 180, 0), components=[
            comp("NPCSpawner", NPCPrefab=ENEMY, NPCCount=3, spawnDelay=8, maxActiveNPCs=2)]))
    objs.append(obj("Navigation", components=[comp("NavSurface", groundLayers=["Default"])]))
    return {"objects": objs}


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "assets"
    write(os.path.join(root, "scenes/NpcArena.json"), scene())


if __name__ == "__main__":
    main()
