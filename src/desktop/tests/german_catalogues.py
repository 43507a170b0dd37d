#!/usr/bin/env python3
"""Fails naming every text a desktop library marks for translation that its German catalogue lacks.

Arguments: the lupdate program, then one FOLDER=CATALOGUE for each library: its source folder and its German
catalogue (.ts). A library's sources (not its tests, nor a folder of another library inside it) are read into a
copy of its catalogue, so the catalogue itself is left as it is; a text the copy then holds without a finished
German translation is missing. A text passed to a wrapper of the translate call, which lupdate does not know, is
read as the call it makes, and so is a text that a translated variable or macro stands for.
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


# A function that translates a text it is given in a fixed context, whatever it returns and wherever the text
# stands among its parameters: `void warn(View& view, const char* text) { ... QCoreApplication::translate(context,
# text ...` or `... Texts::tr(text) ...`, where `Texts` declares the context's translate functions. lupdate sees only
# the call inside it, not the texts passed in.
# A lambda held by a name, `auto warn = [](const char* text) { ...`, is one too.
SPECIFIERS = r"\s*(?:(?:const|noexcept|override|final|mutable)\b\s*)*(?:->\s*[\w:<>]+\s*)?\{"
DEFINITION = re.compile(r"\b(\w+)\s*\(([^()]*)\)" + SPECIFIERS)
LAMBDA = re.compile(r"\b(\w+)\s*=\s*\[[^\]]*\]\s*\(([^()]*)\)" + SPECIFIERS)
# `const char* text`, `char const* const text`, `const char text[]`, after any attribute.
TEXT_PARAMETER = re.compile(r"^\s*(?:\[\[[^\]]*\]\]\s*)*(?:const\s+char|char\s+const)\s*"
                            r"(?:\*\s*(?:const\s+)?(\w+)|(\w+)\s*\[\s*\])")
COMMENT = re.compile(r"/\*.*?\*/|//[^\n]*", re.DOTALL)
# The text of a call: one or more string literals, as the compiler joins them.
LITERAL = re.compile(r'^\s*((?:"(?:[^"\\]|\\.)*"\s*)+)$')
# A context named by a constant: `name = "Context"` or `name[] = "Context"`.
CONTEXT_CONSTANT = r"\b{}\s*(?:\[\s*\])?\s*=\s*(\"[^\"]*\")"
# The class whose translate functions a struct declares: `struct Texts { Q_DECLARE_TR_FUNCTIONS(Context) };`.
DECLARED_CONTEXT = r"\b(?:struct|class)\s+{}\s*\{{\s*Q_DECLARE_TR_FUNCTIONS\(\s*(\w+)\s*\)"


def body_of(text, opening):
    """The text of the braces that open at `opening`."""
    depth = 0
    for at in range(opening, len(text)):
        depth += {"{": 1, "}": -1}.get(text[at], 0)
        if depth == 0:
            return text[opening:at + 1]
    return text[opening:]


def declared(pattern, text, library_text):
    """The first match of `pattern` in `text`, else in the library's sources: a file may declare its own."""
    return re.search(pattern, text) or re.search(pattern, library_text)


def context_of(named, text, library_text):
    """A context as a string literal: as written, or the value of the constant that names it."""
    if named.startswith('"'):
        return named
    constant = declared(CONTEXT_CONSTANT.format(re.escape(named.split("::")[-1])), text, library_text)
    return constant.group(1) if constant else None


def translation_of(body, parameter, text, library_text):
    """The context in which `body` translates its parameter `parameter`, and the name of the parameter it passes as
    the text's disambiguation (or none); none where it translates no parameter of that name."""
    call = re.search(rf"QCoreApplication::translate\(\s*(\"[^\"]*\"|[\w:]+)\s*,\s*{parameter}\s*(?:,\s*(\w+))?", body)
    if call:
        return context_of(call.group(1), text, library_text), call.group(2)
    by_class = re.search(rf"\b(\w+)::tr\(\s*{parameter}\s*(?:,\s*(\w+))?", body)
    if by_class:
        context = declared(DECLARED_CONTEXT.format(re.escape(by_class.group(1))), text, library_text)
        return (f'"{context.group(1)}"', by_class.group(2)) if context else (None, None)
    return None, None


def text_parameters(parameters):
    """The name of each parameter of a parameter list that takes a text, None for each other one."""
    names = [TEXT_PARAMETER.match(parameter) for parameter in COMMENT.sub(" ", parameters).split(",")]
    return [(named.group(1) or named.group(2)) if named else None for named in names]


def wrappers(text, library_text):
    """The translating wrappers `text` defines: each one's name, with the texts it translates, each as its context
    as a string literal and the positions of the text and of its disambiguation (or none) among its arguments."""
    found = {}
    definitions = sorted([*DEFINITION.finditer(text), *LAMBDA.finditer(text)], key=lambda match: match.start())
    for definition in definitions:
        body = body_of(text, definition.end() - 1)
        names = text_parameters(definition.group(2))
        for position, parameter in enumerate(names):
            context, disambiguation = (translation_of(body, parameter, text, library_text) if parameter
                                       else (None, None))
            if context:
                # A parameter that is no text is None among the names: no disambiguation is one of those.
                found.setdefault(definition.group(1), []).append(
                    (context, position,
                     names.index(disambiguation) if disambiguation and disambiguation in names else None))
    return found


def call_arguments(text, opening):
    """The arguments of the call whose bracket opens at `opening`, split at its own commas."""
    arguments, depth, start, at = [], 0, opening + 1, opening
    while at < len(text):
        character = text[at]
        if character in "\"'":
            closing = re.compile(r"\\.|" + character)
            while (match := closing.search(text, at + 1)) and match.group(0) != character:
                at = match.end() - 1
            at = match.end() - 1 if match else len(text)
        elif character in "([{":
            depth += 1
        elif character in ")]}":
            depth -= 1
            if depth == 0:
                return arguments + [text[start:at]]
        elif character == "," and depth == 1:
            arguments.append(text[start:at])
            start = at + 1
        at += 1
    return arguments


def wrapped_texts(text, wrappers_known):
    """The translate calls that the calls of `wrappers_known` in `text` make with a written text."""
    def written(arguments, position):
        found = LITERAL.match(arguments[position]) if position is not None and position < len(arguments) else None
        return found.group(1).strip() if found else None

    calls = []
    for name, translated in wrappers_known.items():
        for call in re.finditer(rf"(?<![\w.>]){name}\s*\(", text):
            arguments = call_arguments(text, call.end() - 1)
            for context, position, disambiguation_position in translated:
                source, disambiguation = written(arguments, position), written(arguments, disambiguation_position)
                if source and disambiguation:
                    calls.append(f"QT_TRANSLATE_NOOP3({context}, {source}, {disambiguation});")
                elif source:
                    calls.append(f"QT_TRANSLATE_NOOP({context}, {source});")
    return calls


# A translate call given a name where lupdate looks for the text: `Texts::tr(form)` or `translate(context, form)`.
TRANSLATED_NAME = re.compile(r"(?:QCoreApplication::translate\(\s*(?:\"[^\"]*\"|[\w:]+)\s*,\s*|\b\w+::tr\(\s*)"
                             r"(\w+)\s*[,)]")
MARKED = re.compile(r"\bQT_(?:TRANSLATE|TR)_NOOP")
# The written texts, literals joined as the compiler joins them.
LITERALS = re.compile(r'(?:"(?:[^"\\]|\\.)*"\s*)+')


def top_level_bodies(text):
    """The start and end of each function body of `text` that no other one holds."""
    bodies, end = [], 0
    for definition in DEFINITION.finditer(text):
        if definition.start() < end:
            continue
        body = body_of(text, definition.end() - 1)
        end = definition.end() - 1 + len(body)
        bodies.append((definition.end() - 1, end))
    return bodies


def named_texts(text, library_text):
    """The translate calls that `text` makes of the texts a name stands for: a variable of the function that the
    call translates, given its texts where it is set (`const char* form = wide ? "a %1" : "b %1";`), or a macro
    (`#define TITLE "a"`). lupdate sees the call with the name alone, not the texts."""
    calls = []
    for start, end in top_level_bodies(text):
        body = text[start:end]
        for call in TRANSLATED_NAME.finditer(body):
            name = call.group(1)
            context, _ = translation_of(body, name, text, library_text)
            if not context:
                continue
            settings = re.finditer(rf"\b{name}\s*(?:\[\s*\])?\s*=(?!=)\s*([^;]*);", body[:call.start()])
            macro = re.search(rf"^\s*#\s*define\s+{name}\s+(.*)$", text, re.MULTILINE)
            values = [setting.group(1) for setting in settings] + ([macro.group(1)] if macro else [])
            # Texts marked for lupdate are seen as they stand.
            values = [value for value in values if not MARKED.search(value)]
            calls += [f"QT_TRANSLATE_NOOP({context}, {literal.group(0).strip()});"
                      for value in values for literal in LITERALS.finditer(value)]
    return calls


def with_wrappers_unwrapped(sources, folder, copy_folder):
    """Copies of `sources` below `copy_folder`, each followed by the translate calls its calls of a translating
    wrapper with a written text make: the wrappers of a header for every source, those of a source for itself."""
    texts = {source: pathlib.Path(source).read_text(encoding="utf-8", errors="replace") for source in sources}
    library_text = "\n".join(texts.values())
    shared = {}
    for source, text in texts.items():
        if source.endswith(".h"):
            shared.update(wrappers(text, library_text))
    copies = []
    for source, text in texts.items():
        calls = wrapped_texts(text, {**shared, **wrappers(text, library_text)}) + named_texts(text, library_text)
        copy = copy_folder / pathlib.Path(source).relative_to(folder)
        copy.parent.mkdir(parents=True, exist_ok=True)
        copy.write_text("\n".join([text, *calls]) + "\n", encoding="utf-8")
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
