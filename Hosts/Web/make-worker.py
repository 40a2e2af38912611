#!/usr/bin/env python3
"""Writes OUT_DIR/sw.js from the worker template for the site in OUT_DIR: the
files a start needs (the page, the module, the package named in
package.json, the manifest and its icons) and a version, the hash of their
bytes, so that any change of any of them is a new worker. The page gets the
same version in its brindlemoor-version meta tag (the tag's own value is no
part of the hash), so that it can tell the worker of its own version from
another.
    make-worker.py TEMPLATE OUT_DIR
"""
import hashlib
import json
import os
import re
import sys

VERSION_TAG = re.compile(rb'(<meta name="brindlemoor-version" content=")[0-9a-f]*(">)')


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
    page_path = os.path.join(out, "index.html")
    with open(page_path, "rb") as f:
        page = f.read()
    if not VERSION_TAG.search(page):
        sys.exit("make-worker: index.html has no brindlemoor-version meta tag")
    page = VERSION_TAG.sub(rb"\1\2", page)
    digest = hashlib.sha256()
    for name in files:
        if name == "index.html":
            data = page
        else:
            with open(os.path.join(out, name), "rb") as f:
                data = f.read()
        digest.update(name.encode() + b"\0" + data)
    version = digest.hexdigest()[:16]
    with open(page_path, "wb") as f:
        f.write(VERSION_TAG.sub(rb"\g<1>" + version.encode() + rb"\2", page))
    with open(template, encoding="utf-8") as f:
        text = f.read()
    text = text.replace("@VERSION@", version).replace("@FILES@", json.dumps(files))
    with open(os.path.join(out, "sw.js"), "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
