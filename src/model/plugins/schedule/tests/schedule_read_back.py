#!/usr/bin/env python3
"""Fills the shipped schedule template with the sample project in the variants that the examples' end-to-end
test does not make, and reads the documents back from outside: the newest revision alone, no table for an
absent kind of part, and an oversize fabric piece that fails the request and keeps the earlier output."""

import os
import subprocess
import sys
import tempfile
import unittest

import docx

PROGRAM = sys.argv.pop(1)
SHIPPED_TEMPLATE = os.path.join(os.environ.get("QVX_RUN_DIR", ""), "data/cad/schedule/templates/schedule.docx")


def tables_titled(document, title: str):
    """The tables under the title row `title`, as texts from their column headings on."""
    return [[[cell.text.strip() for cell in row.cells] for row in table.rows[1:]]
            for table in document.tables if table.rows[0].cells[0].text == title]


class ShippedTemplate(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        cls.output = os.path.join(cls.folder.name, "schedule.docx")
        subprocess.run([PROGRAM, SHIPPED_TEMPLATE, cls.output, os.path.join(cls.folder.name, "sample.db")],
                       check=True, timeout=120)
        cls.document = docx.Document(cls.output)

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def test_no_mounting_parts_table_without_mounting_parts(self):
        titles = [table.rows[0].cells[0].text for table in self.document.tables]
        self.assertEqual(len(titles), 7)
        self.assertNotIn("Mounting parts", titles)

    def test_newest_revision_alone(self):
        output = os.path.join(self.folder.name, "newest.docx")
        subprocess.run([PROGRAM, SHIPPED_TEMPLATE, output, os.path.join(self.folder.name, "newest.db"), "newest"],
                       check=True, timeout=120)
        document = docx.Document(output)
        self.assertIn("Project Demo, sheet S1, revision Rev B", [p.text for p in document.paragraphs])
        (bars,) = tables_titled(document, "Bending schedule")
        self.assertEqual([row[1] for row in bars[1:] if row[0]], ["2.a", "2.b"])
        every = tables_titled(document, "Weight summary")[0]
        self.assertEqual(float(every[-1][-1]), round(2 * 2.5 * 1.578, 3))
        self.assertEqual(tables_titled(document, "Fabric cutting plan"), [], "the fabrics are of the first revision")

    def test_oversize_piece_fails_naming_its_type_and_keeps_the_output(self):
        folder = self.folder.name
        with open(self.output, "rb") as before_file:
            before = before_file.read()
        failed = subprocess.run([PROGRAM, SHIPPED_TEMPLATE, self.output, os.path.join(folder, "large.db"), "oversize"],
                                capture_output=True, text=True, timeout=120)
        self.assertEqual(failed.returncode, 1)
        # The client gets an empty message; the reason is in the log of the server that the sample ran.
        with open(os.path.join(os.environ["TEMP"], "quorvex.model.server_26_x64.log"), encoding="utf-8") as log:
            self.assertIn("'Q1'", log.read())
        with open(self.output, "rb") as after_file:
            self.assertEqual(after_file.read(), before)


if __name__ == "__main__":
    unittest.main()
