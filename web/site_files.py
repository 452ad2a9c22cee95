#!/usr/bin/env python3
"""The site's list of files: site_files.py SITE [--sw TEMPLATE].

Writes SITE/files.json, every file of the site with its size in bytes and its SHA-256, and the
site's version (made of every path and hash): the page and the service worker accept a
download only when it matches its entry, the offline copy is made of exactly these files, and
an update fetches only the files whose hash changed. Left out: the list itself and the
service worker, which carries the version and the list's own hash: with --sw, SITE/sw.js is
written from TEMPLATE with @VERSION@ and @LIST_SHA256@ filled in. Prints "VERSION FILES".
Files meant only for the install dialogue (screenshots/) are listed with "offline": false and
are not copied for offline use. The servers' brotli copies (FILE.br beside FILE, precompress.mjs)
are not files of the site: a browser gets FILE either way.
"""

import hashlib
import json
import os
import sys

LEFT_OUT = {"files.json", "sw.js"}
NOT_OFFLINE = ("screenshots/",)


def main() -> int:
    args = sys.argv[1:]
    template = None
    if len(args) == 3 and args[1] == "--sw":
        template = args[2]
    elif len(args) != 1:
        print("usage: site_files.py SITE [--sw TEMPLATE]", file=sys.stderr)
        return 2
    site = args[0]
    files = []
    for folder, dirs, names in os.walk(site):
        dirs.sort()
        for name in sorted(names):
            path = os.path.relpath(os.path.join(folder, name), site).replace(os.sep, "/")
            if path in LEFT_OUT or path.endswith(".br"):
                continue
            if any(c in path for c in "\"'\\\n\r?#%"):
                print(f"site_files: {path!r}: a file name the site cannot list", file=sys.stderr)
                return 1
            with open(os.path.join(folder, name), "rb") as f:
                body = f.read()
            entry = {"path": path, "bytes": len(body), "sha256": hashlib.sha256(body).hexdigest()}
            if path.startswith(NOT_OFFLINE):
                entry["offline"] = False
            files.append(entry)
    files.sort(key=lambda e: e["path"])
    version = hashlib.sha256("".join(f"{e['path']}\n{e['sha256']}\n" for e in files)
                             .encode()).hexdigest()[:16]
    text = json.dumps({"version": version, "files": files}, indent=1) + "\n"
    with open(os.path.join(site, "files.json"), "w", encoding="utf-8") as f:
        f.write(text)
    if template:
        with open(template, encoding="utf-8") as f:
            worker = f.read()
        worker = worker.replace("@VERSION@", version).replace(
            "@LIST_SHA256@", hashlib.sha256(text.encode()).hexdigest())
        with open(os.path.join(site, "sw.js"), "w", encoding="utf-8") as f:
            f.write(worker)
    print(version, len(files))
    return 0


if __name__ == "__main__":
    sys.exit(main())
