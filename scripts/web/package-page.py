#!/usr/bin/env python3
"""Finishes the page in the web build's folder after emscripten linked it:
names the build by its files' contents, stamps that name into the page and
the service worker (with the list of the build's files, which it caches as
one), copies the page's script, style and manifest from web/, draws the
icons, and puts the sample promotion catalogue beside the page, so the game
fetches its promotions from the page's own origin. The catalogue's clips go
as their H.264 copies (make-page-clips.py), under the originals' names, as
browsers do not play the originals.

    package-page.py WEB_BUILD_FOLDER PROMO_CATALOGUE_FOLDER CLIP_COPIES_FOLDER

Running it again on an unchanged build changes nothing."""
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
WEB = os.path.join(ROOT, "web")
GAME_FILES = ["houndline.js", "houndline.wasm", "houndline.data", "houndline.worker.js"]
PAGE_FILES = ["page.js", "page.css", "manifest.webmanifest"]
ICONS = ["icons/icon-192.png", "icons/icon-512.png", "icons/icon-maskable-512.png"]
# Where the page's copy of the sample catalogue lives, under the page.
PROMO = "promo"


def write_if_changed(path, data):
    if isinstance(data, str):
        data = data.encode()
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return
    except FileNotFoundError:
        pass
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def promo_catalogue(source, clips, out):
    """The catalogue's media as files under promo/, its descriptors naming
    them relative to themselves (the page's origin is only known to the
    page: a phone reaches this machine by another name than the machine
    itself), and the sample remote settings beside them."""
    folder = os.path.join(out, PROMO)
    os.makedirs(folder, exist_ok=True)
    names = []
    prefix = "file://" + os.path.abspath(source).rstrip("/") + "/"
    for name in sorted(os.listdir(source)):
        src = os.path.join(source, name)
        if not os.path.isfile(src):
            continue
        if name.endswith(".mp4"):
            copy = os.path.join(clips, name)
            if not os.path.isfile(copy):
                raise FileNotFoundError(f"no copy of {src} for the page in {clips}")
            src = copy
        data = read(src)
        if name.endswith(".json"):
            data = data.decode().replace(prefix, "").encode()
        write_if_changed(os.path.join(folder, name), data)
        names.append(name)
    write_if_changed(os.path.join(folder, "remote-settings.json"), read(os.path.join(WEB, "remote-settings.json")))
    names.append("remote-settings.json")
    for stale in set(os.listdir(folder)) - set(names):
        os.remove(os.path.join(folder, stale))
    return names


def main(argv):
    if len(argv) != 4:
        print("usage: package-page.py WEB_BUILD_FOLDER PROMO_CATALOGUE_FOLDER CLIP_COPIES_FOLDER", file=sys.stderr)
        return 2
    out, promo, clips = argv[1], argv[2], argv[3]
    page_path = os.path.join(out, "houndline.html")
    if not os.path.exists(page_path):
        print(f"package-page: no {page_path}", file=sys.stderr)
        return 1
    game = [f for f in GAME_FILES if os.path.exists(os.path.join(out, f))]

    icons = os.path.join(out, "icons")
    if not all(os.path.exists(os.path.join(out, i)) for i in ICONS) or \
            os.path.getmtime(os.path.join(HERE, "make-icons.py")) > os.path.getmtime(os.path.join(out, ICONS[0])):
        subprocess.run([sys.executable, os.path.join(HERE, "make-icons.py"), icons], check=True)
    for name in PAGE_FILES:
        write_if_changed(os.path.join(out, name), read(os.path.join(WEB, name)))
    try:
        promo_catalogue(promo, clips, out)
    except FileNotFoundError as e:
        print(f"package-page: {e}", file=sys.stderr)
        return 1

    # The build's name: its game files, the page's own files and the shell.
    digest = hashlib.sha256()
    for name in game + PAGE_FILES + ICONS:
        digest.update(name.encode() + b"\0" + read(os.path.join(out, name)) + b"\0")
    digest.update(read(os.path.join(WEB, "sw.js")))
    page = read(page_path).decode()
    # emscripten's own script tag goes: the page loads the game itself once it
    # knows which build's files it may use.
    page = re.sub(r'\s*<script[^>]*src="houndline\.js[^"]*"[^>]*>\s*</script>', "", page)
    page = re.sub(r'data-build="[^"]*"', 'data-build="__BUILD__"', page)
    digest.update(page.encode())
    build = digest.hexdigest()[:16]
    write_if_changed(page_path, page.replace('data-build="__BUILD__"', f'data-build="{build}"'))

    files = ["houndline.html"] + game + PAGE_FILES + ICONS
    worker = read(os.path.join(WEB, "sw.js")).decode()
    worker = worker.replace('"__BUILD__"', json.dumps(build)).replace("__FILES__", json.dumps(files))
    write_if_changed(os.path.join(out, "sw.js"), worker)
    print(f"package-page: build {build}, {len(files)} files cached as one")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
