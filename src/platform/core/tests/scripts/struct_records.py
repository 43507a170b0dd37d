#!/usr/bin/env python3
"""Records packed by Python's struct module travel through the core library word for word.

Python writes records through the C face and reads them back, reads the library's file with its own
sqlite3 module, and writes a file by the documented layout that the library then reads.
"""
import ctypes
import os
import sqlite3
import struct
import sys
import tempfile

RUN_DIR = os.environ["QVX_RUN_DIR"]
core = ctypes.CDLL(os.path.join(RUN_DIR, "libqvx_q26_x64.so"))
core.qvx_qdb_init.argtypes = [ctypes.c_char_p, ctypes.c_int]
core.qvx_qdb_get.argtypes = [ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_void_p,
                             ctypes.POINTER(ctypes.c_int), ctypes.c_int]
core.qvx_qdb_put.argtypes = [ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_char_p, ctypes.c_int, ctypes.c_int]

# An axis-variable record: kind, a 16-character name, a type word, station and four coefficients, formulas.
AXIS_VARIABLE = struct.Struct("<i16sif4f20s40s40s")
RECORDS = [
    AXIS_VARIABLE.pack(110, b"WIDTH           ", 2, 0.0, 0.3, 0.0, 1.0, -2.0, b" " * 20, b"0.3".ljust(40), b" " * 40),
    struct.pack("<3i", -1, 0, 2**31 - 1),
    struct.pack("<2d", 97.52877, -16.3714),
    struct.pack("<150i", *range(-75, 75)),  # 600 bytes
    b"",
]
KEY = (3, 1000001)
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAILED:", what)


def read_all(index, high, low):
    records = []
    position = 0
    while True:
        room = 1024
        buffer = ctypes.create_string_buffer(room)
        length = ctypes.c_int(room)
        status = core.qvx_qdb_get(index, high, low, buffer, ctypes.byref(length), position)
        if status > 1:
            return records, status
        records.append(buffer.raw[:length.value])
        position = 1


with tempfile.TemporaryDirectory() as folder:
    written = os.path.join(folder, "written.qdb")
    index = core.qvx_qdb_init(written.encode(), 99)
    check(index == 1, "the first file gets index 1, not %d" % index)
    for number, record in enumerate(RECORDS):
        status = core.qvx_qdb_put(index, *KEY, record, len(record), 0 if number == 0 else 1)
        check(status == 0, "put of record %d answered %d" % (number, status))
    check(core.qvx_qdb_close(index) == 0, "close")

    index = core.qvx_qdb_init(written.encode(), 95)
    records, status = read_all(index, *KEY)
    check(status == 2, "the reads end with status 2, not %d" % status)
    check(records == RECORDS, "records read back as written")
    check(AXIS_VARIABLE.unpack(records[0])[1] == b"WIDTH           ", "the packed name")
    core.qvx_qdb_close(index)

    with sqlite3.connect(written) as connection:
        stored = [row[0] for row in connection.execute(
            "SELECT words FROM qdb_record WHERE key_high = ? AND key_low = ? ORDER BY number", KEY)]
        application_id = connection.execute("PRAGMA application_id").fetchone()[0]
    check(stored == RECORDS, "the file holds the records' bytes as they are")
    check(application_id == 0x51565851, "the file carries the QDB application id")

    made = os.path.join(folder, "made.qdb")
    with sqlite3.connect(made) as connection:
        connection.executescript(
            "PRAGMA application_id = 1364613201; PRAGMA user_version = 1;"
            "CREATE TABLE qdb_record (key_high INTEGER NOT NULL, key_low INTEGER NOT NULL, number INTEGER NOT NULL,"
            " words BLOB NOT NULL, PRIMARY KEY (key_high, key_low, number)) WITHOUT ROWID;"
            "CREATE TABLE qdb_key (key_high INTEGER NOT NULL, key_low INTEGER NOT NULL, stamp INTEGER NOT NULL,"
            " PRIMARY KEY (key_high, key_low)) WITHOUT ROWID;"
            "CREATE TABLE qdb_setting (name TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
            "INSERT INTO qdb_setting VALUES ('next_stamp', 2);")
        connection.executemany("INSERT INTO qdb_record VALUES (?, ?, ?, ?)",
                               [(KEY[0], KEY[1], number + 1, record) for number, record in enumerate(RECORDS)])
    index = core.qvx_qdb_init(made.encode(), 95)
    records, status = read_all(index, *KEY)
    check(records == RECORDS, "a file written by the documented layout reads back")
    check(core.qvx_qdb_getupdate_ex(index, *KEY) > 0, "a key without a stamp row still has a positive stamp")
    core.qvx_qdb_close(index)

sys.exit(1 if failures else 0)
