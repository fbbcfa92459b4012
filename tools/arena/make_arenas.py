#!/usr/bin/env python3
"""Writes the four mission arenas (assets/scenes/Mission1.json .. Mission4.json), one per
episode of the campaign, each in the look of its episode's picture on the campaign map:

    1  desert outpost by day      (scene 2)   a walled compound in the sand, towers, tents
    2  city block at night        (scene 3)   a crossroads between tower blocks, street lamps
    3  mountain base in the snow  (scene 4)   bunkers and a radar under cliffs, in drifting fog
    4  jungle camp                (scene 5)   huts, ruins and a stream under a green canopy

    python3 tools/arena/make_arenas.py [asset folder]   (default: assets/)

Every arena holds: the mission hub (loading panel and UIManager), the environment root
"Arena" (ground on layer 0, walls and cover from primitives), the sun or moon, lamps, fog
and the sky colour (the player camera's background), the "NPC Manager", the
navigation surface, the object pool, the player spawn points, the NPC spawners (the
first three take the shares of the level's kill target, the others keep their own
counts and serve as further places), an inactive NPC template with the episode's
tuning, coins along the routes, health, grenade and number-10 weapon pickups, the gift
crates inside a trigger tagged "WeaponGift", explosive barrels, the mission's rules
(object "Mission"), the game's player (inactive until the spawn handler places it),
the mission HUD (prefabs/mission/MissionHud.json, wired to the player and the hub as
tools/hud says) and the mission canvas over it: the objective labels, the briefing panel
and the result panel.

Difficulty rises across the campaign (TUNING): spawn delay and the cap on live NPCs per
spawner, how many further spawners join in, and the soldiers' aim, reaction, burst and
damage. Space: +x east, +y up, +z north, metres; the player starts in the south.
"""
import json
import math
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "menu"))
sys.path.insert(0, os.path.join(HERE, "..", "hud"))
from make_menu_scene import (MIDDLE_CENTER, MIDDLE_LEFT, MIDDLE_RIGHT, GOLD, DIM_TEXT, Node, at,  # noqa: E402
                             button, canvas, centred, fill, image, label, safe_area)
import make_mission_hud as hud  # noqa: E402

ENEMY_PREFAB = "prefabs/mission/EnemySoldier.json"
PLAYER_PREFAB = "prefabs/player/Player.json"
HUB_PREFAB = "prefabs/mission/MissionHub.json"
HUD_PREFAB = "prefabs/mission/%s.json" % hud.HUD
EXPLOSION = {"prefab": "prefabs/kit/Explosion.json"}
WEAPONS = "Player/Head/Main Camera/Weapon Pivot/Weapons"

# Weapon numbers of the player's inventory.
WEAPON_PICKUP_NUMBER = 10  # the mission's weapon pickup (cq16Pickup_Weapon)
ROCKET_NUMBER = 8          # the kit's rocket launcher, which rocket pickups fill
GRENADE_NUMBER = 11        # the inventory's grenade weapon, which grenade pickups fill

# Per episode: spawn delay (s), live cap per spawner, count of each further spawner,
# and the soldier's aim and weapon. Episode 1 lets a newcomer on a phone learn the
# controls (at most one soldier per spawner alive, six in all; slow reinforcements,
# poor aim, long reaction); episode 4 keeps two per spawner alive, sixteen in all, who
# aim well and react fast. Every spawned soldier hunts the player, so a level is lost
# by time only by a player who does not fight, and lost by death by one who stands in
# the open.
TUNING = [
    dict(spawnDelay=7.0, maxActiveNPCs=1, extraCount=1,
         attack=dict(accuracy=0.42, accuracyFalloff=0.025, minAccuracy=0.04, reactionTime=1.1, burstCount=3,
                     burstPause=1.8, damage=4),
         brain=dict(sightRange=26, attackRange=16)),
    dict(spawnDelay=6.0, maxActiveNPCs=1, extraCount=2,
         attack=dict(accuracy=0.5, accuracyFalloff=0.025, minAccuracy=0.05, reactionTime=0.9, burstCount=3,
                     burstPause=1.6, damage=5),
         brain=dict(sightRange=24, attackRange=16)),
    dict(spawnDelay=5.0, maxActiveNPCs=2, extraCount=2,
         attack=dict(accuracy=0.6, accuracyFalloff=0.022, minAccuracy=0.06, reactionTime=0.75, burstCount=4,
                     burstPause=1.4, damage=6),
         brain=dict(sightRange=28, attackRange=18)),
    dict(spawnDelay=4.0, maxActiveNPCs=2, extraCount=3,
         attack=dict(accuracy=0.68, accuracyFalloff=0.02, minAccuracy=0.08, reactionTime=0.6, burstCount=4,
                     burstPause=1.2, damage=7),
         brain=dict(sightRange=30, attackRange=20)),
]


def rounded(values):
    return [round(v, 4) for v in values]


def obj(name, position=(0, 0, 0), rotation=None, scale=None, components=(), children=(), layer=None, tag=None,
        active=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if layer:
        o["layer"] = layer
    if active is not None:
        o["active"] = active
    o["transform"] = {"position": rounded(position)}
    if rotation:
        o["transform"]["rotation"] = rounded(rotation)
    if scale:
        o["transform"]["scale"] = rounded(scale)
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def comp(type_name, **fields):
    return {"type": type_name, "fields": fields} if fields else {"type": type_name}


def mesh(primitive, color, **extra):
    return comp("MeshRenderer", primitive=primitive, color=list(color), **extra)


def solid(name, position, size, color, yaw=0, tag=None, primitive="box"):
    """A static block on layer 0, drawn at `size` (its scale) with a unit box collider."""
    return obj(name, position, (0, yaw, 0) if yaw else None, size, [mesh(primitive, color), comp("BoxCollider")],
               tag=tag)


def decor(name, position, size, color, rotation=None, primitive="box", unlit=False):
    """Drawn only: no collider, so neither the player nor the navigation grid meet it."""
    extra = {"unlit": True} if unlit else {}
    return obj(name, position, rotation, size, [mesh(primitive, color, **extra)])


def group(name, children):
    return obj(name, children=children)


# Arena pieces ----------------------------------------------------------------------------

def ground_and_bounds(half, ground, wall, height=4.0, tag=None):
    """The ground (layer 0, its top at y = 0) and four walls closing the square."""
    size = 2 * half
    parts = [solid("Ground", (0, -0.5, 0), (size + 2, 1, size + 2), ground, tag=tag)]
    for name, pos, dims in (("Wall North", (0, height / 2, half), (size + 2, height, 1)),
                            ("Wall South", (0, height / 2, -half), (size + 2, height, 1)),
                            ("Wall East", (half, height / 2, 0), (1, height, size)),
                            ("Wall West", (-half, height / 2, 0), (1, height, size))):
        parts.append(solid(name, pos, dims, wall))
    return parts


def wall_run(name, a, b, height, thickness, color, gaps=()):
    """A straight wall from point a to point b (x, z) with door gaps, each (t, width)
    along it, t from 0 at a to 1 at b."""
    ax, az = a
    bx, bz = b
    length = math.hypot(bx - ax, bz - az)
    yaw = math.degrees(math.atan2(bx - ax, bz - az))
    cuts = sorted((t * length - w / 2, t * length + w / 2) for t, w in gaps)
    pieces, start = [], 0.0
    for lo, hi in cuts + [(length, length)]:
        if lo - start > 0.2:
            pieces.append((start, lo))
        start = hi
    out = []
    for i, (s, e) in enumerate(pieces):
        mid = (s + e) / 2 / length
        out.append(solid("%s %d" % (name, i + 1), (ax + (bx - ax) * mid, height / 2, az + (bz - az) * mid),
                         (thickness, height, e - s), color, yaw=yaw))
    return out


def crate_stack(name, x, z, color, levels=2, size=1.2, yaw=0):
    out = [solid(name + " 1", (x, size / 2, z), (size, size, size), color, yaw, tag="Wood")]
    if levels > 1:
        out.append(solid(name + " 2", (x + 0.15, size * 1.5, z - 0.1), (size * 0.9, size, size * 0.9), color,
                         yaw + 12, tag="Wood"))
    return out


def lamp_post(name, x, z, color, pole, height=4.5, intensity=2.4, light_range=14, flickers=False):
    """A street lamp; one that `flickers` keeps its bulb and light under one child, "Lamp",
    that a LightFlicker switches off and on."""
    bulb = obj("Bulb", (0, height - 0.15, 1.0), scale=(0.35, 0.2, 0.35), components=[mesh("sphere", color, unlit=True)])
    light = obj("Light", (0, height - 0.4, 1.0), components=[comp("Light", type=1, color=list(color),
                                                                  intensity=intensity, range=light_range)])
    return obj(name, (x, 0, z), children=[
        obj("Pole", (0, height / 2, 0), scale=(0.18, height / 2, 0.18), components=[mesh("cylinder", pole),
                                                                                      comp("BoxCollider")]),
        obj("Arm", (0, height, 0.5), scale=(0.12, 0.12, 1.1), components=[mesh("box", pole)])] +
        ([obj("Lamp", children=[bulb, light])] if flickers else [bulb, light]))


def headlights(name, x, z, yaw):
    """A parked car's headlights (two lamps and their light), at the front of a car of
    `solid` size 1.9 x 1.1 x 4.3 standing at (x, z) turned by `yaw`."""
    warm = [1.0, 0.95, 0.8, 1]
    return obj(name, (x, 0, z), (0, yaw, 0), children=[
        decor("Left Lamp", (-0.6, 0.75, 2.16), (0.35, 0.18, 0.04), warm, unlit=True),
        decor("Right Lamp", (0.6, 0.75, 2.16), (0.35, 0.18, 0.04), warm, unlit=True),
        obj("Light", (0, 0.8, 3.0), components=[comp("Light", type=1, color=warm, intensity=1.6, range=9)])])


def tree(name, x, z, trunk, leaves, height=5.0, crown=3.0):
    return obj(name, (x, 0, z), children=[
        obj("Trunk", (0, height / 2, 0), scale=(0.45, height / 2, 0.45),
            components=[mesh("cylinder", trunk), comp("BoxCollider")], tag="Wood"),
        decor("Crown", (0, height + crown * 0.25, 0), (crown, crown * 0.8, crown), leaves, primitive="sphere")])


def pine(name, x, z, trunk, needles, height=6.0):
    return obj(name, (x, 0, z), children=[
        obj("Trunk", (0, 1.2, 0), scale=(0.35, 1.2, 0.35), components=[mesh("cylinder", trunk), comp("BoxCollider")],
            tag="Wood"),
        decor("Lower", (0, 2.6, 0), (2.6, 1.6, 2.6), needles, primitive="capsule"),
        decor("Upper", (0, height - 1.4, 0), (1.6, 1.3, 1.6), needles, primitive="capsule")])


# Mission objects ----------------------------------------------------------------------------

# Icons on the HUD's map (MinimapObject): picture and tint per kind of object.
MAP_ICONS = {"barrel": ("textures/minimap/Barrel", [1, 0.55, 0.15, 1]),
             "pickup": ("textures/minimap/Pickup", [0.5, 1, 0.6, 1]),
             "gift": ("textures/minimap/Gift", [1, 0.82, 0.3, 1])}


def map_icon(kind):
    icon, color = MAP_ICONS[kind]
    return comp("MinimapObject", m_config={"icon": icon, "color": color})


# The mission's triggers (coins, pickups, the gift zone) are on the Default layer: the
# player's capsule ignores the Pickup layer, triggers included (FPSPlayer's start-up),
# and triggers are no part of the navigation grid.


def coins_along(route, spacing=3.0):
    """Points every `spacing` metres along a polyline of (x, z)."""
    out = []
    for (ax, az), (bx, bz) in zip(route, route[1:]):
        n = max(1, int(math.hypot(bx - ax, bz - az) // spacing))
        for i in range(n):
            t = i / n
            out.append((ax + (bx - ax) * t, az + (bz - az) * t))
    out.append(route[-1])
    return out


def coin(n, x, z):
    return obj("Coin %d" % n, (x, 0, z), components=[
        comp("SphereCollider", isTrigger=True, radius=0.7, center=[0, 0.8, 0]), comp("CoinPickup"),
        comp("ItemRotationScript", speed=120)],
        children=[decor("Model", (0, 0.8, 0), (0.55, 0.05, 0.55), [1.0, 0.8, 0.2, 1], (90, 0, 0), "cylinder")])


def pickup(name, position, kind, models, **fields):
    return obj(name, position, tag="Usable", components=[
        comp("BoxCollider", isTrigger=True, size=[1.6, 1.4, 1.6], center=[0, 0.6, 0]), comp(kind, **fields),
        map_icon("pickup")], children=models)


def health_pickup(n, x, z):
    return pickup("Health Pickup %d" % n, (x, 0, z), "HealthPickup", [
        decor("Case", (0, 0.25, 0), (0.6, 0.4, 0.45), [0.95, 0.95, 0.95, 1]),
        decor("Cross Bar", (0, 0.46, 0), (0.4, 0.03, 0.1), [0.85, 0.1, 0.1, 1]),
        decor("Cross Post", (0, 0.46, 0), (0.1, 0.03, 0.3), [0.85, 0.1, 0.1, 1])],
        healthToAdd=200, healthPicture="textures/hud/icon_health.png", pickupSound="synth/Pickup")


def grenade_pickup(n, x, z):
    return pickup("Grenade Pickup %d" % n, (x, 0, z), "AmmoPickup", [
        decor("Crate", (0, 0.15, 0), (0.7, 0.3, 0.5), [0.3, 0.33, 0.2, 1]),
        decor("Grenade 1", (-0.15, 0.42, 0), (0.22, 0.26, 0.22), [0.3, 0.4, 0.2, 1], primitive="sphere"),
        decor("Grenade 2", (0.15, 0.42, 0), (0.22, 0.26, 0.22), [0.3, 0.4, 0.2, 1], primitive="sphere")],
        weaponNumber=GRENADE_NUMBER, ammoToAdd=1, ammoPicture="textures/hud/icon_grenade.png",
        pickupSound="synth/Pickup")


def weapon_pickup(n, x, z):
    return pickup("Weapon Pickup %d" % n, (x, 0, z), "WeaponPickup", [
        decor("Rifle", (0, 0.5, 0), (0.12, 0.16, 0.9), [0.2, 0.21, 0.23, 1], (0, 30, 0)),
        decor("Stand", (0, 0.2, 0), (0.5, 0.4, 0.5), [0.35, 0.3, 0.22, 1])],
        weaponNumber=WEAPON_PICKUP_NUMBER, weaponPicture="textures/WeaponIcons/M4.png", pickupSound="synth/Pickup")


def rocket_pickup(n, x, z):
    """Rockets for the player's launcher (weapon 8): two rounds of reserve."""
    return pickup("Rocket Pickup %d" % n, (x, 0, z), "AmmoPickup", [
        decor("Crate", (0, 0.15, 0), (0.9, 0.3, 0.5), [0.3, 0.33, 0.2, 1]),
        decor("Rocket 1", (-0.15, 0.4, 0), (0.12, 0.12, 0.7), [0.35, 0.38, 0.3, 1], (90, 0, 0), "cylinder"),
        decor("Rocket 2", (0.15, 0.4, 0), (0.12, 0.12, 0.7), [0.35, 0.38, 0.3, 1], (90, 0, 0), "cylinder")],
        weaponNumber=ROCKET_NUMBER, ammoToAdd=2, ammoPicture="textures/minimap/Rocket.png",
        pickupSound="synth/Pickup")


def gift_zone(position, crates):
    """The gift crates inside one trigger tagged "WeaponGift": walking in opens the HUD's
    weapon gift panel, walking out closes it. The zone is one of the hub's gift boxes,
    so choosing a weapon hides it with the panel's choices (and its trigger's exit
    closes the panel)."""
    x0, z0 = position
    xs = [x for x, _, _ in crates]
    zs = [z for _, z, _ in crates]
    # Wide enough to cross every way north from the player's start points.
    size = [max(xs) - min(xs) + 11.0, 2.0, max(zs) - min(zs) + 3.0]
    centre = [(max(xs) + min(xs)) / 2 - x0, 1.0, (max(zs) + min(zs)) / 2 - z0]
    return obj("Gift Zone", (x0, 0, z0), tag="WeaponGift", components=[
        comp("BoxCollider", isTrigger=True, size=rounded(size), center=rounded(centre)), map_icon("gift")],
        children=[gift_crate(i + 1, x - x0, z - z0, yaw) for i, (x, z, yaw) in enumerate(crates)])


def gift_crate(n, x, z, yaw):
    red, gold = [0.75, 0.16, 0.14, 1], [1.0, 0.82, 0.3, 1]
    return obj("Gift Box %d" % n, (x, 0, z), (0, yaw, 0), children=[
        decor("Crate", (0, 0.45, 0), (0.9, 0.9, 0.9), red),
        decor("Ribbon X", (0, 0.45, 0), (0.94, 0.92, 0.16), gold),
        decor("Ribbon Z", (0, 0.45, 0), (0.16, 0.92, 0.94), gold),
        decor("Bow", (0, 0.98, 0), (0.36, 0.16, 0.36), gold, primitive="sphere")])


def barrel(n, x, z, color):
    return obj("Barrel %d" % n, (x, 0.6, z), tag="Metal", components=[
        comp("BoxCollider", size=[0.8, 1.2, 0.8]), comp("Rigidbody", mass=30),
        comp("ExplosiveObject", hitPoints=40,
             explosion={"radius": 5, "damage": 150, "force": 16, "effect": EXPLOSION}), map_icon("barrel")],
        children=[decor("Drum", (0, 0, 0), (0.8, 0.6, 0.8), color, primitive="cylinder"),
                  decor("Band", (0, 0.3, 0), (0.84, 0.04, 0.84), [0.9, 0.85, 0.2, 1], primitive="cylinder")])


def weapon_effects():
    """The pool the player's weapon effects (on the player prefab) and the blasts draw
    their copies from."""
    return [obj("Object Pool", components=[comp("ObjectPool", warmCount=8, maxPerPrefab=48)])]


# The mission canvas ------------------------------------------------------------------------

PANEL_TEXT = [0.95, 0.96, 0.98, 1.0]


def objective(parent):
    """The mission's timer and kill counts, at the top centre under the HUD's weapon
    buttons and help line: the labels the objective tracker writes."""
    box = at(image(Node("Objective", safe_area(parent)), "ui/panel_dark", color=(1, 1, 1, 0.7)), 0, 180, 300, 86,
             (0.5, 0))
    timer = label(box, "TimmerText", "", 10, 2, 150, 56, 42, MIDDLE_CENTER, True)
    kills = label(box, "PlayerKillsText", "0/0", 150, 2, 140, 56, 34, MIDDLE_CENTER, True, GOLD)
    team = label(box, "EnemyKillsText", "", 0, 56, 300, 26, 20, MIDDLE_CENTER, False, DIM_TEXT)
    return {"TimmerText": timer.path, "PlayerKillsText": kills.path, "EnemyKillsText": team.path}


def briefing_panel(parent, place, orders):
    root = fill(Node("PlayerTargetWidgit", parent))
    image(root, color=(0.02, 0.03, 0.05, 0.55), raycast=True)
    box = centred(image(Node("Box", safe_area(root)), "ui/panel_dark"), 0, 0, 760, 440)
    label(box, "Title", "MISSION BRIEFING", 0, 30, 760, 60, 44, MIDDLE_CENTER, True)
    label(box, "Place", place, 0, 96, 760, 44, 28, MIDDLE_CENTER, True, GOLD)
    label(box, "Orders", orders, 50, 150, 660, 140, 26, MIDDLE_CENTER, False, DIM_TEXT)
    play = button(box, "PlayButton", "PLAY", 250, 320, 260, 84, "ui/button_green", 36)
    return root, play


def result_panel(parent):
    """The result screen; the handler writes every label but the row names."""
    root = fill(Node("PlayerWonWidgit", parent, active=False))
    image(root, color=(0.02, 0.03, 0.05, 0.7), raycast=True)
    # Below the coin bar, which the result screen shows over everything.
    box = centred(image(Node("Box", safe_area(root)), "ui/panel_dark"), 0, 42, 860, 556)
    refs = {"PlayerWonWidgit": root.path}
    refs["PopupTitle"] = label(box, "PopupTitle", "MISSION COMPLETED", 0, 18, 860, 70, 48, MIDDLE_CENTER, True).path
    rows = [("Kills", "PlayerKillsCountText", "PlayerKillsRewardText"),
            ("Headshots", "PlayerHeadshotKillsCountText", "PlayerHeadshotKillsRewardText"),
            ("Bonus", "PlayerBonusKillsCountText", "PlayerBonusKillsRewardText"),
            ("Time", "PlayerFinishTimeText", "PlayerFinishTimeRewardText")]
    for i, (caption, count, reward) in enumerate(rows):
        y = 100 + i * 62
        row = at(Node(caption + " Row", box), 70, y, 720, 58)
        image(row, color=(1, 1, 1, 0.05))
        label(row, "Name", caption.upper(), 24, 0, 260, 58, 30, MIDDLE_LEFT, True, DIM_TEXT)
        refs[count] = label(row, count, "0", 290, 0, 160, 58, 32, MIDDLE_CENTER, True).path
        at(image(Node("Coin", row), "ui/coin", preserveAspect=True), 500, 9, 40, 40)
        refs[reward] = label(row, reward, "0", 550, 0, 150, 58, 32, MIDDLE_RIGHT, True, GOLD).path
    total = at(Node("Total Row", box), 70, 352, 720, 64)
    label(total, "Name", "TOTAL", 24, 0, 260, 64, 34, MIDDLE_LEFT, True)
    at(image(Node("Coin", total), "ui/coin", preserveAspect=True), 496, 8, 48, 48)
    refs["PlayerTotalRewardText"] = label(total, "PlayerTotalRewardText", "0", 550, 0, 150, 64, 38, MIDDLE_RIGHT,
                                          True, GOLD).path
    back = button(box, "BackButton", "Back", 70, 440, 240, 90, "ui/button_gray", 34)
    nxt = button(box, "NextButton", "Next", 550, 440, 240, 90, "ui/button_green", 34)
    double = button(box, "DoubleRewardButton", "x2", 330, 440, 200, 90, "ui/button_orange", 34,
                    icon="ui/icon_video", active=False)
    ranking = at(Node("RankingButton", box), 776, 20, 64, 64)
    image(ranking, "ui/button_blue", raycast=True)
    ranking.add("Button")
    centred(image(Node("Icon", ranking), "ui/icon_ranking", preserveAspect=True), 0, 0, 40, 40)
    refs.update(BackButton=back.path, BackButtonText=back.path + "/Label", NextButton=nxt.path,
                NextButtonText=nxt.path + "/Label", DoubleRewardButton=double.path, RankingButton=ranking.path)
    return root, refs


def mission_canvas(theme):
    """Over the HUD (sort order 5) and under the hub's loading panel (10)."""
    root = canvas(Node("Mission Canvas"), 7)
    labels = objective(root)
    panel, play = briefing_panel(root, theme["place"], theme["orders"])
    briefing = {"PlayerTargetWidgit": panel.path, "playButton": play.path}
    _, results = result_panel(root)
    return root, labels, briefing, results


# Arenas ------------------------------------------------------------------------------------

def desert():
    sand, adobe, dark_adobe = [0.84, 0.7, 0.48, 1], [0.76, 0.6, 0.42, 1], [0.62, 0.47, 0.32, 1]
    wood, canvas_c, sandbag = [0.5, 0.36, 0.22, 1], [0.86, 0.8, 0.66, 1], [0.7, 0.62, 0.45, 1]
    half = 36
    env = ground_and_bounds(half, sand, dark_adobe, 4.5)
    # The compound in the middle: walls with a gate on each side, towers at the corners.
    c = 11
    for name, a, b in (("Compound North", (-c, c), (c, c)), ("Compound South", (-c, -c), (c, -c)),
                       ("Compound East", (c, -c), (c, c)), ("Compound West", (-c, -c), (-c, c))):
        env += wall_run(name, a, b, 3.0, 0.8, adobe, gaps=[(0.5, 4.5)])
    for i, (x, z) in enumerate([(-c, -c), (c, -c), (c, c), (-c, c)]):
        env.append(solid("Tower %d" % (i + 1), (x, 3.5, z), (2.4, 7, 2.4), dark_adobe))
        env.append(decor("Tower %d Roof" % (i + 1), (x, 7.25, z), (3.0, 0.5, 3.0), wood))
    env += [solid("Keep", (0, 2.5, 3), (7, 5, 6), adobe), decor("Keep Roof", (0, 5.2, 3), (7.6, 0.4, 6.6), wood),
            solid("Well", (7, 0.5, -8), (1.8, 1, 1.8), dark_adobe, primitive="cylinder")]
    # Houses around the compound.
    for i, (x, z, w, d, yaw) in enumerate([(-24, 20, 7, 6, 10), (22, 22, 8, 6, -8), (25, -6, 6, 9, 0),
                                           (-25, -8, 6, 8, 0)]):
        env.append(solid("House %d" % (i + 1), (x, 1.9, z), (w, 3.8, d), adobe, yaw))
        env.append(decor("House %d Roof" % (i + 1), (x, 3.95, z), (w + 0.4, 0.3, d + 0.4), dark_adobe,
                         (0, yaw, 0)))
    # Tents of the camp in the north.
    for i, (x, z) in enumerate([(-8, 26), (0, 28), (8, 26)]):
        env.append(solid("Tent %d" % (i + 1), (x, 1.0, z), (3.2, 2.0, 4.0), canvas_c))
        env.append(decor("Tent %d Ridge" % (i + 1), (x, 2.0, z), (2.3, 2.3, 4.1), canvas_c, (0, 0, 45)))
    # Sandbag cover and crates along the routes.
    for i, (x, z, yaw) in enumerate([(-6, -18, 0), (6, -18, 0), (-16, -2, 90), (16, 2, 90), (-4, 17, 0),
                                     (5, 16, 0), (-18, 12, 30), (18, -16, -30), (0, -26, 0)]):
        env.append(solid("Sandbags %d" % (i + 1), (x, 0.5, z), (3.2, 1.0, 0.9), sandbag, yaw))
    for i, (x, z) in enumerate([(-14, -22), (14, -24), (-20, 4), (21, 10), (-3, 8), (6, -5), (12, 30)]):
        env += crate_stack("Crate %d" % (i + 1), x, z, wood, levels=1 + i % 2)
    # The water tower: a tank on four legs, east of the gate.
    for i, (dx, dz) in enumerate([(-1, -1), (1, -1), (1, 1), (-1, 1)]):
        env.append(solid("Water Tower Leg %d" % (i + 1), (18 + dx, 3, -26 + dz), (0.25, 6, 0.25), wood))
    env.append(decor("Water Tower Tank", (18, 7, -26), (3.2, 1.4, 3.2), [0.55, 0.57, 0.6, 1], primitive="cylinder"))
    # Palms and dunes for the look (the dunes stand outside the walls).
    for i, (x, z) in enumerate([(-30, -28), (30, 30), (-30, 28), (28, -14)]):
        env.append(tree("Palm %d" % (i + 1), x, z, [0.45, 0.33, 0.2, 1], [0.32, 0.5, 0.2, 1], 6.5, 3.2))
    for i, (x, z, s) in enumerate([(-50, 20, 30), (45, 40, 36), (0, 60, 44), (55, -30, 30), (-55, -40, 34)]):
        env.append(decor("Dune %d" % (i + 1), (x, -2, z), (s, 10, s * 0.7), [0.86, 0.7, 0.46, 1], primitive="sphere"))
    return dict(
        name="Desert Outpost", half=half, env=env,
        place="DESERT OUTPOST \u00b7 DAY",
        orders="Hostile squads hold the old outpost. Take a weapon from the gift crates at the south gate, then "
               "clear the compound before the clock runs out.",
        sky=[0.96, 0.8, 0.58, 1],
        ambient=[0.48, 0.42, 0.36, 1],
        sun=dict(rotation=(52, -35, 0), color=[1.0, 0.93, 0.78, 1], intensity=1.15),
        fog=dict(fog=True, fogMode=1, fogColor=[0.95, 0.82, 0.62, 1], fogStartDistance=30, fogEndDistance=150),
        lamps=[],
        player_spawns=[(-6, -30), (0, -32), (6, -30)],
        gift_zone=(0, -23), gifts=[(-4, -24, 20), (0, -22.5, 0), (4, -24, -20)],
        npc_spawns=[(-26, 30), (0, 31), (26, 30), (-31, 2), (31, -2), (-6, -4)],
        coin_routes=[[(0, -20), (0, -12), (-3, -7), (-6, -1), (-6, 8), (0, 12)],
                     [(-31.5, -26), (-31.5, -10), (-31.5, 14)], [(31, -22), (31, 0), (27, 14)], [(-8, 22), (8, 22)]],
        health=[(-20, -14), (20, 18), (-7, 4)],
        grenades=[(12, -20), (-12, 24), (18, -2)],
        weapons=[(-18, 30)],
        barrels=[((-7, -8), [0.75, 0.15, 0.1, 1]), ((-6, -7), [0.75, 0.15, 0.1, 1]), ((15, 4), [0.75, 0.15, 0.1, 1]),
                 ((-22, 10), [0.75, 0.15, 0.1, 1]), ((12, 23), [0.75, 0.15, 0.1, 1])],
    )


def city():
    asphalt, walk, kerb = [0.16, 0.17, 0.19, 1], [0.34, 0.34, 0.36, 1], [0.45, 0.45, 0.47, 1]
    half = 40
    env = ground_and_bounds(half, asphalt, [0.22, 0.23, 0.27, 1], 6.0)
    # Road markings down the middle of both streets (drawn on the asphalt).
    for i in range(-7, 8):
        env.append(decor("Marking NS %d" % (i + 8), (0, 0.01, i * 5), (0.2, 0.02, 2.2), [0.85, 0.8, 0.5, 1]))
        env.append(decor("Marking EW %d" % (i + 8), (i * 5, 0.01, 0), (2.2, 0.02, 0.2), [0.85, 0.8, 0.5, 1]))
    # Four blocks of towers with pavements, between the two crossing streets (8 m wide).
    windows = [1.0, 0.85, 0.5, 1]
    towers = [(-22, 22, 20, 20, 18), (22, 22, 20, 20, 26), (22, -22, 20, 20, 14), (-22, -22, 20, 20, 22)]
    for i, (x, z, w, d, h) in enumerate(towers):
        env.append(solid("Pavement %d" % (i + 1), (x, 0.075, z), (w + 6, 0.15, d + 6), walk))
        env.append(solid("Block %d" % (i + 1), (x, h / 2, z), (w - 4, h, d - 4), [0.2 + 0.03 * i, 0.21, 0.26, 1]))
        # Lit windows on the faces toward the streets.
        sx, sz = (-1 if x > 0 else 1), (-1 if z > 0 else 1)
        for fy in range(1, int(h / 3.2)):
            for k in range(4):
                if (fy * 5 + k * 3 + i) % 4 == 0:
                    continue
                off = -6 + k * 4
                env.append(decor("Block %d Window %d-%d X" % (i + 1, fy, k), (x + sx * (w / 2 - 1.95), fy * 3.2 + 0.5,
                                 z + off), (0.1, 1.3, 1.6), windows, unlit=True))
                env.append(decor("Block %d Window %d-%d Z" % (i + 1, fy, k), (x + off, fy * 3.2 + 0.5,
                                 z + sz * (d / 2 - 1.95)), (1.6, 1.3, 0.1), windows, unlit=True))
    # Kerbs at the pavements' edges are part of the pavements; cars, a bus and barricades
    # in the streets give cover.
    car_colors = [[0.55, 0.1, 0.1, 1], [0.12, 0.25, 0.5, 1], [0.75, 0.75, 0.72, 1], [0.1, 0.1, 0.1, 1],
                  [0.6, 0.5, 0.1, 1]]
    for i, (x, z, yaw) in enumerate([(-2.2, -20, 0), (2.4, 14, 0), (-16, 2.3, 90), (12, -2.2, 90),
                                     (-2.3, 28, 0), (24, 2.2, 90)]):
        color = car_colors[i % len(car_colors)]
        env.append(solid("Car %d" % (i + 1), (x, 0.55, z), (1.9, 1.1, 4.3), color, yaw, tag="Metal"))
        env.append(decor("Car %d Cabin" % (i + 1), (x, 1.4, z), (1.7, 0.7, 2.2), [0.1, 0.12, 0.16, 1], (0, yaw, 0)))
    env.append(solid("Bus", (2.5, 1.5, -8), (2.6, 3.0, 10), [0.85, 0.6, 0.1, 1], tag="Metal"))
    for i, (x, z, yaw) in enumerate([(-6, 6, 45), (6, -6, 45), (-30, -3, 90), (30, 3, 90), (3, 33, 0)]):
        env.append(solid("Barricade %d" % (i + 1), (x, 0.55, z), (3.0, 1.1, 0.6), [0.75, 0.72, 0.68, 1], yaw))
    for i, (x, z) in enumerate([(-8, -12), (9, 9), (-10, 14), (14, -10)]):
        env.append(solid("Dumpster %d" % (i + 1), (x, 0.7, z), (1.8, 1.4, 1.2), [0.15, 0.35, 0.2, 1], tag="Metal"))
    # A bus stop and a kiosk on the pavements.
    env += [decor("Bus Stop Roof", (-6, 2.6, -10), (3.4, 0.12, 1.4), kerb),
            solid("Bus Stop Wall", (-6, 1.2, -10.6), (3.4, 2.2, 0.1), [0.5, 0.6, 0.7, 1]),
            solid("Kiosk", (8, 1.3, 11), (2.0, 2.6, 2.0), [0.45, 0.15, 0.2, 1])]
    # Night sky over the rooftops: a moon.
    env.append(decor("Moon", (-60, 70, 120), (12, 12, 12), [0.95, 0.95, 0.9, 1], primitive="sphere", unlit=True))
    lamp, pole = [1.0, 0.78, 0.45, 1], [0.3, 0.31, 0.34, 1]
    lamps = [lamp_post("Street Lamp %d" % (i + 1), x, z, lamp, pole, flickers=(i == 3))
             for i, (x, z) in enumerate([(-5.2, -30), (5.2, -18), (-5.2, -6), (5.2, 6), (-5.2, 18), (5.2, 30),
                                         (-30, 5.2), (-18, -5.2), (18, 5.2), (30, -5.2)])]
    # A failing street lamp and a car's headlights beside it flicker out of step.
    lamps += [headlights("Car 2 Headlights", 2.4, 14, 0),
              obj("Light Flicker", components=[comp("LightFlicker", lightToFlicker="Arena/Street Lamp 4/Lamp",
                                                    carLightToFlicker="Arena/Car 2 Headlights")])]
    return dict(
        name="City Block", half=half, env=env,
        place="CITY BLOCK \u00b7 NIGHT",
        orders="Gunmen have taken the crossroads after dark. Arm yourself at the gift crates on the south street "
               "and hunt them down between the towers before time is up.",
        sky=[0.07, 0.1, 0.2, 1],
        ambient=[0.18, 0.2, 0.3, 1],
        sun=dict(rotation=(40, 150, 0), color=[0.6, 0.68, 0.9, 1], intensity=0.35),
        fog=dict(fog=True, fogMode=2, fogColor=[0.07, 0.1, 0.18, 1], fogDensity=0.022),
        lamps=lamps,
        player_spawns=[(-2, -34), (2, -36), (0, -31)],
        gift_zone=(0, -25), gifts=[(-3, -26, 15), (0, -24, 0), (3, -26, -15)],
        npc_spawns=[(-34, 1), (34, -1), (1, 36), (-2, 20), (20, -2), (-20, 1), (0, 6)],
        coin_routes=[[(0, -22), (0, -12), (-3, 0), (0, 12), (0, 24)], [(-34, -0.5), (-20, -0.5), (-8, -0.5)],
                     [(8, 0.5), (20, 0.5), (34, 0.5)], [(-10, -12.5), (-10, 12.5)]],
        health=[(-9, -30), (30, -8), (-30, 9)],
        grenades=[(9, -30), (-12, 0), (12, 30)],
        weapons=[(30, 9)],
        barrels=[((-3.5, -15), [0.2, 0.35, 0.65, 1]), ((3.8, 20), [0.2, 0.35, 0.65, 1]),
                 ((-24, -4), [0.2, 0.35, 0.65, 1]), ((16, 4), [0.2, 0.35, 0.65, 1]), ((-4, 32), [0.2, 0.35, 0.65, 1])],
    )


def snow():
    white, rock, concrete = [0.88, 0.91, 0.95, 1], [0.52, 0.56, 0.62, 1], [0.62, 0.63, 0.62, 1]
    half = 38
    env = ground_and_bounds(half, white, rock, 5.0)
    # Cliffs along the edges, leaning and uneven, above the bounding walls.
    for i in range(12):
        side = i % 4
        t = -28 + (i // 4) * 26
        x, z = [(t, half - 2), (half - 2, -t), (-t, -half + 2), (-half + 2, t)][side]
        yaw = (i * 23) % 40 - 20 + (90 if side % 2 else 0)
        env.append(solid("Cliff %d" % (i + 1), (x, 4, z), (12, 8 + (i * 3) % 7, 5), rock, yaw))
    env.append(decor("Peak", (10, 14, 90), (90, 60, 30), [0.56, 0.64, 0.74, 1], (0, 0, 45)))
    env.append(decor("Peak Snow", (10, 37, 89), (30, 20, 30), white, (0, 0, 45)))
    # The base: two bunkers with slits, a radar, fuel tanks, barracks.
    for i, (x, z, yaw) in enumerate([(-12, 10, 0), (14, 6, 90)]):
        env.append(solid("Bunker %d" % (i + 1), (x, 1.4, z), (8, 2.8, 6), concrete, yaw))
        env.append(decor("Bunker %d Slit" % (i + 1), (x, 1.9, z), (8.05, 0.3, 3), [0.1, 0.1, 0.1, 1], (0, yaw, 0)))
        env.append(decor("Bunker %d Snow" % (i + 1), (x, 2.9, z), (8.2, 0.25, 6.2), white, (0, yaw, 0)))
    env += [solid("Radar Mast", (2, 3, 20), (0.6, 6, 0.6), [0.4, 0.42, 0.45, 1], tag="Metal"),
            decor("Radar Dish", (2, 6.5, 20), (5, 0.8, 5), [0.8, 0.82, 0.85, 1], (30, 0, 0), "sphere")]
    for i, (x, z) in enumerate([(-22, -8), (-22, -3)]):
        env.append(solid("Fuel Tank %d" % (i + 1), (x, 1.2, z), (3.6, 2.4, 3.6), [0.35, 0.42, 0.3, 1], tag="Metal",
                         primitive="cylinder"))
    for i, (x, z) in enumerate([(20, -16), (22, 24)]):
        env.append(solid("Barracks %d" % (i + 1), (x, 1.6, z), (10, 3.2, 5), [0.4, 0.3, 0.24, 1]))
        env.append(decor("Barracks %d Roof" % (i + 1), (x, 3.3, z), (10.4, 0.3, 5.4), white))
    # Rocks and crates for cover; pines along the slopes; snow drifts for the look.
    for i, (x, z, s) in enumerate([(-4, -14, 2.2), (6, -12, 1.8), (-15, -20, 2.6), (10, -24, 2.0), (-6, 2, 1.6),
                                   (8, 14, 2.2), (-26, 18, 2.8), (26, 0, 2.4), (-2, 28, 2.0)]):
        env.append(solid("Rock %d" % (i + 1), (x, s * 0.4, z), (s * 1.5, s * 0.8, s), rock, (i * 37) % 90))
    for i, (x, z) in enumerate([(-3, -4), (4, 0), (-18, 14)]):
        env += crate_stack("Crate %d" % (i + 1), x, z, [0.42, 0.36, 0.24, 1], levels=2 - i % 2)
    for i, (x, z) in enumerate([(-30, -24), (-26, -30), (30, -28), (-31, 6), (31, 14), (-14, 30), (16, 31)]):
        env.append(pine("Pine %d" % (i + 1), x, z, [0.35, 0.25, 0.18, 1], [0.16, 0.3, 0.22, 1]))
    for i, (x, z) in enumerate([(-10, -28), (12, -6), (-20, 24), (24, 12)]):
        env.append(decor("Drift %d" % (i + 1), (x, -0.3, z), (5, 1.2, 3), white, primitive="sphere"))
    lamp, pole = [0.75, 0.85, 1.0, 1], [0.3, 0.32, 0.35, 1]
    lamps = [lamp_post("Floodlight %d" % (i + 1), x, z, lamp, pole, 5.5, 1.6, 16)
             for i, (x, z) in enumerate([(-8, 5), (10, 11)])]
    return dict(
        name="Mountain Base", half=half, env=env,
        place="MOUNTAIN BASE \u00b7 SNOW",
        orders="The radar station under the peak is overrun. Pick your weapon from the gift crates below the ridge, "
               "then push through the drifting snow and take the base back in time.",
        sky=[0.66, 0.78, 0.9, 1],
        ambient=[0.5, 0.54, 0.6, 1],
        sun=dict(rotation=(35, 20, 0), color=[0.95, 0.97, 1.0, 1], intensity=1.0),
        fog=dict(fog=True, fogMode=1, fogColor=[0.84, 0.88, 0.93, 1], fogStartDistance=12, fogEndDistance=95),
        lamps=lamps,
        player_spawns=[(-4, -32), (4, -32), (0, -29)],
        gift_zone=(0, -23), gifts=[(-4, -24, 20), (0, -22, 0), (4, -24, -20)],
        npc_spawns=[(-28, 28), (28, 28), (0, 32), (-30, -10), (30, -6), (-6, 16), (12, 18)],
        coin_routes=[[(0, -20), (0, -8), (-2, 6), (0, 18)], [(-28, -16), (-28, 0), (-28, 12)],
                     [(29, -20), (29, -8), (29, 6)], [(-12, 20), (12, 26)]],
        health=[(-16, -12), (18, -4), (-4, 22)],
        grenades=[(14, -30), (-24, 8), (6, 26)],
        weapons=[(24, -30)],
        barrels=[((-20, -5.5), [0.6, 0.55, 0.15, 1]), ((-19, -1), [0.6, 0.55, 0.15, 1]),
                 ((10, 0), [0.6, 0.55, 0.15, 1]), ((-9, 14.5), [0.6, 0.55, 0.15, 1]), ((17, 20), [0.6, 0.55, 0.15, 1])],
    )


def jungle():
    moss, soil, stone = [0.2, 0.34, 0.18, 1], [0.3, 0.24, 0.16, 1], [0.45, 0.46, 0.4, 1]
    trunk, leaves, dark_leaves = [0.3, 0.22, 0.14, 1], [0.18, 0.42, 0.2, 1], [0.12, 0.3, 0.14, 1]
    half = 38
    env = ground_and_bounds(half, moss, [0.14, 0.26, 0.13, 1], 5.0)
    # Paths of bare soil (drawn on the moss) and a stream crossing the middle.
    for i, (x, z, w, d) in enumerate([(0, -10, 4, 44), (-14, 12, 26, 4), (14, 18, 26, 4)]):
        env.append(decor("Path %d" % (i + 1), (x, 0.01, z), (w, 0.02, d), soil))
    env.append(obj("Stream", (0, 0.05, 4), layer="Water", tag="Water", scale=(74, 0.1, 4), components=[
        mesh("box", [0.2, 0.4, 0.45, 0.7], transparent=True), comp("BoxCollider", isTrigger=True)]))
    env.append(solid("Bridge", (0, 0.15, 4), (4, 0.3, 5.5), [0.45, 0.32, 0.18, 1], tag="Wood"))
    # The camp: huts on stilts (the floor is cover, the roof a canopy), a watch platform.
    for i, (x, z) in enumerate([(-18, 22), (18, 26), (22, -12), (-22, -14)]):
        for j, (dx, dz) in enumerate([(-1.6, -1.6), (1.6, -1.6), (1.6, 1.6), (-1.6, 1.6)]):
            env.append(solid("Hut %d Stilt %d" % (i + 1, j + 1), (x + dx, 1.1, z + dz), (0.3, 2.2, 0.3), trunk,
                             tag="Wood"))
        env.append(solid("Hut %d Floor" % (i + 1), (x, 2.35, z), (4.2, 0.3, 4.2), [0.5, 0.36, 0.2, 1], tag="Wood"))
        env.append(decor("Hut %d Walls" % (i + 1), (x, 3.5, z), (3.8, 2.0, 3.8), [0.55, 0.45, 0.28, 1]))
        env.append(decor("Hut %d Roof" % (i + 1), (x, 5.0, z), (3.5, 3.5, 5.2), [0.6, 0.52, 0.25, 1], (0, 0, 45)))
    # Ruins of a temple in the north: broken walls and columns.
    env += wall_run("Temple Wall", (-10, 28), (10, 28), 3.2, 1.2, stone, gaps=[(0.5, 4)])
    env += [solid("Temple Side West", (-10, 1.2, 22), (1.2, 2.4, 10), stone),
            solid("Temple Side East", (10, 0.9, 23), (1.2, 1.8, 8), stone)]
    for i, (x, z, h) in enumerate([(-6, 18, 3.5), (6, 18, 2.0), (-6, 14, 1.2), (6, 14, 3.0)]):
        env.append(solid("Column %d" % (i + 1), (x, h / 2, z), (1.0, h, 1.0), stone, primitive="cylinder"))
    for i, (x, z, yaw) in enumerate([(-3, -18, 10), (4, -20, -20), (-10, -4, 60), (12, 0, 0), (-2, 10, 0),
                                     (26, 6, 30), (-28, 4, 0)]):
        env.append(solid("Fallen Log %d" % (i + 1), (x, 0.45, z), (0.9, 0.9, 4.5), trunk, yaw, tag="Wood"))
    for i, (x, z, s) in enumerate([(8, -8, 1.8), (-14, 4, 2.2), (16, 10, 1.6), (-26, 28, 2.4), (28, -26, 2.0)]):
        env.append(solid("Boulder %d" % (i + 1), (x, s * 0.45, z), (s * 1.4, s * 0.9, s * 1.2), stone, (i * 41) % 90))
    # Trees everywhere but the paths; big crowns close the sky over the edges.
    spots = [(-30, -30), (-24, -26), (-30, -20), (-12, -28), (12, -28), (24, -30), (30, -22), (-32, -6),
             (-30, 12), (-32, 26), (-24, 32), (-4, 33), (6, 32), (24, 33), (31, 20), (32, 4), (30, -6),
             (-8, -10), (9, -16), (-16, -22), (16, -22), (-26, 12), (26, 14), (-2, 22)]
    for i, (x, z) in enumerate(spots):
        env.append(tree("Tree %d" % (i + 1), x, z, trunk, leaves if i % 3 else dark_leaves, 6 + (i * 7) % 4,
                        4 + (i * 5) % 3))
    lamps = [obj("Camp Fire", (-5, 0, -6), children=[
        solid("Stones", (0, 0.15, 0), (1.4, 0.3, 1.4), stone, primitive="cylinder"),
        decor("Embers", (0, 0.4, 0), (0.8, 0.4, 0.8), [1.0, 0.5, 0.15, 1], primitive="sphere", unlit=True),
        obj("Light", (0, 1.0, 0), components=[comp("Light", type=1, color=[1.0, 0.6, 0.3, 1], intensity=2.0,
                                                   range=12)])])]
    return dict(
        name="Jungle Camp", half=half, env=env,
        place="JUNGLE CAMP \u00b7 DUSK",
        orders="The rebels' camp hides under the canopy by the old temple. Choose a weapon from the gift crates "
               "on the southern trail and wipe out the camp before the clock runs out.",
        sky=[0.42, 0.62, 0.42, 1],
        ambient=[0.3, 0.38, 0.28, 1],
        sun=dict(rotation=(28, -60, 0), color=[1.0, 0.9, 0.65, 1], intensity=0.9),
        fog=dict(fog=True, fogMode=2, fogColor=[0.36, 0.5, 0.36, 1], fogDensity=0.03),
        lamps=lamps,
        player_spawns=[(-4, -33), (4, -33), (0, -30)],
        gift_zone=(0, -24), gifts=[(-4, -25, 20), (0, -23.5, 0), (4, -25, -20)],
        npc_spawns=[(-20, 30), (20, 30), (0, 24), (-32, -14), (32, -14), (-20, 6), (20, 2), (0, 32)],
        coin_routes=[[(0, -20), (0, -10), (0, 4), (0, 12)], [(-26, 12), (-14, 12), (-4, 12)],
                     [(4, 18), (14, 18), (26, 18)], [(-20, -4), (-26, -12)], [(20, -4), (26, -18)]],
        health=[(-12, -16), (14, 6), (-2, 26)],
        grenades=[(18, -18), (-18, 16), (8, 24)],
        weapons=[(-28, -2)],
        barrels=[((-8, 22), [0.5, 0.2, 0.1, 1]), ((8, 21), [0.5, 0.2, 0.1, 1]), ((-20, -10), [0.5, 0.2, 0.1, 1]),
                 ((20, -8), [0.5, 0.2, 0.1, 1]), ((-1.5, -4), [0.5, 0.2, 0.1, 1])],
    )


# The scene ----------------------------------------------------------------------------------

def npc_template(tuning):
    """The episode's soldier: the enemy prefab that hunts the player with the episode's
    aim. Kept under an inactive root, so only the spawners' copies run."""
    return {"prefab": ENEMY_PREFAB, "components": [
        {"type": "NPCBrain", "fields": dict(tuning["brain"], huntPlayer=True)},
        {"type": "NPCAttack", "fields": dict(tuning["attack"])}]}


def placed_hud():
    """The mission HUD; each choice of its gift panel is a gift box (WeaponBoxGift, which
    calls SelectWeapon from its own button, so the HUD's message for the same call is
    taken off and a tap chooses once)."""
    entries = []
    for path, (_, number) in zip(hud.paths()["gifts"], hud.GIFTS):
        local = path[len(hud.HUD) + 1:]
        entries.append({"type": "ButtonMessage", "path": local, "remove": True})
        entries.append({"type": "WeaponBoxGift", "path": local, "add": True,
                        "fields": {"playerWeapons": WEAPONS, "weaponIndex": number}})
    return {"prefab": HUD_PREFAB, "components": entries + hud.map_overrides()}


def pickup_hub():
    """The pickup hub's buttons (the HUD's), player, granted weapon and notice pictures
    ([0] coin, [1] grenade, [2] health)."""
    p = hud.paths()
    return comp("CustomCharacterController", pickupBtn=p["pickupBtn"], pickupHealthBtn=p["pickupHealthBtn"],
                pickupGrenadeBtn=p["pickupGrenadeBtn"], fpsPlayer="Player", cq16Pickup_Weapon=WEAPONS + "/Carbine",
                onPickupImages=["textures/ui/coin", "textures/hud/icon_grenade", "textures/hud/icon_health"])


def scene(arena, tuning):
    objects = []
    canvas_root, labels, briefing, results = mission_canvas(arena)
    # The gift boxes: the crates' zone in the world and the panel's three choices, all
    # hidden once a weapon is chosen.
    hub = dict(hud.hub_overrides(["Gift Zone"] + hud.paths()["gifts"], weapons_path=WEAPONS)[0]["fields"])
    hub["environmentObject"] = "Arena"
    objects.append({"prefab": HUB_PREFAB, "components": [{"type": "UIManager", "fields": hub}]})
    objects.append(group("Arena", arena["env"] + arena["lamps"]))
    sun = arena["sun"]
    objects.append(obj("Sun", (0, 20, 0), sun["rotation"], components=[
        comp("Light", type=0, color=sun["color"], intensity=sun["intensity"])]))
    objects.append(obj("Render Settings", components=[comp("RenderSettings", ambientLight=arena["ambient"],
                                                           **arena["fog"])]))
    objects.append(obj("NPC Manager", components=[comp("NPCRegistry")]))
    objects.append(obj("Navigation", components=[comp("NavSurface", groundLayers=["Default"])]))
    objects += weapon_effects()
    spawn_points = [obj("Player Spawn %d" % (i + 1), (x, 0.05, z)) for i, (x, z) in enumerate(arena["player_spawns"])]
    objects.append(group("Player Spawn Points", spawn_points))
    template = "NPC Templates/Enemy Soldier"
    spawners = []
    for i, (x, z) in enumerate(arena["npc_spawns"]):
        yaw = math.degrees(math.atan2(-x, -z))  # facing the middle
        count = 3 if i < 3 else tuning["extraCount"]
        spawners.append(obj("NPC Spawner %d" % (i + 1), (x, 0.05, z), (0, yaw, 0), components=[
            comp("NPCSpawner", NPCPrefab=template, NPCCount=count, spawnDelay=tuning["spawnDelay"],
                 maxActiveNPCs=tuning["maxActiveNPCs"])]))
    objects.append(group("NPC Spawners", spawners))
    objects.append(obj("NPC Templates", active=False, children=[npc_template(tuning)]))
    pickups = [coin(i + 1, x, z) for i, (x, z) in
               enumerate(p for route in arena["coin_routes"] for p in coins_along(route))]
    pickups += [health_pickup(i + 1, x, z) for i, (x, z) in enumerate(arena["health"])]
    pickups += [grenade_pickup(i + 1, x, z) for i, (x, z) in enumerate(arena["grenades"])]
    pickups += [weapon_pickup(i + 1, x, z) for i, (x, z) in enumerate(arena["weapons"])]
    # Rockets beside the weapon pickup.
    pickups += [rocket_pickup(i + 1, x, z + 2.5) for i, (x, z) in enumerate(arena["weapons"])]
    objects.append(group("Pickups", pickups))
    gx, gz = arena["gift_zone"]
    objects.append(gift_zone((gx, gz), arena["gifts"]))
    objects.append(group("Barrels", [barrel(i + 1, x, z, color) for i, ((x, z), color) in
                                     enumerate(arena["barrels"])]))
    # The mission's rules; the spawn handler places and activates the player.
    objects.append(obj("Mission", components=[
        comp("TargetHandler", **labels),
        comp("LevelTargetHandler", **briefing),
        comp("EnemySpawnHandler", NPCSpawners=["NPC Spawners/" + o["name"] for o in spawners],
             PlayerSpawnPoints=["Player Spawn Points/" + o["name"] for o in spawn_points], Player="Player"),
        pickup_hub(),
        comp("PlayerWonHandler", **results)]))
    start = arena["player_spawns"][0]
    objects.append({"prefab": PLAYER_PREFAB, "name": "Player", "active": False,
                    "transform": {"position": [start[0], 0.05, start[1]]},
                    "components": [{"type": "Camera", "path": "Head/Main Camera",
                                    "fields": {"backgroundColor": arena["sky"], "farClipPlane": 220}}]
                    + hud.player_overrides()})
    objects.append(placed_hud())
    objects.append(canvas_root.json())
    return {"objects": objects}


ARENAS = [desert, city, snow, jungle]


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "assets"
    for n, make in enumerate(ARENAS):
        out = json.dumps(scene(make(), TUNING[n]), indent=1, ensure_ascii=False)
        # Number lists (positions, sizes, colours) on one line.
        out = re.sub(r"\[\s+([-0-9.eE,\s]+?)\s+\]",
                     lambda m: "[" + ", ".join(v.strip() for v in m.group(1).split(",")) + "]", out)
        path = os.path.join(root, "scenes", "Mission%d.json" % (n + 1))
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(out + "\n")


if __name__ == "__main__":
    main()
