#!/usr/bin/env python3
"""Checks that the catalogue check names a text passed to a translating wrapper that lacks its German one, wherever
the wrapper takes its text and however it translates it, and a text a translated variable or macro stands for, and
accepts the text once it has one.

Arguments: the lupdate program.
"""
import pathlib
import subprocess
import sys
import tempfile

CHECK = pathlib.Path(__file__).with_name("german_catalogues.py")

# Each wrapper with a call of it; the text the call passes (or the texts a name stands for), in the context the
# wrapper translates it in.
WRAPPERS = [
    ('QString said(const char* text) { return QCoreApplication::translate("Said", text); }',
     'said("First")', "Said", "First"),
    ('void warn(int view, const char* text, const QString& name) {\n'
     '    show(view, QCoreApplication::translate("Warned", text).arg(name));\n}',
     'warn(1, "Second %1", QString("a, b"))', "Warned", "Second %1"),
    ('namespace {\nconstexpr char context[] = "Named";\n}\n'
     'QString named(int language, const char* key, const char* fallback) {\n'
     '    return QCoreApplication::translate(context, fallback);\n}',
     'named(1, "10P", "Third "\n      "joined")', "Named", "Third joined"),
    ('struct Texts {\n    Q_DECLARE_TR_FUNCTIONS(Declared)\n};\n'
     'bool titled(QWidget* parent, const char* title) { return ask(parent, Texts::tr(title)); }',
     'titled(nullptr, "Fourth")', "Declared", "Fourth"),
    ('QString labelled(const QString& key, const char* text) { return QCoreApplication::translate("Labelled", text); }',
     'labelled("key", "Fifth")', "Labelled", "Fifth"),
    ('QString meant(const char* text, const char* meaning) {\n'
     '    return QCoreApplication::translate("Meant", text, meaning);\n}',
     'meant("Sixth", "a menu")', "Meant", "Sixth", "a menu"),
    ('QString kept(const char* const text) { return QCoreApplication::translate("Kept", text); }',
     'kept("Seventh")', "Kept", "Seventh"),
    ('QString written(char const* text) { return QCoreApplication::translate("Written", text); }',
     'written("Eighth")', "Written", "Eighth"),
    ('QString arrayed(const char text[]) noexcept { return QCoreApplication::translate("Arrayed", text); }',
     'arrayed("Twelfth")', "Arrayed", "Twelfth"),
    ('const auto tipped = [](int row, [[maybe_unused]] const char* /* shown */ tip) -> QString {\n'
     '    return QCoreApplication::translate("Tipped", tip);\n};',
     'tipped(1, "Thirteenth")', "Tipped", "Thirteenth"),
    ('QString asked(const char* title, const char* text) {\n'
     '    return QCoreApplication::translate("Asked", title) + QCoreApplication::translate("Asked", text);\n}',
     'asked("Fourteenth", "Fifteenth")', "Asked", ["Fourteenth", "Fifteenth"]),
    ('struct Texts {\n    Q_DECLARE_TR_FUNCTIONS(Chosen)\n};\n'
     'QString ranged(int kind) {\n'
     '    const char* form = kind == 0 ? "Ninth %1"\n'
     '                                 : "Tenth " "%1";\n'
     '    return Texts::tr(form).arg(kind);\n}',
     'ranged(1)', "Chosen", ["Ninth %1", "Tenth %1"]),
    ('#define ELEVENTH "Eleventh"\n'
     'QString titled() { return QCoreApplication::translate("Macro", ELEVENTH); }',
     'titled()', "Macro", "Eleventh"),
]


def catalogue(entries):
    contexts = "".join(
        f"<context><name>{context}</name><message><source>{source}</source>"
        + "".join(f"<comment>{comment}</comment>" for comment in comments)
        + f"<translation>{source} (de)</translation></message></context>"
        for context, source, *comments in entries)
    return f'<?xml version="1.0" encoding="utf-8"?>\n<TS version="2.1" language="de_DE">{contexts}</TS>\n'


def check(lupdate, folder, entries):
    library = folder / "library"
    (library / "languages").mkdir(parents=True, exist_ok=True)
    (library / "languages" / "library_de.ts").write_text(catalogue(entries), encoding="utf-8")
    run = subprocess.run([sys.executable, str(CHECK), lupdate, f"{library}={library / 'languages' / 'library_de.ts'}"],
                         capture_output=True, text=True)
    return run.returncode, run.stdout


def main():
    lupdate = sys.argv[1]
    failures = 0
    for definition, call, context, source, *disambiguation in WRAPPERS:
        with tempfile.TemporaryDirectory() as scratch:
            folder = pathlib.Path(scratch)
            (folder / "library").mkdir()
            (folder / "library" / "texts.cpp").write_text(
                f"#include <QCoreApplication>\n\n{definition}\n\nvoid use() {{\n    {call};\n}}\n", encoding="utf-8")
            sources = source if isinstance(source, list) else [source]
            missing, said = check(lupdate, folder, [])
            if missing != 1 or any(f"{context}: {text!r}" not in said for text in sources):
                print(f"{call}: not named as lacking its German text:\n{said}")
                failures += 1
            held, said = check(lupdate, folder, [(context, text, *disambiguation) for text in sources])
            if held != 0:
                print(f"{call}: named although it has its German text:\n{said}")
                failures += 1
    print(f"{failures} failures in {len(WRAPPERS)} wrappers")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
