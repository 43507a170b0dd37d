#!/usr/bin/env python3
"""Fails naming every text a desktop library marks for translation that its German catalogue lacks.

Arguments: the lupdate program, then one FOLDER=CATALOGUE for each library: its source folder and its German
catalogue (.ts). A library's sources (not its tests, nor a folder of another library inside it) are read into a
copy of its catalogue, so the catalogue itself is left as it is; a text the copy then holds without a finished
German translation is missing. A text passed to a wrapper of the translate call, which lupdate does not know, is
read as the call it makes.
"""
import pathlib
import re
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


# A function that translates the text it is given in a fixed context: `QString name(const char* text) { return
# QCoreApplication::translate(context, text ...`. lupdate sees only the call inside it, not the texts passed in.
WRAPPER = re.compile(r"QString\s+(\w+)\s*\(\s*const\s+char\s*\*\s*(\w+)[^)]*\)\s*(?:const\s*)?\{\s*"
                     r"return\s+QCoreApplication::translate\(\s*(\"[^\"]*\"|[\w:]+)\s*,\s*\2\b")
# A context named by a constant: `name = "Context"`.
CONTEXT_CONSTANT = r"\b{}\s*=\s*(\"[^\"]*\")"


def wrappers(text, library_text):
    """The translating wrappers `text` defines, each with its context as a string literal."""
    found = {}
    for name, _, context in WRAPPER.findall(text):
        if not context.startswith('"'):
            constant = re.search(CONTEXT_CONSTANT.format(re.escape(context.split("::")[-1])), library_text)
            if not constant:
                continue
            context = constant.group(1)
        found[name] = context
    return found


def with_wrappers_unwrapped(sources, folder, copy_folder):
    """Copies of `sources` below `copy_folder` in which every call of a translating wrapper with a written text is
    the translate call it makes: the wrappers of a header for every source, those of a source for itself."""
    texts = {source: pathlib.Path(source).read_text(encoding="utf-8", errors="replace") for source in sources}
    library_text = "\n".join(texts.values())
    shared = {}
    for source, text in texts.items():
        if source.endswith(".h"):
            shared.update(wrappers(text, library_text))
    copies = []
    for source, text in texts.items():
        for name, context in {**shared, **wrappers(text, library_text)}.items():
            text = re.sub(rf"(?<![\w.>])(?:[\w]+::)*{name}\(\s*(?=\")", f"QCoreApplication::translate({context}, ", text)
        copy = copy_folder / pathlib.Path(source).relative_to(folder)
        copy.parent.mkdir(parents=True, exist_ok=True)
        copy.write_text(text, encoding="utf-8")
        copies.append(str(copy))
    return copies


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


def texts_without_german(lupdate, folder, sources, include_folders, catalogue):
    """The texts of `sources` in `folder` that `catalogue` lacks, and those whose context the tools cannot tell."""
    with tempfile.TemporaryDirectory() as scratch:
        copy = pathlib.Path(scratch) / "catalogue_de.ts"
        shutil.copyfile(catalogue, copy)
        copy_folder = pathlib.Path(scratch) / "sources"
        sources = with_wrappers_unwrapped(sources, folder, copy_folder)
        listing = pathlib.Path(scratch) / "sources.txt"
        listing.write_text("\n".join(sources) + "\n", encoding="utf-8")
        includes = [f"-I{copy_folder}", *(f"-I{include}" for include in include_folders)]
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
        include_folders = [library / "include" for library, _ in libraries]
        texts = texts_without_german(lupdate, folder, library_sources(folder, others), include_folders, catalogue)
        for text in texts:
            print(f"{catalogue.name}: no German text: {text}")
        missing += len(texts)
    print(f"{missing} texts without a German one in {len(libraries)} catalogues")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
