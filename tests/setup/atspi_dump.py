#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Dumps what assistive technology sees of the setup dialog, card by card.

Run inside a session bus with the program's dialog starting under it, e.g.
    dbus-run-session -- sh -c 'QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
        vesper-orvane /c & python3 tests/setup/atspi_dump.py'
on an X display with xdotool. For each card (Ctrl+Tab walks them) and the picker it prints
every showing control with its role, name and label, and a summary: controls without a
name, and names two controls of one card share. Exit status 1 when any is found.
"""
import subprocess
import sys
import time

import pyatspi

CONTROL_ROLES = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_TEXT,
    pyatspi.ROLE_ENTRY, pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_SCROLL_BAR, pyatspi.ROLE_SLIDER,
    pyatspi.ROLE_TREE, pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_LIST, pyatspi.ROLE_PAGE_TAB,
    pyatspi.ROLE_LIST_BOX, pyatspi.ROLE_TABLE,
}


def find_dialog(timeout=30):
    end = time.time() + timeout
    while time.time() < end:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is None or "vesper" not in (app.name or "").lower():
                continue
            for window in app:
                if window is not None and "Vesper Orvane" in (window.name or ""):
                    return window
        time.sleep(0.3)
    return None


def label_of(node):
    try:
        for relation in node.getRelationSet():
            if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
                return relation.getTarget(0).name or ""
    except Exception:
        pass
    return ""


def walk(node, found, depth=0):
    try:
        states = node.getState()
    except Exception:
        return
    if not states.contains(pyatspi.STATE_SHOWING):
        return
    role = node.getRole()
    if "Ctrl+Tab" in (node.description or ""):
        found.append(("tab", node.name or "", node.description))  # a drawn tab, named
        return
    if role in CONTROL_ROLES:
        found.append((node.getRoleName(), node.name or "", label_of(node)))
        if role in (pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_TREE, pyatspi.ROLE_LIST, pyatspi.ROLE_TREE_TABLE,
                    pyatspi.ROLE_LIST_BOX, pyatspi.ROLE_SCROLL_BAR, pyatspi.ROLE_SLIDER):
            return  # their items and parts are not controls of the card
    for child in node:
        if child is not None:
            walk(child, found, depth + 1)


def key(*keys):
    subprocess.run(["xdotool", "key", *keys], check=False)
    time.sleep(0.6)


def main():
    dialog = find_dialog()
    if dialog is None:
        print("no dialog found on the accessibility bus")
        return 2
    problems = 0
    views = ["card 0", "card 1", "card 2", "card 3", "card 4", "picker"]
    for index, view in enumerate(views):
        found = []
        walk(dialog, found)
        # The two wide buttons below the cards belong to no card.
        print(f"== {view}: {len(found)} controls")
        names = {}
        for role, name, label in found:
            shown = name if name else "<NO NAME>"
            extra = f"  [labelled by: {label.strip()}]" if label and role != "tab" else f"  [{label}]" if label else ""
            print(f"   {role:14} {shown}{extra}")
            if role == "combo box":
                name = label.strip() or name
            if not name.strip():
                problems += 1
            elif role != "tab":
                if name in names:
                    print(f"   !! name shared: {name}")
                    problems += 1
                names[name] = role
        if view == "card 4":
            key("ctrl+Tab", "ctrl+Tab", "ctrl+Tab", "ctrl+Tab")  # round to the Fond card
            key("space")
            continue
        key("ctrl+Tab")
    print(f"== summary: {problems} unnamed or shared names")
    key("Escape")
    key("Escape")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
