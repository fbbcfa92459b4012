#!/usr/bin/env python3
"""Writes the kit test range scene (assets/scenes/KitTestRange.json) and the effect,
grenade, missile and dropped-weapon prefabs it uses (assets/prefabs/kit/*.json).

    python3 tools/range/make_kit_test_range.py [asset folder]   (default: assets/)

The range: a 60 x 60 m floor walled in; a shooting lane of five pop-up targets that
fall when hit and count on the scoreboard; a weapon rack with a pickup of every weapon
number; a row of explosive barrels; a mine; a water pool; crates to climb; one pickup
of each kind (health, ammunition, grenades, food, drink, a weapon); the object pool and
the weapon effects with their surfaces; and the touch controls on screen. The player is
the kit's player prefab (prefabs/kit/Player.json) with the kit's small RangePlayer
added to its root as the player the kit reports to. Space: +x right, +y up, +z
forward; the player starts at the origin looking down the lane (+z).
"""
import json
import os
import sys


def obj(name, position=(0, 0, 0), rotation=None, scale=None, components=(), children=(), layer=None, tag=None,
        active=None):
    o = {"name": name, "transform": {"position": [round(v, 4) for v in position]}}
    if rotation:
        o["transform"]["rotation"] = [round(v, 4) for v in rotation]
    if scale:
        o["transform"]["scale"] = [round(v, 4) for v in scale]
    if layer:
        o["layer"] = layer
    if tag:
        o["tag"] = tag
    if active is not None:
        o["active"] = active
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def comp(type_name, **fields):
    return {"type": type_name, "fields": fields} if fields else {"type": type_name}


def prefab(path):
    return {"prefab": path}


def mesh(primitive, color, **extra):
    return comp("MeshRenderer", primitive=primitive, color=color, **extra)


def solid_box(name, position, size, color, tag=None, body=None, rotation=None):
    parts = [mesh("box", color), comp("BoxCollider")]
    if body:
        parts.append(comp("Rigidbody", **body))
    return obj(name, position, rotation, size, parts, tag=tag)


def burst(color, speed, size, life, count, spread=60, gravity=0.0, additive=False):
    return comp("ParticleSystem", playOnAwake=False, looping=False, duration=0.1, emissionRate=0,
                startLifetime=life, startSpeed=speed, startSize=size, startColor=color, spreadAngle=spread,
                gravity=gravity, maxParticles=count * 2, additive=additive)


# Prefabs ------------------------------------------------------------------------------

def effect(name, ps, count, lifetime, light=None, light_time=0.0, sound=None, children=()):
    parts = [comp("PoolItem", lifetime=lifetime, lightTime=light_time, burst=count), ps]
    if light:
        parts.append(comp("Light", type=1, color=light[0], intensity=light[1], range=light[2]))
    if sound:
        parts.append(comp("AudioSource", clip=sound, volume=1.0, spatialBlend=1.0, minDistance=2, maxDistance=80))
    return {"object": obj(name, components=parts, children=children, layer="Debris")}


def prefabs():
    out = {}
    out["Spark"] = effect("Spark", burst([1, 0.8, 0.35, 1], 6, 0.05, 0.3, 14, gravity=9, additive=True), 14, 0.6,
                          light=([1, 0.7, 0.3, 1], 2.0, 3.0), light_time=0.04)
    out["Dust"] = effect("Dust", burst([0.62, 0.58, 0.52, 0.8], 1.5, 0.25, 0.8, 10, spread=45, gravity=0.5), 10, 1.0)
    out["Blood"] = effect("Blood", burst([0.55, 0.02, 0.02, 1], 2.0, 0.12, 0.5, 12, spread=50, gravity=6), 12, 0.8)
    out["Splash"] = effect("Splash", burst([0.8, 0.9, 1.0, 0.8], 3.0, 0.15, 0.7, 16, spread=25, gravity=9), 16, 1.0)
    out["Decal"] = {"object": obj("Decal", layer="Debris", components=[comp("PoolItem", lifetime=0, lightTime=0,
                                                                           attachable=True)],
                                  children=[obj("Mark", scale=(0.08, 0.08, 0.004),
                                                components=[mesh("box", [0.08, 0.08, 0.08, 1], unlit=True)])])}
    out["MuzzleFlash"] = {"object": obj("MuzzleFlash", layer="Debris", components=[
        comp("PoolItem", lifetime=0.05, lightTime=0.05),
        comp("Light", type=1, color=[1, 0.75, 0.4, 1], intensity=3.0, range=6.0)],
        children=[obj("Sprite", scale=(0.16, 0.16, 0.3), components=[
            mesh("sphere", [1, 0.85, 0.4, 0.85], unlit=True, transparent=True)])])}
    out["Tracer"] = {"object": obj("Tracer", layer="Debris", components=[
        comp("PoolItem", lifetime=0.04, lightTime=0), mesh("box", [1, 0.9, 0.55, 0.9], unlit=True, transparent=True)])}
    out["Shell"] = {"object": obj("Shell", layer="Debris", components=[
        comp("PoolItem", lifetime=4.0, lightTime=0), comp("EjectedShell", bounceSound="synth/Hit")],
        children=[obj("Case", scale=(0.012, 0.012, 0.03), components=[mesh("cylinder", [0.85, 0.65, 0.25, 1])],
                      rotation=(90, 0, 0))])}
    # What the player's inventory leaves in the world when a weapon is dropped: a weapon
    # pickup whose number the inventory sets; it lies where it was put (no body).
    out["DroppedWeapon"] = {"object": obj("Dropped Weapon", tag="Usable", layer="Pickup", components=[
        comp("BoxCollider", isTrigger=True, size=[1.2, 1.2, 1.2], center=[0, 0.4, 0]),
        comp("WeaponPickup", weaponNumber=1, pickupSound="synth/Pickup")],
        children=[obj("Model", (0, 0.1, 0), scale=(0.12, 0.15, 0.7), components=[mesh("box", [0.22, 0.22, 0.25, 1])])])}
    out["Explosion"] = effect("Explosion", burst([1, 0.55, 0.15, 1], 7, 0.9, 0.9, 60, spread=180, gravity=-1,
                                                 additive=True), 60, 2.5,
                              light=([1, 0.6, 0.25, 1], 6.0, 14.0), light_time=0.15, sound="synth/Explosion",
                              children=[obj("Smoke", components=[burst([0.25, 0.24, 0.23, 0.7], 2.5, 1.6, 2.0, 30,
                                                                       spread=180, gravity=-0.6)])])
    blast = {"radius": 6, "damage": 120, "force": 14, "effect": prefab("prefabs/kit/Explosion.json")}
    out["Grenade"] = {"object": obj("Grenade", layer="Debris", components=[
        comp("Rigidbody", mass=0.4, drag=0.1, angularDrag=0.5), comp("SphereCollider", radius=0.07),
        comp("AudioSource", volume=0.6, spatialBlend=1.0),
        comp("Grenade", fuseTime=2.5, bounceSound="synth/Hit", explosion=blast)],
        children=[obj("Body", scale=(0.14, 0.14, 0.14), components=[mesh("sphere", [0.2, 0.28, 0.16, 1])])])}
    out["Missile"] = {"object": obj("Missile", layer="Debris", components=[
        comp("Missile", speed=40, launchSpeed=12, boostTime=0.3, lifetime=6,
             explosion=dict(blast, radius=7, damage=200, force=18)),
        comp("AudioSource", clip="synth/Rocket", playOnAwake=True, spatialBlend=1.0, volume=0.7)],
        children=[obj("Body", rotation=(90, 0, 0), scale=(0.1, 0.3, 0.1),
                      components=[mesh("cylinder", [0.35, 0.38, 0.3, 1])]),
                  obj("Flame", position=(0, 0, -0.35), components=[
                      comp("Light", type=1, color=[1, 0.6, 0.3, 1], intensity=2.0, range=4.0)]),
                  obj("Smoke", position=(0, 0, -0.35), rotation=(0, 180, 0), components=[
                      comp("ParticleSystem", playOnAwake=True, looping=True, emissionRate=50, startLifetime=1.5,
                           startSpeed=0.6, startSize=0.35, startColor=[0.7, 0.7, 0.7, 0.6], spreadAngle=12,
                           gravity=-0.3, maxParticles=120)])])}
    return out


# Scene --------------------------------------------------------------------------------

def ui_rect(anchor, pos, size):
    """A rectangle placed as on paper: anchor (0, 0) bottom left, offsets up and right. The
    UI's own y axis runs down from the top, so the vertical parts are turned over here."""
    a = [anchor[0], 1 - anchor[1]]
    return comp("RectTransform", anchorMin=a, anchorMax=a, pivot=a, anchoredPosition=[pos[0], -pos[1]],
                sizeDelta=size)


def touch_button(name, control, anchor, pos, size=(120, 120), label=None):
    return obj(name, layer="UI", components=[
        ui_rect(anchor, pos, size), comp("Image", color=[1, 1, 1, 0.28]), comp("TouchButton", buttonName=control)],
        children=[obj("Label", layer="UI", components=[
            comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], pivot=[0.5, 0.5], anchoredPosition=[0, 0],
                 sizeDelta=[0, 0]),
            comp("Text", text=label or name, fontSize=22, alignment=4, color=[1, 1, 1, 0.9], raycastTarget=False)])])


def canvas():
    kids = [
        obj("Look Area", layer="UI", components=[
            comp("RectTransform", anchorMin=[0.5, 0], anchorMax=[1, 1], pivot=[0.5, 0.5], anchoredPosition=[0, 0],
                 sizeDelta=[0, 0]),
            comp("Image", color=[1, 1, 1, 0]),
            comp("TouchLookArea", horizontalAxis="Joystick Look X", verticalAxis="Joystick Look Y", dragScale=0.05)]),
        obj("Crosshair", layer="UI", components=[ui_rect([0.5, 0.5], [0, 0], [10, 10]),
                                                 comp("Image", color=[1, 1, 1, 0.9], raycastTarget=False)]),
        obj("Scoreboard", layer="UI", components=[
            ui_rect([0.5, 1], [0, -20], [360, 50]), comp("Text", text="Hits: 0", fontSize=34, alignment=1,
                                                         raycastTarget=False),
            comp("RangeScoreboard")]),
        touch_button("Forward", "Forward", [0, 0], [150, 270], (110, 110), "W"),
        touch_button("Back", "Back", [0, 0], [150, 40], (110, 110), "S"),
        touch_button("Left", "Left", [0, 0], [30, 155], (110, 110), "A"),
        touch_button("Right", "Right", [0, 0], [270, 155], (110, 110), "D"),
        touch_button("Fire", "Fire", [1, 0], [-40, 40], (170, 170)),
        touch_button("Jump", "Jump", [1, 0], [-230, 40], (110, 110)),
        touch_button("Use", "Use", [1, 0], [-230, 170], (110, 110)),
        touch_button("Grenade", "Throw Grenade", [1, 0], [-40, 230], (110, 110)),
        touch_button("Zoom", "Zoom", [1, 0], [-360, 40], (110, 110)),
        touch_button("Reload", "Reload", [1, 0], [-360, 170], (110, 110)),
        touch_button("Crouch", "Crouch", [1, 0], [-230, 300], (110, 110)),
        touch_button("Rifle", "Select Weapon 1", [1, 1], [-320, -20], (130, 70)),
        touch_button("Rocket", "Select Weapon 8", [1, 1], [-170, -20], (130, 70)),
        touch_button("Drop", "Drop Weapon", [1, 1], [-20, -20], (130, 70)),
    ]
    return obj("Canvas", layer="UI", components=[comp("Canvas", sortOrder=0)], children=kids)


def player():
    # The prefab's weapon object carries the weapon effects (the scene's one set of
    # them): here they also place the range's flesh-impact point.
    return {"prefab": "prefabs/kit/Player.json", "name": "Player", "transform": {"position": [0, 0.05, 0]},
            "components": [{"type": "RangePlayer", "add": True, "fields": {}},
                           {"type": "WeaponEffects", "path": "Head/Main Camera/Weapon Pivot/Weapons",
                            "fields": {"fleshImpact": "Flesh Impact"}}]}


def pickup(name, position, kind, color, shape="box", size=(0.4, 0.3, 0.4), **fields):
    return obj(name, position, tag="Usable", layer="Pickup", components=[
        comp("BoxCollider", isTrigger=True, size=[1.2, 1.2, 1.2], center=[0, 0.4, 0]), comp(kind, **fields)],
        children=[obj("Model", (0, 0.2, 0), scale=size, components=[mesh(shape, color)])])


def scene():
    objs = [
        player(),
        obj("Sun", (0, 10, 0), (50, -30, 0), components=[comp("Light", type=0, color=[1, 0.97, 0.92, 1],
                                                              intensity=1.0)]),
        obj("Render Settings", components=[comp("RenderSettings", ambientLight=[0.34, 0.35, 0.38, 1])]),
        obj("Object Pool", components=[comp("ObjectPool", warmCount=8, maxPerPrefab=48)]),
        obj("Flesh Impact"),
        solid_box("Floor", (0, -0.5, 0), (60, 1, 60), [0.5, 0.52, 0.5, 1]),
    ]
    for i, (pos, size) in enumerate([((0, 2, 30), (60, 4, 1)), ((0, 2, -30), (60, 4, 1)),
                                     ((30, 2, 0), (1, 4, 60)), ((-30, 2, 0), (1, 4, 60))]):
        objs.append(solid_box("Wall %d" % (i + 1), pos, size, [0.62, 0.6, 0.56, 1]))
    # Shooting lane: five targets on hinges at z = 22, a backstop behind them.
    objs.append(solid_box("Backstop", (0, 2, 26), (16, 4, 0.6), [0.45, 0.36, 0.28, 1], tag="Wood"))
    for i in range(5):
        x = -6 + 3 * i
        objs.append(obj("Target %d" % (i + 1), (x, 0, 22), components=[comp("RangeTarget", resetTime=3)], children=[
            solid_box("Board", (0, 1.1, 0), (0.8, 1.2, 0.06), [0.9, 0.9, 0.88, 1], tag="Metal"),
            obj("Bull", (0, 1.3, -0.035), scale=(0.25, 0.25, 0.01), components=[mesh("cylinder", [0.8, 0.1, 0.1, 1])],
                rotation=(90, 0, 0)),
            solid_box("Post", (0, 0.25, 0), (0.08, 0.5, 0.08), [0.3, 0.3, 0.3, 1], tag="Metal")]))
    # Weapon rack: one pickup of every weapon number on a shelf at x = -12.
    objs.append(solid_box("Rack", (-12, 0.5, 6), (1, 1, 11), [0.42, 0.3, 0.2, 1], tag="Wood"))
    for n in range(1, 11):
        objs.append(pickup("Rack Weapon %d" % n, (-12, 1.0, 1.5 + n * 0.9), "WeaponPickup",
                           [0.15 + 0.07 * n, 0.2, 0.25, 1], size=(0.12, 0.15, 0.7), weaponNumber=n,
                           weaponPicture="textures/kit/weapon%d.png" % n, removeOnUse=False,
                           pickupSound="synth/Pickup"))
    # Barrels.
    for i in range(4):
        objs.append(obj("Barrel %d" % (i + 1), (9 + 1.2 * i, 0.6, 12), tag="Metal", components=[
            comp("BoxCollider", size=[0.8, 1.2, 0.8]), comp("Rigidbody", mass=30),
            comp("ExplosiveObject", hitPoints=40, explosion={"radius": 5, "damage": 150, "force": 16,
                                                             "effect": prefab("prefabs/kit/Explosion.json")})],
            children=[obj("Drum", scale=(0.8, 0.6, 0.8), components=[mesh("cylinder", [0.7, 0.12, 0.08, 1])])]))
    # A mine in front of the lane.
    objs.append(obj("Mine", (0, 0, 12), components=[
        comp("BoxCollider", isTrigger=True, size=[1.0, 0.4, 1.0], center=[0, 0.2, 0]),
        comp("Mine", delay=0.35, armSound="synth/CounterSound",
             explosion={"radius": 5, "damage": 90, "force": 14, "effect": prefab("prefabs/kit/Explosion.json")})],
        children=[obj("Plate", (0, 0.03, 0), scale=(0.5, 0.03, 0.5), components=[mesh("cylinder", [0.25, 0.27, 0.2, 1])])]))
    # Water pool with a rim, at (-10, -10).
    for i, (pos, size) in enumerate([((-10, 0.3, -7), (7, 0.6, 0.4)), ((-10, 0.3, -13), (7, 0.6, 0.4)),
                                     ((-6.7, 0.3, -10), (0.4, 0.6, 6)), ((-13.3, 0.3, -10), (0.4, 0.6, 6))]):
        objs.append(solid_box("Pool Rim %d" % (i + 1), pos, size, [0.7, 0.7, 0.72, 1]))
    objs.append(obj("Water", (-10, 0.25, -10), layer="Water", tag="Water", scale=(6.2, 0.5, 5.6), components=[
        mesh("box", [0.2, 0.45, 0.75, 0.55], transparent=True), comp("BoxCollider", isTrigger=True)]))
    # Crates to climb, at (10, -10): a stair of 0.5 m steps to a 2 m top.
    for i in range(4):
        h = 0.5 * (i + 1)
        objs.append(solid_box("Crate %d" % (i + 1), (8 + 1.2 * i, h / 2, -10), (1.2, h, 1.2), [0.62, 0.45, 0.25, 1],
                              tag="Wood"))
    # One pickup of each kind, in a row left of the start.
    objs += [
        pickup("Health Pickup", (-4, 0, 4), "HealthPickup", [0.9, 0.9, 0.9, 1], healthToAdd=25,
               healthPicture="textures/kit/health.png", pickupSound="synth/Pickup"),
        pickup("Ammo Pickup", (-4, 0, 6), "AmmoPickup", [0.35, 0.4, 0.2, 1], weaponNumber=1, ammoToAdd=30,
               ammoPicture="textures/kit/ammo.png", pickupSound="synth/Pickup"),
        pickup("Grenade Pickup", (-4, 0, 8), "AmmoPickup", [0.2, 0.3, 0.15, 1], shape="sphere",
               size=(0.25, 0.25, 0.25), weaponNumber=11, ammoToAdd=1, ammoPicture="textures/kit/grenade.png",
               pickupSound="synth/Pickup"),
        pickup("Food Pickup", (-6, 0, 4), "FoodPickup", [0.8, 0.5, 0.2, 1], hungerAmt=-30,
               foodPicture="textures/kit/food.png", pickupSound="synth/Pickup"),
        pickup("Drink Pickup", (-6, 0, 6), "FoodPickup", [0.2, 0.5, 0.9, 1], shape="cylinder",
               size=(0.2, 0.2, 0.2), hungerAmt=0, thirstAmt=-30, foodPicture="textures/kit/drink.png",
               pickupSound="synth/Pickup"),
        pickup("Weapon Pickup", (-6, 0, 8), "WeaponPickup", [0.25, 0.25, 0.28, 1], size=(0.12, 0.15, 0.7),
               weaponNumber=10, weaponPicture="textures/kit/weapon10.png", pickupSound="synth/Pickup"),
        canvas(),
    ]
    return {"objects": objs}


def write(path, doc):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "assets")
    for name, doc in prefabs().items():
        write(os.path.join(root, "prefabs/kit/%s.json" % name), doc)
    write(os.path.join(root, "scenes/KitTestRange.json"), scene())


if __name__ == "__main__":
    main()
