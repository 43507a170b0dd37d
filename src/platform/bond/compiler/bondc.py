#!/usr/bin/env python3
"""The schema compiler: turns .bond files into C++ records (and service classes, where the services
emitter is present).

    bondc.py --output-dir DIR [--import-dir DIR]... [--depfile FILE] SCHEMA...
    bondc.py --list-outputs [--import-dir DIR]... SCHEMA...

Each schema gives `<stem>_types.h` and `<stem>_types.cpp` below the output folder, where the stem is the
schema's path below the import folder it lies in (else its file name) without ".bond". A schema that
declares services also gives the files of `emit_services`, when that module exists beside this one.
Files whose text is unchanged are not rewritten, so that nothing is rebuilt for nothing. The depfile
names every schema read and the compiler's own sources.
"""

from __future__ import annotations

import argparse
import glob
import importlib.util
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import emit_types  # noqa: E402
from idl_parser import SchemaLoader  # noqa: E402
from syntax_tree import Schema, SchemaError  # noqa: E402


def _service_emitter():
    if importlib.util.find_spec("emit_services") is None:
        return None
    import emit_services

    return emit_services


def _emitters(schema: Schema) -> list:
    emitters = [emit_types]
    services = _service_emitter()
    if schema.services and services is not None:
        emitters.append(services)
    return emitters


def _write_if_changed(path: str, text: str) -> None:
    try:
        with open(path, encoding="utf-8") as file:
            if file.read() == text:
                return
    except OSError:
        pass
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    with open(path + ".tmp", "w", encoding="utf-8") as file:
        file.write(text)
    os.replace(path + ".tmp", path)


def _write_depfile(path: str, outputs: list[str], inputs: list[str]) -> None:
    escape = lambda name: name.replace(" ", "\\ ")
    # One target is enough: the build runs the compiler for all of its outputs at once.
    text = escape(outputs[0]) + ": " + " \\\n  ".join(escape(i) for i in inputs) + "\n"
    _write_if_changed(path, text)


def main(arguments: list[str]) -> int:
    options = argparse.ArgumentParser(description="Compile schema files into C++.")
    options.add_argument("schemas", nargs="+")
    options.add_argument("--output-dir", default=".")
    options.add_argument("--import-dir", action="append", default=[])
    options.add_argument("--depfile")
    options.add_argument("--list-outputs", action="store_true", help="print the files that would be written")
    args = options.parse_args(arguments)

    loader = SchemaLoader(args.import_dir)
    written: list[str] = []
    try:
        for path in args.schemas:
            schema = loader.load(path)
            for emitter in _emitters(schema):
                if args.list_outputs:
                    written += [os.path.join(args.output_dir, name) for name in emitter.outputs(schema)]
                    continue
                for name, text in emitter.emit(schema).items():
                    target = os.path.join(args.output_dir, name)
                    _write_if_changed(target, text)
                    written.append(target)
    except SchemaError as error:
        print(error, file=sys.stderr)
        return 1
    if args.list_outputs:
        print(";".join(written))
    elif args.depfile:
        sources = sorted(glob.glob(os.path.join(HERE, "*.py")))
        _write_depfile(args.depfile, written, loader.files + sources)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
