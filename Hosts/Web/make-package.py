#!/usr/bin/env python3
"""Packs the game package for the page: OUT/package.json (the files in load
order and the stream's name) and OUT/brindlemoor-HASH.pack (their bytes one
after the other). Layouts and the pictures of the first screens come first,
sounds last. The stream's name carries a hash of its bytes, so it can be
cached for good.
    make-package.py RESOURCES_DIR OUT_DIR
"""
import hashlib
import json
import os
import sys

# Folders of pictures the first screens (logo, login, title) show.
FIRST = ("Ui/Layer/", "Ui/Image/common/", "Ui/Image/menu/")


def rank(path):
    for i, prefix in enumerate(FIRST):
        if path.startswith(prefix):
            return i
    return len(FIRST) + (1 if path.startswith("Sounds/") else 0)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: make-package.py RESOURCES_DIR OUT_DIR")
    root, out = sys.argv[1], sys.argv[2]
    files = []
    for folder, _, names in os.walk(root):
        for name in names:
            full = os.path.join(folder, name)
            files.append(os.path.relpath(full, root).replace(os.sep, "/"))
    files.sort(key=lambda p: (rank(p), p))
    digest = hashlib.sha256()
    blobs = []
    for path in files:
        with open(os.path.join(root, path), "rb") as f:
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
    manifest = {"pack": pack, "total": sum(len(b) for b in blobs),
                "files": [[p, len(b)] for p, b in zip(files, blobs)]}
    with open(os.path.join(out, "package.json"), "w") as f:
        json.dump(manifest, f, separators=(",", ":"), ensure_ascii=False)


if __name__ == "__main__":
    main()
