"""Reads every design-code INI file of a folder with Python's configparser, as another program would."""

import configparser
import pathlib
import sys


def main(folder: pathlib.Path) -> int:
    files = sorted(folder.glob("*.ini"))
    if not files:
        print(f"no INI files in {folder}")
        return 1
    for path in files:
        parser = configparser.ConfigParser(interpolation=None)
        with path.open(encoding="utf-8-sig") as text:
            parser.read_file(text)
        if not parser.sections():
            print(f"{path.name}: no sections")
            return 1
        for section in parser.sections():
            for key, value in parser.items(section):
                if not value.split(";")[0].strip() and ";" not in value:
                    print(f"{path.name}: [{section}] {key} has no value")
                    return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(pathlib.Path(sys.argv[1])))
