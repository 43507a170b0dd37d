#!/usr/bin/env python3
"""Group records of a QDB, by their documented byte layout, through Python's own sqlite3 and struct.

  group_records.py write FILE   makes FILE: heads of groups 1 ("Piers") and 2 ("Deck"), kinds 100 and 200 of
                                group 1 in key 11/0, secondary group 3 ("Bearings", flags 0x12) in key 37/3
  group_records.py read FILE    prints each record of key 11/0 as "number kind base highest title"
"""
import sqlite3
import struct
import sys

# Group record, 156 bytes: number, kind, a zero word, base and highest number, 17 words, a 68-byte title.
GROUP = struct.Struct("<5i68x68s")
# Secondary group record, 80 bytes: a word, the flags, a word, a 68-byte name.
SECONDARY = struct.Struct("<iii68s")
SCHEMA = (
    "PRAGMA application_id = 1364613201; PRAGMA user_version = 1;"
    "CREATE TABLE qdb_record (key_high INTEGER NOT NULL, key_low INTEGER NOT NULL, number INTEGER NOT NULL,"
    " words BLOB NOT NULL, PRIMARY KEY (key_high, key_low, number)) WITHOUT ROWID;"
    "CREATE TABLE qdb_key (key_high INTEGER NOT NULL, key_low INTEGER NOT NULL, stamp INTEGER NOT NULL,"
    " PRIMARY KEY (key_high, key_low)) WITHOUT ROWID;"
    "CREATE TABLE qdb_setting (name TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
    "INSERT INTO qdb_setting VALUES ('next_stamp', 2);")


def title(text):
    """The 32-character record text, blank-padded, then zeros."""
    return text.encode().ljust(32) + bytes(36)


def write(path):
    groups = [
        GROUP.pack(1, 0, 0, 10000, 19999, title("Piers")),
        GROUP.pack(1, 100, 0, 0, 0, bytes(68)),
        GROUP.pack(1, 200, 0, 0, 0, bytes(68)),
        GROUP.pack(2, 0, 0, 20000, 0, title("Deck")),
    ]
    rows = [(11, 0, number + 1, record) for number, record in enumerate(groups)]
    rows.append((37, 3, 1, SECONDARY.pack(0, 0x12, 0, "Bearings".encode().ljust(68))))
    with sqlite3.connect(path) as connection:
        connection.executescript(SCHEMA)
        connection.executemany("INSERT INTO qdb_record VALUES (?, ?, ?, ?)", rows)


def read(path):
    with sqlite3.connect(path) as connection:
        for (words,) in connection.execute(
                "SELECT words FROM qdb_record WHERE key_high = 11 AND key_low = 0 ORDER BY number"):
            if len(words) != GROUP.size:
                print("length", len(words))
                continue
            number, kind, zero, base, highest, text = GROUP.unpack(words)
            if zero != 0 or any(words[20:88]):
                print("unused bytes set")
            print(number, kind, base, highest, text.rstrip(b"\0").decode().rstrip())


if __name__ == "__main__":
    {"write": write, "read": read}[sys.argv[1]](sys.argv[2])
