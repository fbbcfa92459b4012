#!/usr/bin/env python3
"""Writes the mission HUD prefab (assets/prefabs/mission/MissionHud.json): health readouts,
crosshair and hit marker, the scope, pain and level-load overlays, the on-screen touch
controls, the kit counters and aim-assist buttons, the weapon buttons, the weapon-gift
panel and the kit menu panel.

    python3 tools/hud/make_mission_hud.py [asset folder]   (default: assets/)

The HUD is a canvas of its own (sort order 5), so a mission scene places it next to the
mission hub (prefabs/mission/MissionHub.json, sort order 10: its loading panel covers the
HUD). Nothing in the prefab refers outside it: the buttons that act on the player send
their method by name to the object tagged "Player" (ButtonMessage), and the player's, the
hub's and the kit's references into the HUD are set where the scene places the player and
the hub: `player_overrides` and `hub_overrides` below give those entries, so every scene
generator wires the HUD the same way.

Layout: 1280 x 720 layout units, x right, y down, like the menus. The canvas expands
(the 1280 x 720 box always fits the safe area); the controls sit under a SafeArea and
are anchored to the corner or edge they belong to. Every touch target is at least
TOUCH units on its shorter side: 9 mm on a landscape phone whose screen is 64 mm tall
(the HUD test checks it on every screen shape).
"""
import json
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "menu"))
from make_menu_scene import (MIDDLE_CENTER, MIDDLE_LEFT, MIDDLE_RIGHT, TEXT_COLOR, Node, at,  # noqa: E402
                             canvas, centred, fill, image, rect, safe_area, text)

HUD = "MissionHud"
TOUCH = 112          # smallest side of a touch target, layout units
BIG = 170            # the right-hand fire button
GAP = 14
SHADOW = [0, 0, 0, 0.75]
RED, GREEN = [1, 0, 0, 1], [0, 1, 0, 1]
HEALTH_COLOR = [0.92, 0.96, 1.0, 1.0]
FACE = "hud/button_round"
WEAPONS = ["AK47", "M9", "MP5", "M4", "Deagle", "SVD"]
# The gift panel's choices: (weapon id for the picture, kit weapon number).
GIFTS = [("AK47", 1), ("MP5", 3), ("SVD", 6)]


class HudNode(Node):
    """A menu-scene node whose components may start disabled."""

    def add_disabled(self, type_name, **fields):
        self.components.append({"type": type_name, "fields": fields, "enabled": False})
        return self

    def json(self):
        o = super().json()
        for entry, c in zip(o.get("components", []), self.components):
            if c.get("enabled") is False:
                entry["enabled"] = False
        if self.children:
            o["children"] = [c.json() for c in self.children]
        return o


def node(name, parent, active=True):
    return HudNode(name, parent, active=active)


class Placed(Node):
    """A prefab placed as a child, with field overrides of its root's components."""

    def __init__(self, prefab, name, parent):
        super().__init__(name, parent)
        self.prefab = prefab

    def json(self):
        o = {"prefab": self.prefab, "name": self.name}
        if self.components:
            o["components"] = [{"type": c["type"], "fields": c["fields"]} for c in self.components]
        return o


def label(parent, name, value, x, y, w, h, size, align=MIDDLE_LEFT, bold=True, color=TEXT_COLOR, anchor=(0, 0),
          active=True):
    n = at(node(name, parent, active), x, y, w, h, anchor)
    return text(n, value, size, align, bold, color)


def shadowed(parent, name, value, x, y, w, h, size, align=MIDDLE_LEFT, color=TEXT_COLOR, anchor=(0, 0),
             active=True, health_text=False):
    """A label drawn over its shadow copy (the shadow first, 2 units down and right).
    With `health_text` each carries the player's HealthText, whose `textColor` is the
    label's own colour. Returns (label, shadow)."""
    shadow = label(parent, name + "Shadow", value, x + 2, y + 2, w, h, size, align, True, SHADOW, anchor, active)
    main = label(parent, name, value, x, y, w, h, size, align, True, color, anchor, active)
    if health_text:
        shadow.add("HealthText", textColor=list(SHADOW))
        main.add("HealthText", textColor=list(color))
    return main, shadow


def face(parent, name, x, y, size, anchor, icon, active=True):
    """A round touch-button face with a centred icon; the caller adds the behaviour."""
    b = at(node(name, parent, active), x, y, size, size, anchor)
    image(b, FACE, raycast=True)
    centred(image(node("Icon", b), icon, color=(1, 1, 1, 0.9), preserveAspect=True), 0, 0, size * 0.5, size * 0.5)
    return b


def touch_button(parent, name, control, x, y, size, anchor, icon):
    """Holds the named control (packages/touch_controls) while pressed."""
    return face(parent, name, x, y, size, anchor, icon).add("TouchButton", buttonName=control)


def player_button(parent, name, method, x, y, size, anchor, icon, **argument):
    """A button whose click sends `method` to the player (the object tagged "Player")."""
    b = face(parent, name, x, y, size, anchor, icon).add("Button")
    b.add("ButtonMessage", method=method, targetTag="Player", **argument)
    return b


def counter(button, value="3"):
    """A count in the button's top-right corner (the kit counters)."""
    badge = at(image(node("Badge", button), "hud/badge"), 0, 0, 44, 44, (1, 0))
    return fill(text(node("Count", badge), value, 24, MIDDLE_CENTER, True))


def tick(button):
    """The tick shown while an aim-assist option is on."""
    return at(image(node("Tick", button, active=False), "ui/icon_check"), -2, -2, 42, 42, (1, 1))


# Parts of the HUD ---------------------------------------------------------------------

def overlays_below(root):
    """Full-screen pictures under the controls: the scope and the pain flash."""
    scope = fill(node("ScopeOverlay", root, active=False))
    black = (0, 0, 0, 1)
    # A square lens as tall as the reference box, black bars to every edge around it.
    centred(image(node("Lens", scope), "hud/scope"), 0, 0, 720, 720)
    image(rect(node("Left", scope), (0, 0), (0.5, 1), (0, 0.5), (0, 0), (-360, 0)), color=black)
    image(rect(node("Right", scope), (0.5, 0), (1, 1), (1, 0.5), (0, 0), (-360, 0)), color=black)
    image(rect(node("Top", scope), (0, 0), (1, 0.5), (0.5, 0), (0, 0), (0, -360)), color=black)
    image(rect(node("Bottom", scope), (0, 0.5), (1, 1), (0.5, 1), (0, 0), (0, -360)), color=black)
    pain = fill(node("PainOverlay", root, active=False))
    image(pain, "hud/pain", color=(0.85, 0.05, 0.02, 0.55))
    gift_bg = fill(node("WeaponGiftPanelBG", root, active=False))
    image(gift_bg, color=(0.02, 0.03, 0.05, 0.45))
    return scope, pain, gift_bg


def aim(root):
    """The crosshair and the hit marker: on the whole screen, since the player puts
    their anchors at the aim's viewport position."""
    cross = centred(node("Crosshair", root), 0, 0, 48, 48)
    image(cross, "hud/crosshair", color=(1, 1, 1, 0.9))
    hit = centred(node("HitMarker", root), 0, 0, 56, 56)
    hit.add_disabled("Image", sprite="textures/hud/hitmarker", color=[1, 1, 1, 0.7], raycastTarget=False)
    return cross, hit


def health(safe):
    panel = at(image(node("Health", safe), "ui/panel_dark", color=(1, 1, 1, 0.75)), 16, 16, 256, 104)
    shadowed(panel, "HealthLabel", "HEALTH", 16, 8, 130, 34, 24, color=HEALTH_COLOR, health_text=True)
    back = at(image(node("HealthBar", panel), "ui/bar_back"), 16, 54, 150, 30)
    fill(image(node("Fill", back), "ui/bar_fill_green", fillMethod=1, fillOrigin=0, fillAmount=1.0), 2)
    label(panel, "HealthPercent", "100", 168, 46, 52, 46, 30, MIDDLE_RIGHT)
    label(panel, "PercentSign", "%", 220, 46, 24, 46, 22, MIDDLE_LEFT, color=(0.75, 0.8, 0.88, 1))
    return panel


def meters(safe):
    """Hunger and thirst: each a value label with its shadow, the label carrying its
    caption, all hidden while the meter is off; at the bottom centre between the stick
    and the buttons."""
    bottom = (0.5, 1)
    for i, (name, caption) in enumerate([("Hunger", "HUNGER"), ("Thirst", "THIRST")]):
        group = at(node(name, safe), -85 + i * 170, -24, 150, 40, bottom)
        value, _ = shadowed(group, name + "Label", "0", 100, 0, 50, 40, 24, MIDDLE_RIGHT, active=False,
                            health_text=True)
        label(value, "Caption", caption, -100, 0, 100, 40, 20, MIDDLE_LEFT, color=(0.75, 0.8, 0.88, 1))


def texts(safe):
    """The help line and the wave and warm-up labels (hidden unless the kit's wave game
    type is on), under the weapon buttons."""
    top = (0.5, 0)
    shadowed(safe, "HelpLabel", "Left stick moves, drag right to look; tap USE at a pickup", 0, 136, 700, 30, 20,
             MIDDLE_CENTER, (0.9, 0.92, 0.95, 0.9), top)
    shadowed(safe, "WaveLabel", "WAVE 1", -130, 172, 240, 40, 30, MIDDLE_CENTER, (1.0, 0.83, 0.3, 1), top,
             active=False)
    shadowed(safe, "WarmupLabel", "WARM UP 10", 130, 172, 240, 40, 30, MIDDLE_CENTER, (1.0, 0.83, 0.3, 1), top,
             active=False)


def aim_assist(safe):
    auto = player_button(safe, "AutoFireButton", "AutoFireToggle", 16, 136, TOUCH, (0, 0), "hud/icon_auto_fire")
    auto_tick = tick(auto)
    assist = player_button(safe, "TargetAssistButton", "TargetAssistToggle", 16 + TOUCH + 12, 136, TOUCH, (0, 0),
                           "hud/icon_target_assist")
    assist_tick = tick(assist)
    # Off until the player says otherwise: red, as the player colours them.
    for b in (auto, assist):
        next(c for c in b.components if c["type"] == "Image")["fields"]["color"] = list(RED)
    return auto, auto_tick, assist, assist_tick


def left_hand(safe):
    """The move stick in the bottom-left corner and the left fire button above it."""
    corner = (0, 1)
    zone = at(node("MoveStick", safe), 16, -16, 330, 300, corner)
    image(zone, color=(1, 1, 1, 0), raycast=True)
    base = centred(image(node("Base", zone), "hud/stick_base"), 0, 0, 220, 220)
    knob = centred(image(node("Knob", base), "hud/stick_knob"), 0, 0, 100, 100)
    zone.add("TouchStick", horizontalAxis="Joystick Move X", verticalAxis="Joystick Move Y", radius=80.0,
             centerOnPress=False, knob=knob.path)
    touch_button(safe, "FireLeft", "Fire", 30, -(16 + 300 + GAP), 130, corner, "hud/icon_fire")


def right_hand(safe):
    """Fire, reload, crouch, zoom, jump, use, grenade and the health kit, fanned out
    from the bottom-right corner within reach of the right thumb."""
    corner = (1, 1)
    step = TOUCH + GAP
    touch_button(safe, "Fire", "Fire", -30, -40, BIG, corner, "hud/icon_fire")
    x1 = -(30 + BIG + GAP)          # the column left of the fire button
    touch_button(safe, "Reload", "Reload", x1, -40, TOUCH, corner, "hud/icon_reload")
    touch_button(safe, "Crouch", "Crouch", x1 - step, -40, TOUCH, corner, "hud/icon_crouch")
    touch_button(safe, "Zoom", "Zoom", x1, -40 - step, TOUCH, corner, "hud/icon_zoom")
    touch_button(safe, "Jump", "Jump", -30, -(40 + BIG + GAP), TOUCH, corner, "hud/icon_jump")
    x2 = -(30 + TOUCH + GAP)
    touch_button(safe, "Use", "Use", x2, -(40 + BIG + GAP) - 68, TOUCH, corner, "hud/icon_use")
    grenade = touch_button(safe, "Grenade", "Throw Grenade", -30, -(40 + BIG + GAP) - step, TOUCH, corner,
                           "hud/icon_grenade")
    grenades = counter(grenade)
    # The injection: InputControl.SetValueInjectHold(true) on the player.
    kit = player_button(safe, "HealthKit", "SetValueInjectHold", x2, -(40 + BIG + GAP) - 68 - step, TOUCH, corner,
                        "hud/icon_health", argumentType=1, boolArgument=True)
    kits = counter(kit)
    return kits, grenades


def minimap(safe):
    """The map (prefabs/mission/Minimap.json: the top-down picture turning with the
    player, the icons of tracked objects and the soldiers' dots) on the right, between
    the help line and the right-hand buttons; it takes no touches, so looking works
    over it."""
    # Its own size (220): the picture, the dots and the icons are scaled for it.
    return at(Placed("prefabs/mission/Minimap.json", "Minimap", safe), -280, 208, 220, 220, (1, 0))


def top_row(safe):
    """The pause button at the top right and the weapon buttons at the top centre."""
    touch_button(safe, "Pause", "Pause", -30, 16, TOUCH, (1, 0), "hud/icon_pause")
    width = len(WEAPONS) * TOUCH + (len(WEAPONS) - 1) * 8
    row = at(node("Weapons", safe), 0, 16, width, TOUCH, (0.5, 0))
    for i, weapon_id in enumerate(WEAPONS):
        b = at(node(weapon_id, row), i * (TOUCH + 8), 0, TOUCH, TOUCH)
        image(b, "ui/panel_dark", color=(1, 1, 1, 0.8), raycast=True)
        b.add("Button")
        icon = centred(image(node("Icon", b), "WeaponIcons/" + weapon_id, preserveAspect=True), 0, -8, 96, 60)
        label(b, "Number", str(i + 1), 8, 80, 40, 28, 18, MIDDLE_LEFT, color=(0.75, 0.8, 0.88, 1))
        selected = fill(image(node("Selected", b, active=False), "ui/current_marker", color=(1, 1, 1, 0.8)), -4)
        locked = fill(node("Locked", b, active=False))
        image(locked, color=(0.05, 0.06, 0.08, 0.55))
        centred(image(node("Lock", locked), "ui/icon_lock", preserveAspect=True), 0, 0, 40, 40)
        b.add("WeaponComponent", weapon="data/weapons/%s.json" % weapon_id, weaponButton=b.path,
              weaponIcon=icon.path, LockedGo=locked.path, Selected=selected.path)


def pickups(safe):
    """The mission's pickup buttons (shown while the player stands at the pickup) and
    the pickup notice, at the bottom centre."""
    bottom = (0.5, 1)
    names = [("PickupWeaponButton", "ui/type_assault"), ("PickupHealthButton", "hud/icon_health"),
             ("PickupGrenadeButton", "hud/icon_grenade")]
    for i, (name, icon) in enumerate(names):
        b = face(safe, name, (i - 1) * (TOUCH + 16), -90, TOUCH, bottom, icon, active=False)
        b.add("Button")
    notice = at(node("PickupNotice", safe, active=False), 0, -220, 260, 70, bottom)
    image(notice, "ui/panel_dark", color=(1, 1, 1, 0.85))
    at(image(node("Picture", notice), "ui/coin", preserveAspect=True), 10, 8, 54, 54)
    label(notice, "Text", "+1", 74, 0, 176, 70, 30, MIDDLE_LEFT, color=(1.0, 0.83, 0.3, 1))


def gift_panel(root):
    """The weapon-gift choice, open while the player stands at a gift box. It covers
    only the middle of the screen, so the player can still walk away (which closes it)."""
    panel = fill(node("WeaponGiftPanel", root, active=False))
    safe = safe_area(panel)
    box = at(image(node("Box", safe), "ui/panel_dark"), 0, 136, 560, 300, (0.5, 0))
    label(box, "Title", "CHOOSE YOUR WEAPON", 0, 6, 560, 40, 26, MIDDLE_CENTER)
    for i, (weapon_id, number) in enumerate(GIFTS):
        b = at(node("Gift%d" % (i + 1), box), 20 + i * 180, 50, 160, 120)
        image(b, "ui/panel_light", raycast=True)
        b.add("Button")
        centred(image(node("Icon", b), "WeaponIcons/" + weapon_id, preserveAspect=True), 0, -12, 140, 70)
        label(b, "Name", weapon_id, 0, 86, 160, 30, 20, MIDDLE_CENTER)
        # The gift box's action (WeaponBoxGift.SelectWeapon with the weapon number).
        b.add("ButtonMessage", method="SelectWeapon", target=b.path, argumentType=2, intArgument=number)
    close = at(node("CloseButton", box), 160, 180, 240, TOUCH)
    image(close, "ui/button_gray", raycast=True)
    close.add("Button")
    close.add("ButtonMessage", method="HideWeaponsGiftPanel", targetTag="Player")
    fill(text(node("Label", close), "CLOSE", 28, MIDDLE_CENTER, True))
    return panel


def kit_menu(root):
    """The kit's in-mission menu: resume (the "Main Menu" control, as Tab) and restart."""
    menu = fill(node("KitMenu", root, active=False))
    image(menu, color=(0, 0, 0, 0.6), raycast=True)
    menu.add("ModalLayer")
    box = centred(image(node("Box", safe_area(menu)), "ui/panel_dark"), 0, 0, 520, 330)
    label(box, "Title", "MENU", 0, 20, 520, 60, 40, MIDDLE_CENTER)
    resume = at(node("ResumeButton", box), 30, 110, 220, TOUCH + 8)
    image(resume, "ui/button_green", raycast=True)
    resume.add("TouchButton", buttonName="Main Menu")
    fill(text(node("Label", resume), "RESUME", 28, MIDDLE_CENTER, True))
    restart = at(node("RestartButton", box), 270, 110, 220, TOUCH + 8)
    image(restart, "ui/button_orange", raycast=True)
    restart.add("Button")
    restart.add("ButtonMessage", method="RestartMap", targetTag="Player")
    fill(text(node("Label", restart), "RESTART", 28, MIDDLE_CENTER, True))
    label(box, "Hint", "Tab opens and closes this menu", 0, 250, 520, 40, 20, MIDDLE_CENTER, False,
          (0.75, 0.8, 0.88, 1))
    return menu


def hud():
    root = HudNode(HUD)
    canvas(root, 5)
    overlays_below(root)
    aim(root)
    safe = safe_area(root)
    # The look area first, so every control drawn after it takes its own touches.
    look = rect(node("LookArea", safe), (0.5, 0), (1, 1), (0.5, 0.5), (0, 0), (0, 0))
    image(look, color=(1, 1, 1, 0), raycast=True)
    look.add("TouchLookArea", horizontalAxis="Mouse X", verticalAxis="Mouse Y", dragScale=0.1)
    minimap(safe)
    health(safe)
    meters(safe)
    texts(safe)
    aim_assist(safe)
    left_hand(safe)
    right_hand(safe)
    top_row(safe)
    pickups(safe)
    gift_panel(root)
    kit_menu(root)
    fade = fill(node("FadeOverlay", root, active=False))
    image(fade, color=(0, 0, 0, 1))
    return root


# Wiring for the scenes that place the HUD -----------------------------------------------

def paths(hud_name=HUD):
    """Object paths of the HUD's elements as a scene that places it under `hud_name`
    refers to them."""
    s = hud_name + "/Safe"
    return {
        "crosshair": hud_name + "/Crosshair", "hitmarker": hud_name + "/HitMarker",
        "scope": hud_name + "/ScopeOverlay", "pain": hud_name + "/PainOverlay",
        "fade": hud_name + "/FadeOverlay", "kitMenu": hud_name + "/KitMenu",
        "giftPanel": hud_name + "/WeaponGiftPanel", "giftPanelBG": hud_name + "/WeaponGiftPanelBG",
        "gifts": [hud_name + "/WeaponGiftPanel/Safe/Box/Gift%d" % (i + 1) for i in range(len(GIFTS))],
        "healthLabel": s + "/Health/HealthLabel", "healthLabelShadow": s + "/Health/HealthLabelShadow",
        "healthBar": s + "/Health/HealthBar/Fill", "healthPercent": s + "/Health/HealthPercent",
        "hungerLabel": s + "/Hunger/HungerLabel", "hungerLabelShadow": s + "/Hunger/HungerLabelShadow",
        "thirstLabel": s + "/Thirst/ThirstLabel", "thirstLabelShadow": s + "/Thirst/ThirstLabelShadow",
        "helpLabel": s + "/HelpLabel", "helpLabelShadow": s + "/HelpLabelShadow",
        "waveLabel": s + "/WaveLabel", "waveLabelShadow": s + "/WaveLabelShadow",
        "warmupLabel": s + "/WarmupLabel", "warmupLabelShadow": s + "/WarmupLabelShadow",
        "healthKitText": s + "/HealthKit/Badge/Count", "grenadesKitText": s + "/Grenade/Badge/Count",
        "healthKitButton": s + "/HealthKit", "grenadeButton": s + "/Grenade",
        "autoFireBtn": s + "/AutoFireButton", "autoFireTick": s + "/AutoFireButton/Tick",
        "targetAssistBtn": s + "/TargetAssistButton", "targetAssistTick": s + "/TargetAssistButton/Tick",
        "pickupBtn": s + "/PickupWeaponButton", "pickupHealthBtn": s + "/PickupHealthButton",
        "pickupGrenadeBtn": s + "/PickupGrenadeButton", "pickupNotice": s + "/PickupNotice",
    }


def player_fields(hud_name=HUD, player_name="Player"):
    """The FPSPlayer fields that point into the HUD, with the HUD's pictures and the
    player's grenade weapon, for a scene that places the HUD as `hud_name` and the
    game's player prefab as `player_name`."""
    p = paths(hud_name)
    return {
        "painFadeObj": p["pain"], "levelLoadFadeObj": p["fade"], "hudCanvasObj": hud_name,
        "helpGuiObj": p["helpLabel"], "helpGuiObjShadow": p["helpLabelShadow"],
        "hungerUiObj": p["hungerLabel"], "hungerUiObjShadow": p["hungerLabelShadow"],
        "thirstUiObj": p["thirstLabel"], "thirstUiObjShadow": p["thirstLabelShadow"],
        "waveUiObj": p["waveLabel"], "waveUiObjShadow": p["waveLabelShadow"],
        "warmupUiObj": p["warmupLabel"], "warmupUiObjShadow": p["warmupLabelShadow"],
        "healthUiObj": p["healthLabel"], "healthUiObjShadow": p["healthLabelShadow"],
        "crosshairUiObj": p["crosshair"], "hitmarkerUiObj": p["hitmarker"],
        "aimingReticle": "textures/hud/crosshair", "hitmarkerReticle": "textures/hud/hitmarker",
        "pickupReticle": "textures/hud/reticle_use", "swapReticle": "textures/hud/reticle_swap",
        "noPickupReticle": "textures/hud/reticle_none", "hitMarker": "synth/Hit",
        "healthbar": p["healthBar"], "healthText": p["healthPercent"],
        "grenadeWeaponBehavior": player_name + "/Head/Main Camera/Weapon Pivot/Weapons/Grenade",
        "healthKitText": p["healthKitText"], "grenadesKitText": p["grenadesKitText"],
        "autoFireBtn": p["autoFireBtn"], "targetAssistBtn": p["targetAssistBtn"],
        "autoFireTick": p["autoFireTick"], "targetAssistTick": p["targetAssistTick"],
    }


def player_overrides(hud_name=HUD, player_name="Player"):
    """Component entries for a placed player prefab (the game's, prefabs/player): the
    FPSPlayer's HUD fields, and the kit's pain flash, level-load fade and menu on the
    HUD's overlays."""
    p = paths(hud_name)
    return [
        {"type": "FPSPlayer", "fields": player_fields(hud_name, player_name)},
        {"type": "PainFade", "fields": {"painImage": p["pain"]}},
        {"type": "LevelLoadFade", "fields": {"fadeImage": p["fade"]}},
        {"type": "KitMenu", "path": "Head", "fields": {"menuRoot": p["kitMenu"]}},
    ]


def map_overrides(player_name="Player"):
    """Component entries for the placed HUD: the map centres on the player's body (the
    kit's FirstPersonBody, which turns with the view's heading and does not tip with the
    pitch), so the map turns as the player looks around; the player's root never turns."""
    return [{"type": "MinimapSystem", "path": "Safe/Minimap", "fields": {"m_mapFocus": player_name + "/Body"}}]


def hub_overrides(gift_boxes=(), hud_name=HUD, weapons_path="Player/Head/Main Camera/Weapon Pivot/Weapons"):
    """The UIManager entry for a placed mission hub: the HUD's gift panel, scope and
    pickup notice, the scene's gift boxes (the objects tagged "WeaponGift" whose
    triggers open the panel; all are hidden once a weapon is chosen) and the player's
    weapon inventory."""
    p = paths(hud_name)
    return [{"type": "UIManager", "fields": {
        "playerWeapons": weapons_path, "weaponGiftPanel": p["giftPanel"], "weaponGiftPanelBG": p["giftPanelBG"],
        "zoomImage": p["scope"], "giftBoxes": list(gift_boxes), "onPickupShow": p["pickupNotice"]}}]


def dumps(doc):
    out = json.dumps(doc, indent=2)
    # Number lists (positions, sizes, colours) on one line.
    return re.sub(r"\[\s+([-0-9.eE,\s]+?)\s+\]",
                  lambda m: "[" + ", ".join(v.strip() for v in m.group(1).split(",")) + "]", out) + "\n"


def main():
    assets = sys.argv[1] if len(sys.argv) > 1 else "assets"
    path = os.path.join(assets, "prefabs", "mission", HUD + ".json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(dumps({"object": hud().json()}))


if __name__ == "__main__":
    main()
