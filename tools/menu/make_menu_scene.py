#!/usr/bin/env python3
"""Writes the menu scene (assets/scenes/Menu.json): the screens' canvas (home, campaign
map, shop, loading panel), the top bar, the information panel and the 3D backdrop.

    python3 tools/menu/make_menu_scene.py [asset folder]   (default: assets/)

The campaign (the GameManager object) and the placements of prefabs are read from the
existing file and written back unchanged, so they can be edited in the file itself.

Layout: 1280 x 720 layout units, x right, y down. Buttons are at least 64 units tall.
The canvases expand (Canvas screenMatchMode Expand): the 1280 x 720 box always fits the
screen's safe area, and on other shapes the canvas is wider (20:9, 21:9) or taller (4:3).
So every screen keeps its controls under a SafeArea element and anchors each group to
the edge or corner it belongs to: the top bar to the top, side columns to their sides,
bottom buttons to the bottom; backgrounds and lists stretch.

The order of the root objects is the order in which the screens first run (Start):
GameManager, then the screens' canvas with the home screen before the map and the shop,
then the top bar and the information panel, then the placed prefabs.
"""
import json
import os
import re
import sys

MIDDLE_LEFT, MIDDLE_CENTER, MIDDLE_RIGHT = 3, 4, 5
UPPER_LEFT, UPPER_CENTER = 0, 1
HORIZONTAL = 1

TEXT_COLOR = [0.95, 0.96, 0.98, 1.0]
DIM_TEXT = [0.75, 0.8, 0.88, 1.0]
GOLD = [1.0, 0.83, 0.3, 1.0]


class Node:
    def __init__(self, name, parent=None, active=True, ui=True, layer=None, tag=None):
        self.name, self.parent, self.active, self.ui = name, parent, active, ui
        self.layer, self.tag = layer, tag
        self.components, self.children, self.transform = [], [], None
        if parent:
            parent.children.append(self)

    @property
    def path(self):
        return self.name if self.parent is None else self.parent.path + "/" + self.name

    def add(self, type_name, **fields):
        self.components.append({"type": type_name, "fields": fields})
        return self

    def json(self):
        o = {"name": self.name}
        if self.tag:
            o["tag"] = self.tag
        if self.ui:
            o["layer"] = "UI"
        elif self.layer is not None:
            o["layer"] = self.layer
        if not self.active:
            o["active"] = False
        if self.transform:
            o["transform"] = self.transform
        if self.components:
            o["components"] = [
                {"type": c["type"], "fields": c["fields"]} if c["fields"] else {"type": c["type"]}
                for c in self.components
            ]
        if self.children:
            o["children"] = [c.json() for c in self.children]
        return o


# Layout helpers -------------------------------------------------------------------------

def rect(node, anchor_min, anchor_max, pivot, pos, size):
    node.add("RectTransform", anchorMin=list(anchor_min), anchorMax=list(anchor_max), pivot=list(pivot),
             anchoredPosition=list(pos), sizeDelta=list(size))
    return node


def at(node, x, y, w, h, anchor=(0, 0)):
    """Fixed box: its `anchor` corner at (x, y) from the same corner of the parent."""
    return rect(node, anchor, anchor, anchor, (x, y), (w, h))


def centred(node, x, y, w, h):
    """Fixed box centred (x, y) from the parent's centre."""
    return rect(node, (0.5, 0.5), (0.5, 0.5), (0.5, 0.5), (x, y), (w, h))


def safe_area(parent):
    """A child that the UI places on the screen's safe area (no cut-outs, no bars)."""
    n = fill(Node("Safe", parent))
    return n.add("SafeArea")


def canvas(node, sort_order):
    """A root canvas that expands: the reference box fits the safe area on every shape."""
    return node.add("Canvas", sortOrder=sort_order, screenMatchMode=1)


def stretch(node, left, top, right, bottom):
    """Fills the parent less the given margins."""
    return rect(node, (0, 0), (1, 1), (0, 0), (left, top), (-left - right, -top - bottom))


def fill(node, inset=0):
    return rect(node, (0, 0), (1, 1), (0.5, 0.5), (0, 0), (-2 * inset, -2 * inset))


def top_strip(node, height, y=0):
    """Full width of the parent, `height` tall, `y` from its top."""
    return rect(node, (0, 0), (1, 0), (0, 0), (0, y), (0, height))


def image(node, sprite="", color=(1, 1, 1, 1), raycast=False, **extra):
    fields = {"color": list(color), "raycastTarget": raycast}
    if sprite:
        fields["sprite"] = "textures/" + sprite
    fields.update(extra)
    return node.add("Image", **fields)


def text(node, value, size, align=MIDDLE_CENTER, bold=False, color=TEXT_COLOR, wrap=True):
    return node.add("Text", text=value, fontSize=size, alignment=align, bold=bold, color=list(color), wrap=wrap)


def label(parent, name, value, x, y, w, h, size, align=MIDDLE_CENTER, bold=False, color=TEXT_COLOR, anchor=(0, 0)):
    n = at(Node(name, parent), x, y, w, h, anchor)
    return text(n, value, size, align, bold, color)


def button(parent, name, caption, x, y, w, h, sprite="ui/button_blue", size=28, anchor=(0, 0), icon=None,
           active=True):
    """A button with a picture and a centred caption (child "Label"); an icon (child
    "Icon") sits on the left when given."""
    b = at(Node(name, parent, active=active), x, y, w, h, anchor)
    image(b, sprite, raycast=True)
    b.add("Button")
    if icon:
        at(image(Node("Icon", b), icon, preserveAspect=True), 14, (h - 44) / 2, 44, 44)
        caption_node = text(Node("Label", b), caption, size, MIDDLE_CENTER, True)
        rect(caption_node, (0, 0), (1, 1), (0.5, 0.5), (28, 0), (-64, 0))
    elif caption:
        fill(text(Node("Label", b), caption, size, MIDDLE_CENTER, True))
    return b


def icon_button(parent, name, icon, x, y, sprite, anchor=(1, 0)):
    b = at(Node(name, parent), x, y, 72, 64, anchor)
    image(b, sprite, raycast=True)
    b.add("Button")
    centred(image(Node("Icon", b), icon, preserveAspect=True), 0, 0, 40, 40)
    return b


def bar(parent, name, x, y, w, h, fill_sprite, amount=0.0):
    """A stat or progress bar: a back picture and a horizontally filled child "Fill"."""
    back = at(image(Node(name, parent), "ui/bar_back"), x, y, w, h)
    f = fill(Node("Fill", back), 2)
    image(f, fill_sprite, fillMethod=HORIZONTAL, fillOrigin=0, fillAmount=amount)
    return back, f


def modal(node, *back_buttons):
    """Makes `node` (a full-screen backdrop) a modal layer whose back key presses the
    first shown of `back_buttons`."""
    node.add("ModalLayer")
    return back_key(node, *back_buttons)


def back_key(node, *back_buttons):
    node.add("BackKeyTarget", buttons=[b.path for b in back_buttons])
    return node


def dialog(parent, name, question, yes, no, yes_sprite="ui/button_red"):
    """A dimmed full-screen question with a yes and a no button; starts hidden. A
    modal layer; the back key answers no."""
    d = fill(Node(name, parent, active=False))
    image(d, color=(0, 0, 0, 0.6), raycast=True)
    box = centred(Node("Box", safe_area(d)), 0, 0, 600, 300)
    image(box, "ui/panel_dark")
    label(box, "Question", question, 20, 30, 560, 130, 30, MIDDLE_CENTER, True)
    no_button = button(box, "No", no, 60, 190, 220, 80, "ui/button_gray", 30)
    button(box, "Yes", yes, 320, 190, 220, 80, yes_sprite, 30)
    modal(d, no_button)
    return d


# Screens --------------------------------------------------------------------------------

def home_screen(canvas):
    home = fill(Node("Home", canvas))
    root = fill(Node("Root", home, active=False))
    shade = fill(Node("Shade", root))
    image(shade, color=(0.02, 0.03, 0.06, 0.35))
    safe = safe_area(root)
    # Title at the top left, under the top bar.
    label(safe, "Title", "FERROWIND", 40, 100, 640, 80, 64, MIDDLE_LEFT, True)
    label(safe, "Subtitle", "Hold the line. Finish the campaign.", 44, 172, 640, 36, 24, MIDDLE_LEFT, False, DIM_TEXT)

    # The screens' column at the bottom left, 40 units from the bottom (offsets are to
    # each button's bottom-left corner).
    left = (0, 1)
    shop = button(safe, "ShopButton", "SHOP", 40, -40 - 3 * 96, 300, 84, "ui/button_orange", 30, anchor=left)
    talents = button(safe, "TalentsButton", "TALENTS", 40, -40 - 2 * 96, 300, 84, "ui/button_blue", 30,
                     anchor=left)
    daily = button(safe, "DailyBonusButton", "DAILY BONUS", 40, -40 - 96, 300, 84, "ui/button_blue", 30,
                   anchor=left)
    badge = at(image(Node("RewardBadge", daily, active=False), "ui/badge"), 262, -10, 44, 44)
    ranking = button(safe, "RankingButton", "RANKINGS", 40, -40, 300, 84, "ui/button_blue", 30, anchor=left)

    # FREE COINS and PLAY at the bottom right.
    right = (1, 1)
    ad = button(safe, "AdButton", "FREE COINS", -40, -40 - 124 - 16, 300, 84, "ui/button_orange", 28,
                icon="ui/icon_video", anchor=right)
    ad.add("FreeCoinsComponent", coins=100)  # a rewarded video for coins; the home screen attaches nothing
    play = button(safe, "CompaignButton", "PLAY", -40, -40, 300, 124, "ui/button_green", 52, anchor=right)

    # The campaign's progress at the bottom centre.
    progress = at(image(Node("Progress", safe), "ui/panel_dark"), 0, -40, 500, 100, (0.5, 1))
    label(progress, "Label", "Campaign progress", 20, 10, 300, 34, 24, MIDDLE_LEFT, False, DIM_TEXT)
    _, progress_fill = bar(progress, "Bar", 20, 54, 340, 30, "ui/bar_fill_green")
    percentage = label(progress, "Percentage", "0%", 370, 38, 110, 56, 40, MIDDLE_RIGHT, True)

    # The back key on the home screen asks whether to quit, as the top bar's exit does.
    root.add("BackKeyTarget", buttons=[TOP_BAR_EXIT])
    home.add("HomeWidget", homeWidget=root.path, RankingButton=ranking.path, TallentsButton=talents.path,
             DailyBonusButton=daily.path, ShopButton=shop.path, CompaignButton=play.path, AdButton=ad.path,
             progressImage=progress_fill.path, percentageText=percentage.path,
             rewardAvailableNotification=badge.path)
    return home


def map_screen(canvas):
    screen = fill(Node("Map", canvas))
    root = fill(Node("Root", screen, active=False))
    image(fill(Node("Background", root)), color=(0.07, 0.09, 0.13, 1.0), raycast=True)
    safe = safe_area(root)
    back = button(safe, "BackButton", "BACK", 20, 96, 160, 64, "ui/button_gray", 28)
    label(safe, "Title", "CAMPAIGN", 200, 96, 600, 64, 40, MIDDLE_LEFT, True)
    label(safe, "Hint", "Tap an episode to show its levels", -20, 96, 460, 64, 22, MIDDLE_RIGHT, False, DIM_TEXT,
          anchor=(1, 0))

    # The episodes fill the rest of the screen.
    scroll = stretch(Node("ScrollView", safe), 20, 170, 20, 10)
    viewport = fill(Node("Viewport", scroll)).add("RectMask")
    content = top_strip(Node("Content", viewport), 0)
    scroll.add("ScrollRect", content=content.path, viewport=viewport.path, horizontal=False, vertical=True)

    templates = fill(Node("Templates", root, active=False))

    # Level button: the wave moves it up and down around the row's middle line.
    level = rect(Node("LevelButton", templates), (0, 0.5), (0, 0.5), (0, 0.5), (0, 0), (76, 76))
    image(level, "ui/level_button", raycast=True)
    level.add("Button")
    current = fill(image(Node("Current", level, active=False), "ui/current_marker"), -12)
    level_text = fill(text(Node("Label", level), "1-1", 26, MIDDLE_CENTER, True))
    completed = at(image(Node("Completed", level, active=False), "ui/icon_check"), 50, -10, 34, 34)
    locked = fill(image(Node("Locked", level, active=False), color=(0.05, 0.06, 0.08, 0.35)))
    at(image(Node("Icon", locked), "ui/icon_lock", preserveAspect=True), 48, 48, 26, 26)
    level.add("LockedShake")  # a tap while locked shakes the button
    level.add("MapLevelComponent", mapLevelButton=level.path, completedMarker=completed.path,
              currentMarker=current.path, lockedMarker=locked.path, LevelText=level_text.path, LevelNo=0)

    # Episode cell.
    cell = top_strip(Node("MapCell", templates), 250)
    image(fill(Node("Frame", cell)), "ui/panel_dark")
    header = at(Node("Header", cell), 10, 10, 320, 230)
    image(header, "ui/panel_light", raycast=True)
    header.add("Button")
    picture = at(image(Node("Picture", header), "Episodes/0"), 10, 10, 300, 140)
    name = label(header, "Name", "Episode 1", 10, 150, 300, 32, 28, MIDDLE_CENTER, True)
    # The bar and its two-line label side by side, inside the header's frame.
    progress = at(Node("Progress", header), 10, 182, 300, 44)
    _, progress_fill = bar(progress, "Bar", 4, 14, 160, 16, "ui/bar_fill_green")
    value = label(progress, "Value", "Completed\n0%", 172, 0, 124, 44, 17, MIDDLE_CENTER, False, GOLD)

    # Right of the header, as wide as the cell allows.
    info = rect(Node("LockedInfo", cell, active=False), (0, 0), (1, 0), (0, 0), (350, 20), (-370, 100))
    at(image(Node("Lock", info), "ui/icon_lock", preserveAspect=True), 0, 18, 64, 64)
    hint = label(info, "Text", "Complete Episode 1 Level 5", 84, 0, 786, 100, 32, MIDDLE_LEFT, True)
    info.add("LockedShake")  # shaken by a tap on a locked episode
    video = button(cell, "WatchVideoButton", "UNLOCK: WATCH VIDEO", 350, 136, 460, 84, "ui/button_orange", 26,
                   icon="ui/icon_video", active=False)

    row = rect(Node("Levels", cell), (0, 0), (1, 0), (0, 0), (350, 10), (-370, 230))
    row_content = fill(Node("Content", row), 6)
    cell.add("MapCellComponent", MapCell=header.path, EpisodeNameText=name.path, EpisodeUnlockInfoText=hint.path,
             ProgressValueText=value.path, levelsRow=row.path, progressDisplay=progress.path,
             unlockInfoDisplay=info.path, watchVideoButton=video.path, LevelsScrollContent=row_content.path,
             progressFillImage=progress_fill.path, episodeImage=picture.path, mapLevelTemplate=level.path,
             levelSpacing=86.0)

    back_key(root, back)
    screen.add("MapWidget", mapWidget=root.path, backButton=back.path, startGameButton=None,
               mapScrollContent=content.path, mapCellTemplate=cell.path, cellSpacing=262.0)
    return screen


# The top bar's exit button (built by top_bar below).
TOP_BAR_EXIT = "TopBar/Bar/Safe/Strip/ExitButton"

WEAPONS = ["AK47", "M9", "MP5", "M4", "Deagle", "SVD"]
TYPES = [("Pistol", "ui/type_pistol"), ("Assualt", "ui/type_assault"), ("Sniper", "ui/type_sniper"),
         ("Submachine", "ui/type_submachine")]


def shop_screen(canvas, preview_models):
    screen = fill(Node("Shop", canvas))
    root = fill(Node("Root", screen, active=False))
    image(fill(Node("Background", root)), color=(0.08, 0.09, 0.12, 1.0), raycast=True)
    safe = safe_area(root)
    back = button(safe, "BackButton", "BACK", 20, 96, 160, 64, "ui/button_gray", 28)
    label(safe, "Title", "WEAPON SHOP", 200, 96, 600, 64, 40, MIDDLE_LEFT, True)

    # The weapon list down the left side.
    scroll = rect(Node("List", safe), (0, 0), (0, 1), (0, 0), (20, 176), (420, -190))
    image(fill(Node("Frame", scroll)), "ui/panel_dark")
    viewport = fill(Node("Viewport", scroll), 8).add("RectMask")
    content = top_strip(Node("Content", viewport), 0)
    scroll.add("ScrollRect", content=content.path, viewport=viewport.path, horizontal=False, vertical=True)

    templates = fill(Node("Templates", root, active=False))
    cell = top_strip(Node("WeaponCell", templates), 110)
    image(cell, "ui/panel_light", raycast=True)
    cell.add("Button")
    # The weapon the details show: a gold wash under everything else of the cell.
    tapped = fill(image(Node("Tapped", cell, active=False), color=(1.0, 0.8, 0.25, 0.28)))
    icon = at(image(Node("Icon", cell), "WeaponIcons/AK47", preserveAspect=True), 10, 6, 190, 70)
    weapon_name = label(cell, "Name", "AK47", 14, 76, 190, 28, 20, MIDDLE_LEFT, True)
    badges = []
    for type_name, sprite in TYPES:
        b = at(Node(type_name, cell, active=False), 222, 12, 120, 60)
        at(image(Node("Picture", b), sprite, color=DIM_TEXT, preserveAspect=True), 0, 0, 120, 40)
        label(b, "Name", type_name.upper(), 0, 38, 120, 24, 16, MIDDLE_CENTER, False, DIM_TEXT)
        badges.append(b)
    selected = fill(Node("Selected", cell, active=False))
    image(fill(Node("Glow", selected)), color=(0.32, 0.82, 0.45, 0.22))
    label(selected, "Text", "EQUIPPED", 222, 74, 170, 30, 20, MIDDLE_CENTER, True, [0.45, 0.95, 0.55, 1.0])
    locked = at(image(Node("Locked", cell, active=False), "ui/icon_lock", preserveAspect=True), 352, 16, 44, 44)
    # The price, where an owned weapon shows EQUIPPED (only the equipped one does).
    price = at(Node("Price", cell, active=False), 222, 74, 170, 30)
    at(image(Node("Coin", price), "ui/coin", preserveAspect=True), 18, 2, 26, 26)
    price_text = label(price, "Amount", "0", 50, 0, 120, 30, 22, MIDDLE_LEFT, True, GOLD)
    cell.add("WeaponCell", gunIcon=icon.path, gunButton=cell.path, selectedMask=selected.path, locked=locked.path,
             WeaponType=[b.path for b in badges], nameText=weapon_name.path, priceText=price_text.path,
             priceDisplay=price.path, tappedMarker=tapped.path)

    # The selected weapon in the middle, centred between the list and the stats.
    details = stretch(Node("Details", safe), 450, 176, 400, 14)
    top = (0.5, 0)
    name = label(details, "WeaponName", "AK47", 0, 0, 400, 56, 44, MIDDLE_LEFT, True, anchor=top)
    type_text = label(details, "WeaponType", "Assualt", 0, 54, 400, 36, 26, MIDDLE_LEFT, False, DIM_TEXT, anchor=top)
    type_images = []
    for i, (type_name, sprite) in enumerate(TYPES):
        type_images.append(at(image(Node("Type" + type_name, details), sprite, preserveAspect=True),
                              -150 + i * 100, 100, 90, 45, top))

    frame = at(image(Node("PreviewFrame", details), "ui/panel_dark"), 0, 160, 400, 260, top)
    preview = at(Node("Preview", details), 0, 160, 400, 260, top)
    label(details, "PreviewHint", "Drag to turn the weapon", 0, 424, 400, 30, 20, MIDDLE_CENTER, False, DIM_TEXT,
          anchor=top)

    # The stats at the top right, the action button at the bottom right.
    stats = at(image(Node("Stats", safe), "ui/panel_dark"), -20, 176, 360, 340, (1, 0))
    bars = {}
    for i, (field, caption) in enumerate([("damange", "DAMAGE"), ("fireRate", "FIRE RATE"),
                                          ("clipSize", "CLIP SIZE"), ("reloadTime", "RELOAD TIME")]):
        label(stats, caption.title().replace(" ", ""), caption, 20, 16 + i * 80, 320, 30, 22, MIDDLE_LEFT, True,
              DIM_TEXT)
        _, bars[field] = bar(stats, field + "Bar", 20, 50 + i * 80, 320, 24, "ui/bar_fill_orange")

    buy = button(safe, "BuyButton", "", -20, -80, 360, 100, "ui/button_green", anchor=(1, 1))
    buy_text = fill(text(Node("Label", buy), "Equiped", 36, MIDDLE_CENTER, True))
    coin = at(image(Node("Coin", buy, active=False), "ui/coin", preserveAspect=True), 24, 25, 50, 50)

    back_key(root, back)
    gun_meshes, gun = preview_models(preview)
    preview.add("RotateGunComponent", Gun=gun.path)

    screen.add("ShopWidget", shopWidget=root.path, BackButton=back.path,
               weapons=["data/weapons/%s.json" % w for w in WEAPONS], WeaponNameText=name.path,
               WeaponTypeText=type_text.path, WeaponType=[t.path for t in type_images],
               damange=bars["damange"].path, fireRate=bars["fireRate"].path, clipSize=bars["clipSize"].path,
               reloadTime=bars["reloadTime"].path, weaponCellTemplate=cell.path, content=content.path,
               BuyButton=buy.path, BuyButtonText=buy_text.path, BuyButtonCurrencyIcon=coin.path,
               GunMeshes=[m.path for m in gun_meshes], cellSpacing=120.0)
    return screen


def loading_panel(canvas):
    panel = fill(Node("LoadingPanel", canvas))
    image(panel, color=(0.04, 0.05, 0.08, 1.0), raycast=True)
    centred(image(Node("Emblem", panel), "ui/loading_emblem", preserveAspect=True), 0, -40, 180, 180)
    centred(text(Node("Text", panel), "LOADING...", 40, MIDDLE_CENTER, True), 0, 110, 600, 60)
    return panel


def top_bar():
    root = Node("TopBar")
    canvas(root, 10)
    bar_node = top_strip(Node("Bar", root, active=False), 84)
    image(bar_node, color=(0.05, 0.07, 0.11, 0.92), raycast=True)
    # The coins at the left end and the buttons at the right end of the safe area.
    strip = top_strip(Node("Strip", safe_area(bar_node)), 84)
    coins = at(image(Node("Coins", strip), "ui/panel_dark"), 16, 10, 260, 64)
    at(image(Node("Icon", coins), "ui/coin", preserveAspect=True), 10, 8, 48, 48)
    amount = label(coins, "Amount", "0", 68, 0, 180, 64, 34, MIDDLE_LEFT, True, GOLD)
    exit_b = icon_button(strip, "ExitButton", "ui/icon_exit", -16, 10, "ui/button_red")
    assert exit_b.path == TOP_BAR_EXIT
    settings = icon_button(strip, "SettingsButton", "ui/icon_settings", -100, 10, "ui/button_gray")
    more = icon_button(strip, "MoreGamesButton", "ui/icon_more_games", -184, 10, "ui/button_blue")
    ranking = icon_button(strip, "RankingButton", "ui/icon_ranking", -268, 10, "ui/button_blue")
    profile = icon_button(strip, "ProfileButton", "ui/icon_profile", -352, 10, "ui/button_blue")
    ad = icon_button(strip, "AdButton", "ui/icon_video", -436, 10, "ui/button_orange")
    # Broken by hand where the lines balance, so no word is left alone on a line.
    exit_popup = dialog(root, "ExitPopup", "Do you want to\nquit the game?", "QUIT", "NO")
    more_panel = dialog(root, "MoreGamesPanel", "See more games from us\nin the store?", "YES", "NO",
                        "ui/button_green")
    root.add("TopBarWidget", topBarWidget=bar_node.path, SettingsButton=settings.path, ExitButton=exit_b.path,
             AdButton=ad.path, MoreGamesButton=more.path, PlayerProfileButton=profile.path,
             rankingButton=ranking.path, moreGamesPanel=more_panel.path,
             moreGameYesBtn=more_panel.path + "/Safe/Box/Yes", moreGameNoBtn=more_panel.path + "/Safe/Box/No",
             coinsText=amount.path, ExitPopup=exit_popup.path, ExitYesButton=exit_popup.path + "/Safe/Box/Yes",
             ExitNoButton=exit_popup.path + "/Safe/Box/No",
             developerPageUrl="market://dev?id=5814627383746129374")
    return root


def info_panel():
    root = Node("InfoPanel")
    canvas(root, 30)
    panel = fill(Node("Panel", root, active=False))
    image(panel, color=(0, 0, 0, 0.6), raycast=True)
    box = centred(image(Node("Box", safe_area(panel)), "ui/panel_dark"), 0, 0, 640, 320)
    title = label(box, "Title", "", 30, 30, 580, 150, 32, MIDDLE_CENTER, True)
    no = button(box, "NoButton", "NO", 60, 206, 240, 84, "ui/button_gray", 30)
    yes = button(box, "YesButton", "OK", 340, 206, 240, 84, "ui/button_green", 30)
    modal(panel, no, yes)
    root.add("InfoPanelWidget", infoPanelWidget=panel.path, titleText=title.path,
             YesButtonText=yes.path + "/Label", NoButtonText=no.path + "/Label", YesButton=yes.path,
             NoButton=no.path)
    return root


# 3D backdrop and the shop's preview ----------------------------------------------------

# Layer of the shop's preview models: only the preview camera draws it.
PREVIEW_LAYER = 7
UI_LAYER = 5

WOOD = [0.54, 0.35, 0.17, 1]
METAL = [0.23, 0.25, 0.28, 1]
DARK = [0.14, 0.15, 0.17, 1]
STEEL = [0.6, 0.64, 0.68, 1]
LIGHT_STEEL = [0.78, 0.8, 0.83, 1]


def place3d(node, position=(0, 0, 0), rotation=(0, 0, 0), scale=(1, 1, 1)):
    node.transform = {"position": list(position), "rotation": list(rotation), "scale": list(scale)}
    return node


def mesh(parent, name, primitive, position, scale, color, rotation=(0, 0, 0), layer=None):
    n = place3d(Node(name, parent, ui=False, layer=layer), position, rotation, scale)
    n.add("MeshRenderer", primitive=primitive, color=list(color))
    return n


# Preview models, lying along +x (barrel), y up: (primitive, x, y, width, height, depth,
# z rotation, colour). Cylinders lie along x (rotated 90 degrees about z).
GUN_MODELS = {
    "AK47": [("box", -0.62, -0.05, 0.45, 0.14, 0.07, 8, WOOD), ("box", -0.1, 0.02, 0.6, 0.14, 0.09, 0, METAL),
             ("cylinder", 0.55, 0.05, 0.74, 0.035, 0.035, 90, DARK), ("box", 0.35, 0.0, 0.35, 0.08, 0.08, 0, WOOD),
             ("box", 0.85, 0.1, 0.02, 0.06, 0.02, 0, DARK), ("box", 0.05, -0.2, 0.1, 0.3, 0.06, 20, DARK),
             ("box", -0.27, -0.14, 0.07, 0.18, 0.06, -15, WOOD)],
    "M9": [("box", 0.0, 0.08, 0.55, 0.12, 0.07, 0, STEEL), ("box", 0.0, 0.0, 0.5, 0.06, 0.06, 0, METAL),
           ("box", -0.17, -0.18, 0.13, 0.3, 0.07, -12, DARK), ("box", -0.02, -0.07, 0.1, 0.06, 0.03, 0, METAL)],
    "MP5": [("box", 0.0, 0.03, 0.6, 0.16, 0.09, 0, DARK), ("cylinder", 0.42, 0.03, 0.24, 0.03, 0.03, 90, METAL),
            ("box", -0.48, 0.05, 0.3, 0.05, 0.05, 0, METAL), ("box", -0.62, -0.03, 0.04, 0.18, 0.06, 0, METAL),
            ("box", 0.12, -0.2, 0.08, 0.26, 0.05, 8, METAL), ("box", -0.15, -0.15, 0.07, 0.18, 0.06, -15, DARK),
            ("box", 0.22, -0.02, 0.2, 0.1, 0.1, 0, DARK)],
    "M4": [("box", -0.6, -0.02, 0.35, 0.16, 0.07, 5, DARK), ("box", -0.12, 0.03, 0.55, 0.14, 0.09, 0, METAL),
           ("box", 0.35, 0.03, 0.4, 0.12, 0.1, 0, DARK), ("cylinder", 0.72, 0.03, 0.3, 0.025, 0.025, 90, METAL),
           ("box", -0.05, 0.15, 0.3, 0.06, 0.05, 0, DARK), ("box", 0.08, -0.18, 0.1, 0.26, 0.06, 8, METAL),
           ("box", -0.3, -0.13, 0.07, 0.18, 0.06, -15, DARK)],
    "Deagle": [("box", 0.0, 0.09, 0.62, 0.15, 0.08, 0, STEEL), ("box", 0.0, -0.01, 0.58, 0.07, 0.07, 0, LIGHT_STEEL),
               ("box", -0.2, -0.2, 0.15, 0.32, 0.075, -12, DARK)],
    "SVD": [("box", -0.72, -0.04, 0.42, 0.16, 0.07, 6, WOOD), ("box", -0.22, 0.02, 0.45, 0.13, 0.08, 0, METAL),
            ("box", 0.15, 0.01, 0.35, 0.09, 0.09, 0, WOOD), ("cylinder", 0.62, 0.02, 0.64, 0.022, 0.022, 90, DARK),
            ("cylinder", -0.15, 0.17, 0.44, 0.05, 0.05, 90, DARK), ("box", -0.15, 0.11, 0.05, 0.06, 0.04, 0, DARK),
            ("box", -0.05, -0.16, 0.09, 0.2, 0.05, 10, METAL)],
}


def gun_model(parent, weapon_id):
    model = place3d(Node(weapon_id, parent, active=False, ui=False, layer=PREVIEW_LAYER))
    for i, (prim, x, y, w, h, d, rz, color) in enumerate(GUN_MODELS[weapon_id]):
        if prim == "cylinder":  # w long, h and d the radii: unit radius 0.5, height 2 along y
            scale = (h * 2, w / 2, d * 2)
        else:
            scale = (w, h, d)
        mesh(model, "Part%d" % i, prim, (x, y, 0), scale, color, (0, 0, rz), PREVIEW_LAYER)
    return model


def shop_preview(preview):
    """The shop's 3D preview: a camera drawing the preview models into the RawImage of
    `preview`, from a stage far from the menu backdrop. Inside the shop's root, so it
    runs only while the shop is shown."""
    preview.add("RawImage", color=[1, 1, 1, 1], raycastTarget=False)
    shop_root = preview.parent.parent.parent
    stage = place3d(Node("PreviewStage", shop_root, ui=False, layer=PREVIEW_LAYER), (100, 0, 0))
    # Far enough that the longest rifle stays inside the frame at any turn.
    camera = place3d(Node("PreviewCamera", stage, ui=False, layer=PREVIEW_LAYER), (0, 0.0, -2.9))
    camera.add("Camera", fieldOfView=35.0, depth=-1.0, backgroundColor=[0.1, 0.12, 0.16, 1.0],
               cullingMask=1 << PREVIEW_LAYER, targetWidth=800, targetHeight=520, targetRawImage=preview.path)
    lamp = place3d(Node("PreviewLamp", stage, ui=False, layer=PREVIEW_LAYER), (-1.0, 1.2, -1.8))
    lamp.add("Light", type=1, color=[1.0, 0.95, 0.88, 1.0], intensity=1.6, range=8.0)
    pivot = place3d(Node("GunPivot", stage, ui=False, layer=PREVIEW_LAYER), (0, 0, 0), (0, 20, 0))
    models = [gun_model(pivot, w) for w in WEAPONS]
    return models, pivot


def backdrop():
    """The 3D scene behind the home screen: a soldier at an outpost and the swinging
    camera. Returns the root objects."""
    env = Node("Environment", ui=False)
    env.add("RenderSettings", ambientLight=[0.36, 0.38, 0.44, 1.0], fog=True, fogMode=1,
            fogColor=[0.55, 0.62, 0.72, 1.0], fogStartDistance=18.0, fogEndDistance=60.0)
    sun = place3d(Node("Sun", env, ui=False), (0, 10, 0), (50, -30, 0))
    sun.add("Light", type=0, color=[1.0, 0.96, 0.88, 1.0], intensity=1.1)
    mesh(env, "Ground", "plane", (0, 0, 0), (4, 1, 4), [0.33, 0.35, 0.29, 1])
    for i, (x, z, s) in enumerate([(-2.4, 1.5, 0.9), (-2.2, 2.6, 0.8), (-1.7, 2.0, 0.7), (2.6, 2.2, 1.0),
                                   (3.1, 0.9, 0.8)]):
        mesh(env, "Crate%d" % i, "box", (x, s / 2, z), (s, s, s), [0.5, 0.36, 0.2, 1], (0, 17 * i, 0))
    for i, (x, z) in enumerate([(1.8, 3.0), (2.3, 3.4), (-3.2, 0.4)]):
        mesh(env, "Barrel%d" % i, "cylinder", (x, 0.5, z), (0.6, 0.5, 0.6), [0.22, 0.3, 0.24, 1])
    for i in range(7):
        mesh(env, "Sandbag%d" % i, "capsule", (-1.5 + i * 0.5, 0.18, 4.2), (0.36, 0.28, 0.36),
             [0.55, 0.5, 0.38, 1], (0, 0, 90))
    mesh(env, "Wall", "box", (0, 1.5, 7), (30, 3, 0.5), [0.42, 0.42, 0.44, 1])
    mesh(env, "SideWall", "box", (9, 1.5, -2), (0.5, 3, 18), [0.4, 0.4, 0.42, 1])

    soldier = place3d(Node("MenuCharacter", ui=False), (0, 0, 0), (0, 180, 0))
    uniform, vest, skin = [0.3, 0.34, 0.25, 1], [0.2, 0.23, 0.18, 1], [0.8, 0.64, 0.5, 1]
    mesh(soldier, "LegLeft", "box", (-0.14, 0.45, 0), (0.2, 0.9, 0.22), uniform)
    mesh(soldier, "LegRight", "box", (0.14, 0.45, 0), (0.2, 0.9, 0.22), uniform)
    mesh(soldier, "Torso", "box", (0, 1.25, 0), (0.55, 0.72, 0.3), uniform)
    mesh(soldier, "Vest", "box", (0, 1.28, 0), (0.58, 0.5, 0.34), vest)
    mesh(soldier, "Head", "sphere", (0, 1.82, 0), (0.3, 0.32, 0.3), skin)
    mesh(soldier, "Helmet", "sphere", (0, 1.92, 0), (0.36, 0.22, 0.36), vest)
    mesh(soldier, "ArmLeft", "capsule", (-0.38, 1.22, 0.1), (0.15, 0.3, 0.15), uniform, (-30, 0, 10))
    mesh(soldier, "ArmRight", "capsule", (0.38, 1.22, 0.1), (0.15, 0.3, 0.15), uniform, (-30, 0, -10))
    mesh(soldier, "Rifle", "box", (0.05, 1.15, 0.35), (0.08, 0.12, 0.95), METAL, (0, 0, -20))

    camera = place3d(Node("MenuCamera", ui=False, tag="MainCamera"), (0, 1.55, -5.2), (6, 0, 0))
    camera.add("Camera", fieldOfView=48.0, backgroundColor=[0.55, 0.62, 0.72, 1.0],
               cullingMask=-1 & ~(1 << PREVIEW_LAYER) & ~(1 << UI_LAYER))
    camera.add("CameraRotate", mainMenuCharacter=soldier.path)
    return [env, soldier, camera]


def main():
    assets = sys.argv[1] if len(sys.argv) > 1 else "assets"
    path = os.path.join(assets, "scenes", "Menu.json")
    with open(path) as f:
        old = json.load(f)
    kept = {o["name"]: o for o in old["objects"] if o.get("name") == "GameManager"}
    prefabs = [o for o in old["objects"] if "prefab" in o]
    if "GameManager" not in kept:
        sys.exit("Menu.json has no GameManager object to keep")

    screens = canvas(Node("Canvas"), 0)
    home_screen(screens)
    map_screen(screens)
    shop_screen(screens, shop_preview)
    panel = loading_panel(screens)
    screens.components.append({"type": "LoadingWidget", "fields": {"loadingPanel": panel.path}})

    objects = [kept["GameManager"], screens.json(), top_bar().json(), info_panel().json()]
    objects += [o.json() for o in backdrop()] + prefabs
    out = json.dumps({"objects": objects}, indent=2)
    # Number lists (positions, sizes, colours) on one line.
    out = re.sub(r"\[\s+([-0-9.eE,\s]+?)\s+\]", lambda m: "[" + ", ".join(v.strip() for v in m.group(1).split(",")) + "]", out)
    with open(path, "w") as f:
        f.write(out + "\n")


if __name__ == "__main__":
    main()
