#!/usr/bin/env python3
"""Makes the page's copies of the game's clips in a codec every phone browser
plays: H.264 (constrained baseline, yuv420p) in MP4 with its index first, no
sound. The clips themselves stay MPEG-4 part 2, which the desktop and the
Node build play; browsers do not decode it.

    make-page-clips.py OUT_FOLDER CACHE_FOLDER NAME=SOURCE_FOLDER...

Every .mp4 under each SOURCE_FOLDER gets a copy at OUT_FOLDER/NAME/ with the
same path below it; copies of clips that are gone are removed. A copy is
made once per source content and recipe (CACHE_FOLDER keeps them by hash), so
another run converts only what changed, and leaves unchanged copies (and
their times) alone so the page is not packed again."""
import concurrent.futures
import hashlib
import os
import shutil
import subprocess
import sys

# The recipe. Part of every copy's hash, so a change here makes new copies.
FFMPEG_ARGS = [
    "-map", "0:v:0", "-an", "-sn", "-dn", "-map_metadata", "-1",
    # x264 needs even sizes for 4:2:0.
    "-vf", "scale=trunc(iw/2)*2:trunc(ih/2)*2",
    "-c:v", "libx264", "-profile:v", "baseline", "-level:v", "3.0", "-pix_fmt", "yuv420p",
    "-preset", "medium", "-crf", "23",
    # One thread: the same bytes on every machine, and the clips are small.
    "-threads", "1", "-x264-params", "threads=1",
    "-movflags", "+faststart", "-fflags", "+bitexact", "-flags:v", "+bitexact",
    "-f", "mp4",
]


def source_hash(path):
    digest = hashlib.sha256()
    digest.update("\0".join(FFMPEG_ARGS).encode() + b"\0")
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            digest.update(block)
    return digest.hexdigest()


def convert(source, cached):
    tmp = cached + ".part"
    cmd = ["ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error", "-y", "-i", source] + FFMPEG_ARGS + [tmp]
    run = subprocess.run(cmd, capture_output=True, text=True)
    if run.returncode != 0 or not os.path.getsize(tmp):
        if os.path.exists(tmp):
            os.remove(tmp)
        raise RuntimeError(f"cannot convert {source}: {run.stderr.strip() or 'ffmpeg failed'}")
    os.replace(tmp, cached)


def same_bytes(a, b):
    if not os.path.exists(b) or os.path.getsize(a) != os.path.getsize(b):
        return False
    with open(a, "rb") as fa, open(b, "rb") as fb:
        return fa.read() == fb.read()


def clips_under(folder):
    for dirpath, _, names in os.walk(folder):
        for name in sorted(names):
            if name.endswith(".mp4"):
                full = os.path.join(dirpath, name)
                yield os.path.relpath(full, folder)


def main(argv):
    if len(argv) < 4 or not all("=" in a for a in argv[3:]):
        print("usage: make-page-clips.py OUT_FOLDER CACHE_FOLDER NAME=SOURCE_FOLDER...", file=sys.stderr)
        return 2
    if shutil.which("ffmpeg") is None:
        print("make-page-clips: no ffmpeg (scripts/debian-packages-web.txt installs it)", file=sys.stderr)
        return 1
    out, cache = argv[1], argv[2]
    os.makedirs(cache, exist_ok=True)
    jobs = []  # (source, cached copy, copy on the page's side)
    for spec in argv[3:]:
        name, source_folder = spec.split("=", 1)
        if not os.path.isdir(source_folder):
            print(f"make-page-clips: no folder {source_folder}", file=sys.stderr)
            return 1
        wanted = set()
        for rel in clips_under(source_folder):
            source = os.path.join(source_folder, rel)
            jobs.append((source, os.path.join(cache, source_hash(source) + ".mp4"), os.path.join(out, name, rel)))
            wanted.add(rel)
        for rel in list(clips_under(os.path.join(out, name))) if os.path.isdir(os.path.join(out, name)) else []:
            if rel not in wanted:
                os.remove(os.path.join(out, name, rel))

    todo = {cached: source for source, cached, _ in jobs if not os.path.exists(cached)}
    workers = max(1, min(len(todo), int(os.environ.get("JOBS", os.cpu_count() or 1))))
    failed = []
    with concurrent.futures.ThreadPoolExecutor(workers) as pool:
        for cached, run in [(c, pool.submit(convert, s, c)) for c, s in todo.items()]:
            try:
                run.result()
            except RuntimeError as e:
                failed.append(str(e))
    if failed:
        print("make-page-clips: " + "\nmake-page-clips: ".join(failed), file=sys.stderr)
        return 1
    for _, cached, copy in jobs:
        if not same_bytes(cached, copy):
            os.makedirs(os.path.dirname(copy), exist_ok=True)
            shutil.copyfile(cached, copy + ".tmp")
            os.replace(copy + ".tmp", copy)
    print(f"make-page-clips: {len(jobs)} clips for the page, {len(todo)} converted")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
