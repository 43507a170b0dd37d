#!/usr/bin/env python3
"""Prints the records a QDB file holds, read with Python's own sqlite3 and struct modules rather than the
library: one record a line, in the order of its key, its key as "high:low", then its words as unsigned
hexadecimal numbers. The file is the first argument."""

import sqlite3
import struct
import sys

with sqlite3.connect("file:%s?mode=ro" % sys.argv[1], uri=True) as connection:
    rows = connection.execute("SELECT key_high, key_low, words FROM qdb_record ORDER BY key_high, key_low, number")
    for high, low, data in rows:
        words = struct.unpack("<%dI" % (len(data) // 4), data)
        print("%d:%d" % (high, low), *("%x" % word for word in words))
