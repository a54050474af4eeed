#!/usr/bin/python3
"""The window as assistive technology reads it: the demo program runs with
Qt's accessibility on (QT_LINUX_ACCESSIBILITY_ALWAYS_ON) and this reader walks
its tree over the real AT-SPI bus with pyatspi, as a screen reader does.

It checks, in the language given:
  - every control (a role from CONTROLS) has a name, before a survey and
    after one; the failure lists each unnamed control with its place;
  - the survey button, found by its caption, starts the survey through its
    accessible action, and then every contamination cell reads as one phrase
    ("adres 4, 77 %, wymaga czyszczenia"), the address, level and band the
    command line's survey of the same demo line prints;
  - the window is a frame, the grid's titles and rows are named;
  - before the access code the service view is nowhere in the tree: no
    "Solo" tab, none of its buttons, none of the grid's word columns; the
    code typed through the bus brings it in, lamps and all.

Run inside `xvfb-run -a dbus-run-session --` with Debian's /usr/bin/python3
(pyatspi): window_on_the_bus.py --program PATH --lang pl|en
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile
import time

import pyatspi

# The roles a person uses or reads as a control. Containers (filler, panel,
# frame, split pane), labels (their text is their name) and a combo box's
# popup list (named by its box) are not controls of their own.
CONTROLS = {
    "push button", "toggle button", "check box", "radio button", "combo box",
    "text", "password text", "spin button", "progress bar", "slider",
    "table", "table cell", "table column header", "table row header",
    "page tab", "page tab list", "list item", "menu item", "scroll bar",
}

SURVEY_BUTTON = {
    "pl": "Odczytaj stan zabrudzenia czujek",
    "en": "Read the contamination of the detectors",
}
LAMP_NAMES = {
    "pl": re.compile(r"^Lampka (dongla|czujki): (zgaszona|świeci na zielono|miga na czerwono)$"),
    # Until the English translation holds the lamps' words, a name that
    # starts as the Polish one does is still a name; the state must follow.
    "en": re.compile(r"^(Dongle|Detector) lamp: .+|^Lampka (dongla|czujki): .+$"),
}
POLISH_BANDS = ["czysta", "średnie zabrudzenie", "wymaga czyszczenia", "nieobecna", "poziom nieznany"]
ADDRESSES = 32
CONTAMINATION_COLUMN = 2

APPEAR_LIMIT_S = 30
SURVEY_LIMIT_S = 60


def fail(lines):
    print("FAILED:")
    for line in lines:
        print("  " + line)
    print("0 passed, 1 failed")
    sys.exit(1)


def command_line_survey(program, language, env, folder):
    """The demo line's survey as the command line prints it:
    address -> (level as printed, band words)."""
    done = subprocess.run([program, "--survey", "--lang", language], env=env, cwd=folder,
                          capture_output=True, text=True, timeout=120)
    # 1: the demo line has detectors to clean.
    if done.returncode not in (0, 1):
        fail([f"the command-line survey ended with {done.returncode}: {done.stderr.strip()}"])
    rows = {}
    for line in done.stdout.splitlines():
        fields = re.split(r" {2,}", line.strip())
        if not fields or not fields[0].isdigit():
            continue
        address = int(fields[0])
        # An absent detector leaves its level empty: three fields.
        level, band = (fields[2], fields[3]) if len(fields) == 4 else ("", fields[-1])
        rows[address] = (level, band)
    if sorted(rows) != list(range(ADDRESSES)):
        fail([f"the command-line survey printed addresses {sorted(rows)}", done.stdout])
    return rows


def polish_phrase(address, level, band):
    if level.endswith("%"):
        return f"adres {address}, {level[:-1]} %, {band}"
    if level in ("", "?"):
        return f"adres {address}, {band}"
    return f"adres {address}, {level}, {band}"


def phrase_problem(language, address, name, level, band):
    """What is wrong with a contamination cell's name, or None."""
    if language == "pl":
        expected = polish_phrase(address, level, band)
        return None if name == expected else f"address {address}: reads {name!r}, expected {expected!r}"
    # English: the band in the words the English command line prints, after
    # the address and the level, and no Polish band word.
    tokens = re.findall(r"-?\d+", name)
    wanted = [str(address)] + ([level[:-1]] if level.endswith("%") else [])
    if (not name.endswith(", " + band) or tokens[:len(wanted)] != wanted
            or any(word in name for word in POLISH_BANDS)):
        return f"address {address}: reads {name!r}, expected the address, the level {level!r} and {band!r}"
    return None


def find_application(program, deadline):
    while time.monotonic() < deadline:
        if program.poll() is not None:
            fail([f"the program ended with exit code {program.returncode} before it appeared on the bus "
                  "(3: no display answered)"])
        try:
            for app in pyatspi.Registry.getDesktop(0):
                if app is not None and app.get_process_id() == program.pid and app.childCount > 0:
                    return app
        except Exception:  # the registry may not answer yet
            pass
        time.sleep(0.2)
    return None


def walk(node, place, found):
    """Every node below `node` as (node, role, name, place)."""
    try:
        role = node.getRoleName()
        name = node.name or ""
        count = node.childCount
    except Exception as error:
        found.append((node, "unreadable", str(error), place))
        return
    here = f"{place} > {role} {name!r}" if name else f"{place} > {role}"
    found.append((node, role, name, here))
    for index in range(count):
        try:
            child = node.getChildAtIndex(index)
        except Exception:
            child = None
        if child is not None:
            walk(child, here if name else f"{place} > {role}[{index}]", found)


def unnamed_controls(nodes):
    return [f"{role}: {place}" for _, role, name, place in nodes if role in CONTROLS and not name.strip()]


# What only the service view holds, by role and name (the same in both
# languages: the tool's own captions of the service controls).
SERVICE_ONLY = {"Solo": "page tab", "Single": "page tab", "Start kvr27": "push button",
                "read urrent": "push button", "gv2": "push button"}
SHOWN_COLUMNS = 3  # address, remarks, contamination; the words only in the service view


def the_grid(nodes):
    tables = [node for node, role, _, _ in nodes if role == "table" and node.childCount >= ADDRESSES * SHOWN_COLUMNS]
    if len(tables) != 1:
        fail([f"{len(tables)} tables of {ADDRESSES} rows found, expected the grid alone"])
    return tables[0]


def check_tree(nodes, language, when):
    problems = []
    counts = {}
    for _, role, _, _ in nodes:
        counts[role] = counts.get(role, 0) + 1
    # The walk saw the whole window, not an empty tree that names nothing.
    for role, least in (("push button", 10), ("table cell", ADDRESSES * SHOWN_COLUMNS),
                        ("table column header", SHOWN_COLUMNS), ("progress bar", 2), ("password text", 1),
                        ("text", 6), ("page tab", 3)):
        if counts.get(role, 0) < least:
            problems.append(f"{when}: {counts.get(role, 0)} nodes of role {role!r}, expected at least {least}")
    unnamed = unnamed_controls(nodes)
    if unnamed:
        problems.append(f"{when}: {len(unnamed)} controls have no name:")
        problems.extend("    " + entry for entry in unnamed)
    if "unreadable" in counts:
        problems.extend(f"{when}: unreadable node at {place}: {name}"
                        for _, role, name, place in nodes if role == "unreadable")
    if not any(role == "frame" and name.startswith("kvr27dust32 v4") for _, role, name, _ in nodes):
        problems.append(f"{when}: the window is no frame: "
                        f"{[(role, name) for _, role, name, _ in nodes if name.startswith('kvr27dust32 v4')]}")
    service = [place for _, role, name, place in nodes if SERVICE_ONLY.get(name) == role]
    if service:
        problems.append(f"{when}: the service view is in the tree before the access code:")
        problems.extend("    " + place for place in service)
    return problems


def press(nodes, caption):
    for node, role, name, _ in nodes:
        if role == "push button" and name == caption:
            action = node.queryAction()
            for index in range(action.nActions):
                if action.getName(index) in ("press", "Press", "click"):
                    action.doAction(index)
                    return
            fail([f"the button {caption!r} offers no press action: "
                  f"{[action.getName(index) for index in range(action.nActions)]}"])
    fail([f"no push button named {caption!r}"])


def contamination_names(grid):
    table = grid.queryTable()
    return [table.getAccessibleAt(row, CONTAMINATION_COLUMN).name for row in range(ADDRESSES)]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--lang", required=True, choices=["pl", "en"])
    options = parser.parse_args()
    language = options.lang

    folder = tempfile.mkdtemp(prefix="kvr27-a11y-")
    runtime = os.path.join(folder, "runtime")
    os.mkdir(runtime, 0o700)
    # The lock, settings, history and log stay in the test's folder.
    # The demo line on the virtual clock: its surveys take no prescribed waits.
    env = dict(os.environ, XDG_RUNTIME_DIR=runtime, XDG_CONFIG_HOME=os.path.join(folder, "config"),
               XDG_DATA_HOME=os.path.join(folder, "data"), KVR27_DEMO_CLOCK="virtual")
    expected = command_line_survey(options.program, language, env, folder)

    env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
    program = subprocess.Popen([options.program, "--lang", language], env=env, cwd=folder,
                               stdout=subprocess.DEVNULL)
    try:
        app = find_application(program, time.monotonic() + APPEAR_LIMIT_S)
        if app is None:
            fail([f"the program (process {program.pid}) did not appear on the accessibility bus "
                  f"within {APPEAR_LIMIT_S} s"])
        # The window's tree fills as Qt announces it: wait for the grid.
        deadline = time.monotonic() + APPEAR_LIMIT_S
        while True:
            nodes = []
            walk(app, "application", nodes)
            if sum(role == "table cell" for _, role, _, _ in nodes) >= ADDRESSES * SHOWN_COLUMNS:
                break
            if time.monotonic() > deadline:
                fail([f"the grid's cells did not appear within {APPEAR_LIMIT_S} s"])
            time.sleep(0.5)
        problems = check_tree(nodes, language, "before the survey")
        print(f"before the survey: {len(nodes)} nodes, {len(unnamed_controls(nodes))} controls unnamed")

        press(nodes, SURVEY_BUTTON[language])
        grid = the_grid(nodes)
        deadline = time.monotonic() + SURVEY_LIMIT_S
        while True:
            names = contamination_names(grid)
            wrong = [problem for address, name in enumerate(names)
                     if (problem := phrase_problem(language, address, name, *expected[address]))]
            if not wrong:
                break
            if time.monotonic() > deadline:
                problems.append(f"{len(wrong)} contamination cells do not read as their phrase "
                                f"{SURVEY_LIMIT_S} s after the survey started:")
                problems.extend("    " + problem for problem in wrong)
                fail(problems)
            time.sleep(0.5)
        print("after the survey, the contamination cells read:")
        for name in names:
            print("    " + name)

        nodes = []
        walk(app, "application", nodes)
        problems += check_tree(nodes, language, "after the survey")
        print(f"after the survey: {len(nodes)} nodes, {len(unnamed_controls(nodes))} controls unnamed")

        # The access code typed through the bus brings the service view in:
        # its tab and the lamps, which say their state in words.
        codes = [node for node, role, _, _ in nodes if role == "password text"]
        if len(codes) != 1:
            fail(problems + [f"{len(codes)} password fields found, expected the access code's alone"])
        codes[0].queryEditableText().setTextContents("tovrik582")
        press(nodes, "login")
        deadline = time.monotonic() + APPEAR_LIMIT_S
        while True:
            nodes = []
            walk(app, "application", nodes)
            lamps = [(name, node.description) for node, role, name, _ in nodes if LAMP_NAMES[language].match(name)]
            if len(lamps) == 2 or time.monotonic() > deadline:
                break
            time.sleep(0.5)
        if len(lamps) != 2 or not all(description for _, description in lamps):
            problems.append(f"after the code: the two lamps with their state in words and a description, "
                            f"found {lamps}")
        if not any(role == "page tab" and name in ("Solo", "Single") for _, role, name, _ in nodes):
            problems.append("after the code: no tab \"Solo\"")
        unnamed = unnamed_controls(nodes)
        if unnamed:
            problems.append(f"after the code: {len(unnamed)} controls have no name:")
            problems.extend("    " + entry for entry in unnamed)
        print(f"after the code: {len(nodes)} nodes, the lamps read {lamps}")
        if problems:
            fail(problems)
    finally:
        program.terminate()
        try:
            program.wait(timeout=10)
        except subprocess.TimeoutExpired:
            program.kill()
            program.wait()
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main()
