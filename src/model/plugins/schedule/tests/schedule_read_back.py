#!/usr/bin/env python3
"""Fills a schedule template with the sample project through the schedule service and reads the document
back from outside: order of marks, weights as sqlite3 sums them, no placeholder left, and expressions that
cannot reach the system."""

import os
import sqlite3
import subprocess
import sys
import tempfile
import unittest

import docx

PROGRAM = sys.argv.pop(1)


def make_template(path: str) -> None:
    """A head with document placeholders and a bending schedule with one record row."""
    document = docx.Document()
    document.add_paragraph("Project {project.name}, sheet {sheet.number}, {current_revision.name}{sheet.missing}")
    table = document.add_table(rows=3, cols=5)
    directive = table.cell(0, 0)
    directive.text = "@quorvex"
    directive.add_paragraph("table: bending_schedule")
    directive.add_paragraph("show_standard_shapes: 1")
    directive.add_paragraph("sort_by: member, mark")
    for column, heading in enumerate(["Mark", "Number", "Weight [kg]", "Colour", "Picture"]):
        table.cell(1, column).text = heading
    for column, token in enumerate(["{entire_mark}", "{total_bars}", "{weight}",
                                    '{colour}{os.execute("touch escaped")}{load}', "{image}"]):
        table.cell(2, column).text = token
    document.save(path)


class FilledSchedule(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        folder = cls.folder.name
        template, cls.output, cls.project = (os.path.join(folder, name)
                                             for name in ("template.docx", "schedule.docx", "sample.db"))
        make_template(template)
        subprocess.run([PROGRAM, template, cls.output, cls.project], check=True, timeout=120, cwd=folder)
        cls.document = docx.Document(cls.output)
        table = cls.document.tables[0]
        cls.rows = [[cell.text for cell in row.cells] for row in table.rows]

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def test_head_shows_project_sheet_and_revision(self):
        self.assertEqual(self.document.paragraphs[0].text, "Project Demo, sheet S1, Rev A")

    def test_marks_in_natural_order(self):
        self.assertEqual([row[0] for row in self.rows[1:]], ["1", "2", "10"])

    def test_no_placeholder_left(self):
        texts = [p.text for p in self.document.paragraphs] + [cell for row in self.rows for cell in row]
        self.assertFalse([text for text in texts if "{" in text])

    def test_weights_add_up_as_the_store_holds_them(self):
        weights = [float(row[2]) for row in self.rows[1:]]
        with sqlite3.connect(self.project) as database:
            (total,) = database.execute(
                "select round(sum(total_bars * total_length * bartype_mass_per_length), 3) from rebar").fetchone()
        self.assertAlmostEqual(sum(weights), total, places=3)
        self.assertEqual(self.rows[3][2].strip(), "8.880")

    def test_expressions_cannot_run_programs_or_load_code(self):
        self.assertEqual([row[3] for row in self.rows[1:]], ["red", "", ""])
        self.assertFalse(os.path.exists(os.path.join(self.folder.name, "escaped")))

    def test_every_bar_has_a_picture(self):
        pictures = [name for name in self.document.part.package.parts if "media" in str(name.partname)]
        self.assertEqual(len(pictures), 2)


SHIPPED_TEMPLATE = os.path.join(os.environ.get("QVX_RUN_DIR", ""), "data/cad/schedule/templates/schedule.docx")


def table_with_heading(document, first_heading: str, index: int = 0):
    """The rows of the index-th table whose first row starts with `first_heading`, as texts."""
    tables = [table for table in document.tables if table.rows[0].cells[0].text == first_heading]
    return [[cell.text.strip() for cell in row.cells] for row in tables[index].rows]


class ShippedTemplate(unittest.TestCase):
    """Every table kind of the shipped template, filled with the sample."""

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        cls.output = os.path.join(cls.folder.name, "schedule.docx")
        cls.project = os.path.join(cls.folder.name, "sample.db")
        subprocess.run([PROGRAM, SHIPPED_TEMPLATE, cls.output, cls.project], check=True, timeout=120)
        cls.document = docx.Document(cls.output)

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def test_no_placeholder_or_directive_left(self):
        texts = [p.text for p in self.document.paragraphs]
        texts += [cell.text for table in self.document.tables for row in table.rows for cell in row.cells]
        self.assertFalse([text for text in texts if "{" in text or "@quorvex" in text])

    def test_bent_and_straight_add_up_to_all(self):
        def total(index):
            return float(table_with_heading(self.document, "Material", index)[-1][-1])

        with sqlite3.connect(self.project) as database:
            (stored,) = database.execute(
                "select sum(total_bars * total_length * bartype_mass_per_length) from rebar").fetchone()
        self.assertAlmostEqual(total(0), stored, places=3)
        self.assertAlmostEqual(total(1) + total(2), total(0), places=3)
        self.assertAlmostEqual(total(1), 4 * 2.5 * 1.578, places=3)

    def test_equal_cut_layouts_are_one_record(self):
        rows = table_with_heading(self.document, "Fabric type")
        self.assertEqual(rows[1][:6], ["Q1", "1.000", "1.000", "3.500", "3", "10.500"])
        self.assertEqual(rows[2][4:6], ["3", "10.500"])

    def test_spacer_weights_are_grams(self):
        rows = table_with_heading(self.document, "Mark")
        self.assertEqual(rows[1][4:6], ["0.250", "1.000"])

    def test_no_mounting_parts_table_without_mounting_parts(self):
        headings = [table.rows[0].cells[0].text for table in self.document.tables]
        self.assertEqual(headings.count("Member"), 2)
        self.assertNotIn("Quantity", " ".join(table.rows[0].cells[1].text for table in self.document.tables))

    def test_oversize_piece_fails_naming_its_type_and_keeps_the_output(self):
        folder = self.folder.name
        with open(self.output, "rb") as before_file:
            before = before_file.read()
        failed = subprocess.run([PROGRAM, SHIPPED_TEMPLATE, self.output, os.path.join(folder, "large.db"), "oversize"],
                                capture_output=True, text=True, timeout=120)
        self.assertEqual(failed.returncode, 1)
        self.assertIn("'Q1'", failed.stderr)
        with open(self.output, "rb") as after_file:
            self.assertEqual(after_file.read(), before)


if __name__ == "__main__":
    unittest.main()
