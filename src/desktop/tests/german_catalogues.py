#!/usr/bin/env python3
"""Fails naming every text a desktop library marks for translation that its German catalogue lacks.

Arguments: the lupdate program, then one FOLDER=CATALOGUE for each library: its source folder and its German
catalogue (.ts). A library's sources (not its tests, nor a folder of another library inside it) are read into a
copy of its catalogue, so the catalogue itself is left as it is; a text the copy then holds without a finished
German translation is missing.
"""
import pathlib
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

SKIPPED_FOLDERS = {"tests", "fuzz"}


def library_sources(folder, other_libraries):
    return sorted(
        str(path)
        for path in folder.rglob("*")
        if path.suffix in (".cpp", ".h")
        and not SKIPPED_FOLDERS & set(path.relative_to(folder).parts)
        and not any(other in path.parents for other in other_libraries)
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


# A text whose context the tools cannot tell is left out of the copy, and so could lack German unseen.
UNPLACED = "cannot be called without context"


def texts_without_german(lupdate, sources, include_folders, catalogue):
    """The texts of `sources` that `catalogue` lacks, and those whose context the tools cannot tell."""
    with tempfile.TemporaryDirectory() as folder:
        copy = pathlib.Path(folder) / "catalogue_de.ts"
        shutil.copyfile(catalogue, copy)
        listing = pathlib.Path(folder) / "sources.txt"
        listing.write_text("\n".join(sources) + "\n", encoding="utf-8")
        includes = [f"-I{folder}" for folder in include_folders]
        run = subprocess.run([lupdate, "-locations", "none", *includes, f"@{listing}", "-ts", str(copy)],
                             check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        unplaced = [f"no context: {line.strip()}" for line in run.stderr.splitlines() if UNPLACED in line]
        return missing_texts(copy) + unplaced


def main():
    lupdate = sys.argv[1]
    libraries = [tuple(pathlib.Path(part) for part in argument.split("=", 1)) for argument in sys.argv[2:]]
    if not libraries:
        print("no catalogue to check")
        return 1
    missing = 0
    for folder, catalogue in libraries:
        others = [other for other, _ in libraries if other != folder and folder in other.parents]
        # The tools need the headers a source includes to know the class, and so the context, of its texts.
        include_folders = [folder, *(library / "include" for library, _ in libraries)]
        texts = texts_without_german(lupdate, library_sources(folder, others), include_folders, catalogue)
        for text in texts:
            print(f"{catalogue.name}: no German text: {text}")
        missing += len(texts)
    print(f"{missing} texts without a German one in {len(libraries)} catalogues")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
