#!/usr/bin/env python3
"""Packs the game package for the page: OUT/package.json (the files in load
order and the stream's name) and OUT/brindlemoor-HASH.pack (their bytes one
after the other). Layouts and the pictures of the first screens come first,
sounds last. The stream's name carries a hash of its bytes, so it can be
cached for good. The web page's own files (Web/: the app icons) stay out,
but a file under Web/ with a package path (Web/Sounds/...) goes in place of
the one of that path: the web's lighter copy.

With --pictures CACHE, each picture goes as a 256-colour palette PNG
(pngquant) where that looks the same: its colours over any background
(premultiplied) within MIN_PSNR dB of the picture drawn; otherwise as drawn.
CACHE keeps the results by the picture's hash, for the next build.
    make-package.py [--pictures CACHE] RESOURCES_DIR OUT_DIR
"""
import concurrent.futures
import hashlib
import io
import json
import math
import os
import shutil
import subprocess
import sys
import tempfile

# Far past what an eye tells apart (40 dB is already taken as unseen).
MIN_PSNR = 45.0

# Folders of pictures the first screens (logo, login, title) show.
FIRST = ("Ui/Layer/", "Ui/Image/common/", "Ui/Image/menu/")


def rank(path):
    for i, prefix in enumerate(FIRST):
        if path.startswith(prefix):
            return i
    return len(FIRST) + (1 if path.startswith("Sounds/") else 0)


def difference(drawn, packed):
    """PSNR in dB and the largest channel step between two PNGs, by their
    premultiplied colours (a step hidden under transparency is no step)."""
    from PIL import Image, ImageChops, ImageStat

    def premultiplied(data):
        image = Image.open(io.BytesIO(data)).convert("RGBA")
        r, g, b, a = image.split()
        return Image.merge("RGBA", [ImageChops.multiply(c, a) for c in (r, g, b)] + [a])

    a, b = premultiplied(drawn), premultiplied(packed)
    if a.size != b.size:
        return 0.0, 255
    d = ImageChops.difference(a, b)
    mse = sum(ImageStat.Stat(d).sum2) / (4 * a.size[0] * a.size[1])
    step = max(high for _, high in d.getextrema())
    return (99.0 if mse == 0 else 10 * math.log10(255 * 255 / mse)), step


def quantized(data, cache):
    """The picture as it goes into the package, and its PSNR and step."""
    key = os.path.join(cache, hashlib.sha256(data).hexdigest() + ".png")
    if not os.path.exists(key):
        run = subprocess.run(["pngquant", "--speed", "1", "--nofs", "--strip", "256", "-"], input=data,
                             capture_output=True, check=False)
        packed = run.stdout if run.returncode == 0 and len(run.stdout) < len(data) else data
        psnr, step = difference(data, packed) if packed is not data else (99.0, 0)
        if psnr < MIN_PSNR:
            packed = data
        # Two pictures alike to the byte meet here at once: each writes a file
        # of its own and the last rename wins with the same bytes.
        handle, temporary = tempfile.mkstemp(dir=cache, suffix=".tmp")
        with os.fdopen(handle, "wb") as f:
            f.write(packed)
        os.replace(temporary, key)
    with open(key, "rb") as f:
        packed = f.read()
    return packed, difference(data, packed) if packed != data else (99.0, 0)


def pack_pictures(root, files, cache):
    """Each picture's package bytes by path, and prints the figures."""
    if shutil.which("pngquant") is None:
        print("make-package: pngquant is not installed; pictures go as drawn", file=sys.stderr)
        return {}
    try:
        import PIL  # noqa: F401
    except ImportError:
        print("make-package: python3-pil is not installed; pictures go as drawn", file=sys.stderr)
        return {}
    os.makedirs(cache, exist_ok=True)
    pictures = [p for p in files if p.endswith(".png")]

    def one(path):
        with open(os.path.join(root, path), "rb") as f:
            data = f.read()
        return path, data, quantized(data, cache)

    packed, drawn_bytes, packed_bytes, worst, step, kept = {}, 0, 0, 99.0, 0, 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=int(os.environ.get("JOBS", "4"))) as pool:
        for path, data, (picture, (psnr, largest)) in pool.map(one, pictures):
            packed[path] = picture
            drawn_bytes += len(data)
            packed_bytes += len(picture)
            if picture != data:
                worst, step = min(worst, psnr), max(step, largest)
            else:
                kept += 1
    print("make-package: pictures %d -> %d bytes; %d of %d as drawn; palette ones at least %.1f dB PSNR, "
          "largest step %d of 255" % (drawn_bytes, packed_bytes, kept, len(pictures), worst, step))
    return packed


def main():
    args = sys.argv[1:]
    cache = None
    if len(args) >= 2 and args[0] == "--pictures":
        cache, args = args[1], args[2:]
    if len(args) != 2:
        sys.exit("usage: make-package.py [--pictures CACHE] RESOURCES_DIR OUT_DIR")
    root, out = args
    files = []
    for folder, _, names in os.walk(root):
        for name in names:
            full = os.path.join(folder, name)
            path = os.path.relpath(full, root).replace(os.sep, "/")
            if not path.startswith("Web/"):
                files.append(path)
    files.sort(key=lambda p: (rank(p), p))
    source = {p: os.path.join(root, "Web", p) if os.path.isfile(os.path.join(root, "Web", p)) else os.path.join(root, p)
              for p in files}
    pictures = pack_pictures(root, files, cache) if cache else {}
    digest = hashlib.sha256()
    blobs = []
    for path in files:
        if path in pictures:
            data = pictures[path]
        else:
            with open(source[path], "rb") as f:
                data = f.read()
        digest.update(path.encode() + b"\0" + data)
        blobs.append(data)
    os.makedirs(out, exist_ok=True)
    for old in os.listdir(out):
        if old.startswith("brindlemoor-") and old.split(".")[0] != "brindlemoor-web" and ".pack" in old:
            os.remove(os.path.join(out, old))
    pack = "brindlemoor-%s.pack" % digest.hexdigest()[:12]
    with open(os.path.join(out, pack), "wb") as f:
        for data in blobs:
            f.write(data)
    # The game starts once the first screens' files are in (first: how many
    # of the list); the rest follows while it plays.
    manifest = {"pack": pack, "total": sum(len(b) for b in blobs),
                "first": sum(1 for p in files if rank(p) < len(FIRST)),
                "files": [[p, len(b)] for p, b in zip(files, blobs)]}
    with open(os.path.join(out, "package.json"), "w") as f:
        json.dump(manifest, f, separators=(",", ":"), ensure_ascii=False)


if __name__ == "__main__":
    main()
