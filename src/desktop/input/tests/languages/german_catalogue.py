#!/usr/bin/env python3
"""Fails naming every text the typed-input library marks for translation that its German catalogue lacks.

Arguments: the lupdate program, the library's source folder and its German catalogue (.ts). The sources (not the
tests) are read into a copy of the catalogue, so the catalogue itself is left as it is; a text the copy then holds
without a finished German translation is missing.
"""
import pathlib
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

SKIPPED_FOLDERS = {"tests", "fuzz"}


def library_sources(folder):
    return sorted(
        str(path)
        for path in folder.rglob("*")
        if path.suffix in (".cpp", ".h") and not SKIPPED_FOLDERS & set(path.relative_to(folder).parts)
    )


def missing_texts(catalogue):
    missing = []
    for context in ET.parse(catalogue).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            translation = message.find("translation")
            kind = translation.get("type")
            if kind in ("vanished", "obsolete"):
                continue
            forms = [form.text for form in translation.iter("numerusform")] or [translation.text]
            if kind == "unfinished" or not all(form and form.strip() for form in forms):
                missing.append(f"{name}: {message.findtext('source')!r}")
    return missing


def main():
    lupdate, sources, catalogue = sys.argv[1:4]
    with tempfile.TemporaryDirectory() as folder:
        copy = pathlib.Path(folder) / "catalogue_de.ts"
        shutil.copyfile(catalogue, copy)
        listing = pathlib.Path(folder) / "sources.txt"
        listing.write_text("\n".join(library_sources(pathlib.Path(sources))) + "\n", encoding="utf-8")
        subprocess.run([lupdate, "-silent", "-locations", "none", f"@{listing}", "-ts", str(copy)],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        missing = missing_texts(copy)
    for text in missing:
        print(f"no German text: {text}")
    print(f"{len(missing)} texts without a German one")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
