#!/usr/bin/env python3
"""Writes OUT_DIR/sw.js from the worker template for the site in OUT_DIR: the
files a start needs (the page, the module, the package named in
package.json, the manifest and its icons) and a version, the hash of their
bytes, so that any change of any of them is a new worker.
    make-worker.py TEMPLATE OUT_DIR
"""
import hashlib
import json
import os
import sys


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: make-worker.py TEMPLATE OUT_DIR")
    template, out = sys.argv[1], sys.argv[2]
    with open(os.path.join(out, "package.json"), encoding="utf-8") as f:
        pack = json.load(f)["pack"]
    with open(os.path.join(out, "manifest.webmanifest"), encoding="utf-8") as f:
        icons = [icon["src"] for icon in json.load(f)["icons"]]
    files = ["index.html", "brindlemoor-web.js", "brindlemoor-web.wasm", "package.json", pack,
             "manifest.webmanifest"] + icons
    digest = hashlib.sha256()
    for name in files:
        with open(os.path.join(out, name), "rb") as f:
            digest.update(name.encode() + b"\0" + f.read())
    with open(template, encoding="utf-8") as f:
        text = f.read()
    text = text.replace("@VERSION@", digest.hexdigest()[:16]).replace("@FILES@", json.dumps(files))
    with open(os.path.join(out, "sw.js"), "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
