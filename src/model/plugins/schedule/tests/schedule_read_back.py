#!/usr/bin/env python3
"""Fills the shipped schedule template with the sample project in the variants that the examples' end-to-end
test does not make, and reads the documents back from outside: the newest revision alone or heading all of
them, a sheet without revisions, no table for an absent kind of part, an oversize fabric piece that fails
the request and keeps the earlier output, and a template of its own for the details of some table kinds."""

import io
import os
import sqlite3
import subprocess
import sys
import tempfile
import unittest

import docx
import numpy
import PIL.Image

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

    def fill(self, variant, template=SHIPPED_TEMPLATE, name=None):
        name = name or variant
        output = os.path.join(self.folder.name, name + ".docx")
        subprocess.run([PROGRAM, template, output, os.path.join(self.folder.name, name + ".db"), variant],
                       check=True, timeout=120)
        return docx.Document(output)

    def head(self, variant):
        """The head that a template naming the current revision gets for `variant`."""
        template = os.path.join(self.folder.name, "head.docx")
        document = docx.Document()
        document.add_paragraph("Project {project.name}, sheet {sheet.number}, revision {current_revision.name}")
        document.save(template)
        return self.fill(variant, template, variant + "-head").paragraphs[0].text

    def test_newest_revision_alone(self):
        document = self.fill("newest")
        (bars,) = tables_titled(document, "Bending schedule")
        self.assertEqual([row[1] for row in bars if row[0] == "Wall W1"], ["2.a", "2.b"])
        self.assertEqual([row[0] for row in bars if row[0].startswith("Rev ")], ["Rev B", "Rev B"])
        every = tables_titled(document, "Weight summary")[0]
        self.assertEqual(float(every[-1][-1]), round(2 * 2.5 * 1.578, 3))
        self.assertEqual(tables_titled(document, "Fabric cutting plan"), [], "the fabrics are of the first revision")
        self.assertEqual(self.head("newest"), "Project Demo, sheet S1, revision Rev B")

    def test_a_requested_revision_heads_a_schedule_of_all_revisions(self):
        self.assertEqual(self.head("newest_head"), "Project Demo, sheet S1, revision Rev B")
        (bars,) = tables_titled(self.fill("newest_head"), "Bending schedule")
        self.assertEqual([row[1] for row in bars if row[0] == "Wall W1"], ["1", "2.a", "2.b", "10"])

    def test_the_shipped_head_names_no_revision_and_each_bar_its_own(self):
        self.assertIn("Project Demo, sheet S1", [p.text for p in self.document.paragraphs])
        (bars,) = tables_titled(self.document, "Bending schedule")
        self.assertEqual([row[0] for row in bars if row[0].startswith("Rev ")], ["Rev A", "Rev B", "Rev B", "Rev A"])

    def test_a_sheet_without_revisions_has_an_empty_head_revision_and_no_bars(self):
        self.assertEqual(self.head("bare_sheet"), "Project Demo, sheet , revision ")
        titles = [table.rows[0].cells[0].text for table in self.fill("bare_sheet").tables]
        self.assertEqual(set(titles), {"Fabric cutting plan"}, "the cutting plan takes every sheet's fabrics")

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

    def log_of_failed(self, variant):
        """The server's log after `variant` of the shipped template failed, as it must, within a minute."""
        folder = self.folder.name
        failed = subprocess.run([PROGRAM, SHIPPED_TEMPLATE, os.path.join(folder, variant + ".docx"),
                                 os.path.join(folder, variant + ".db"), variant], capture_output=True, timeout=60)
        self.assertEqual(failed.returncode, 1)
        with open(os.path.join(os.environ["TEMP"], "quorvex.model.server_26_x64.log"), encoding="utf-8") as log:
            return log.read()

    def test_a_project_edited_only_through_the_store_gives_its_schedules(self):
        # A spacer left without its revision and a mounting part whose material was deleted are rows the store
        # keeps; the weight summary's totals are summed here from the rows sqlite3 reads.
        template = os.path.join(self.folder.name, "edited-template.docx")
        document = docx.Document()
        add_record_table(document, ["@quorvex", "table: mounting_parts"], ["Part", "Steel", "Order"],
                         ["{mark}", "{material_identity_name}", "{order_number}"])
        add_record_table(document, ["@quorvex", "table: barspacer"], ["Spacer", "Revision"],
                         ["{mark}", "{revision and revision.name or 'none'}"])
        document.save(template)
        parts, spacers = ([[cell.text for cell in row.cells] for row in table.rows[1:]]
                          for table in self.fill("store_edits", template, "edited").tables)
        self.assertEqual(parts, [["M2", "", "A"], ["M1", "B500B renamed", "B"], ["M3", "", "C"]])
        self.assertEqual(spacers, [["S", "Rev A"], ["S0", "none"], ["SC", "none"]])

        shipped = self.fill("store_edits")
        with sqlite3.connect(os.path.join(self.folder.name, "store_edits.db")) as database:
            bars, weight = database.execute(
                "select sum(total_bars), sum(total_bars * total_length * bartype_mass_per_length) from rebar").fetchone()
        (every, *_) = tables_titled(shipped, "Weight summary")
        self.assertEqual(every[-1][0], "Total B500B renamed")
        self.assertEqual((every[-1][3], every[-1][5]), (str(bars), "%.3f" % weight))
        (bars_table,) = tables_titled(shipped, "Bending schedule")
        self.assertIn("B", [row[1] for row in bars_table])

    def test_fabrics_of_a_shape_show_its_picture_and_others_none(self):
        template = os.path.join(self.folder.name, "shaped-fabrics-template.docx")
        document = docx.Document()
        add_record_table(document, ["@quorvex", "table: fabric_schedule", "sort_by: member"], ["Fabric", "Picture"],
                         ["{mark}", "{image}"])
        document.save(template)
        filled = self.fill("shaped_fabrics", template)
        (table,) = filled.tables
        embed = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}embed"
        pictures = {row.cells[0].text: [blip.get(embed) for blip in row.cells[1]._tc.xpath(".//a:blip")]
                    for row in table.rows[1:]}
        # Sorted by member, then mark; F6's shape code leaves the code folder and F1 has none.
        self.assertEqual(list(pictures), ["F1", "F6", "F5", "F7"])
        self.assertEqual((pictures["F1"], pictures["F6"]), ([], []))
        self.assertEqual(len(pictures["F5"]), 1)
        self.assertEqual(pictures["F5"], pictures["F7"])
        part = filled.part.related_parts[pictures["F5"][0]]
        ink = numpy.array(PIL.Image.open(io.BytesIO(part.blob)).convert("RGBA"))[:, :, 3] > 128
        # Shape 11 of legs A = 0.6 and B = 0.3: the longest row of ink is twice the longest column.
        self.assertAlmostEqual(ink.sum(axis=1).max() / ink.sum(axis=0).max(), 2.0, delta=0.1)

    def test_records_show_the_uid_and_name_their_revision_is_stored_under(self):
        # The sample's revisions are made without a uid, which then lives only in the revision's row.
        template = os.path.join(self.folder.name, "revision-uids-template.docx")
        document = docx.Document()
        document.add_paragraph("{current_revision.uid}")
        add_record_table(document, ["@quorvex", "table: bending_schedule", "sort_by: mark"], ["Bar", "Revision"],
                         ["{mark}", "{revision.uid} {revision.name}"])
        add_record_table(document, ["@quorvex", "table: barspacer"], ["Spacer", "Revision"],
                         ["{mark}", "{revision.uid} {revision.name}"])
        add_record_table(document, ["@quorvex", "table: fabric_schedule"], ["Fabric", "Revision"],
                         ["{mark}", "{revision.uid} {revision.name}"])
        document.save(template)
        filled = self.fill("newest_head", template, "revision-uids")
        with sqlite3.connect(os.path.join(self.folder.name, "revision-uids.db")) as database:
            # The sample makes "Rev A", then "Rev B".
            stored = dict(zip(["Rev A", "Rev B"], (uid for (uid,) in database.execute("select uid from revision order by id"))))
        self.assertEqual(len(stored), 2)
        self.assertEqual(filled.paragraphs[0].text, stored["Rev B"])
        shown = ["%s %s" % (uid, name) for name, uid in stored.items()]
        self.assertEqual(len(filled.tables), 3)
        for table in filled.tables:
            rows = [[cell.text for cell in row.cells] for row in table.rows[1:]]
            self.assertTrue(rows)
            for mark, revision in rows:
                with self.subTest(mark):
                    self.assertIn(revision, shown)

    def test_fabric_types_show_their_mass_and_sizes_as_the_other_masses_and_lengths(self):
        # The type's sheet mass and sizes were shown in fixed form with six decimals ("3.500000") where the cutting
        # plan shows the same numbers as masses and lengths.
        template = os.path.join(self.folder.name, "fabric-type-numbers-template.docx")
        document = docx.Document()
        add_record_table(document, ["@quorvex", "table: fabric_schedule"], ["Mass", "Length", "Width"],
                         ["{sheet_mass}", "{overall_length}", "{overall_width}"])
        add_record_table(document, ["@quorvex", "table: fabric_cut"], ["Mass", "Length", "Width"],
                         ["{fabric_weight}", "{length}", "{width}"])
        document.save(template)
        filled = self.fill("straight", template, "fabric-type-numbers")
        schedule, plan = ([[cell.text for cell in row.cells] for row in table.rows[1:]] for table in filled.tables)
        self.assertEqual(schedule[0], plan[0])
        self.assertEqual(plan[0][0].strip(), "3.500")  # the sample's sheets of 3.5 kg

    def test_numbers_of_bars_add_up_beyond_32_bits(self):
        (every, *_) = tables_titled(self.fill("many_bars"), "Weight summary")
        large = 2**31 - 1 + 2
        self.assertEqual(every[-2][2:], ["20", str(large), "%.3f" % large, "%.3f" % (large * 2.466)])
        self.assertEqual(every[-1][3], str(10 + 2 * 1 + 2 + large))

    def test_numbers_of_bars_another_program_stored_beyond_32_bits_fail_naming_the_bar(self):
        # They were summed as stored while the bending schedule weighed each bar by its record's count of 1.
        self.assertIn("The stored bar 'W1' is damaged: its column total_bars holds 3000000000 where its record holds 1.",
                      self.log_of_failed("wide_count"))

    def rewritten(self, statement, template=SHIPPED_TEMPLATE, variant="straight"):
        """The sample in `variant` (the straight bar R1) and then `statement` run on it, filled into `template`: the
        exit status, the server's log and the document's tables titled "Weight summary", "Bending schedule" and
        "Bar spacers"."""
        name = "rewritten-%d" % abs(hash((statement, template)))
        output = os.path.join(self.folder.name, name + ".docx")
        done = subprocess.run([PROGRAM, template, output, os.path.join(self.folder.name, name + ".db"), variant,
                               statement], capture_output=True, timeout=120)
        with open(os.path.join(os.environ["TEMP"], "quorvex.model.server_26_x64.log"), encoding="utf-8") as log:
            text = log.read()
        if done.returncode != 0:
            return done.returncode, text, None
        document = docx.Document(output)
        return done.returncode, text, {title: tables_titled(document, title) for title in
                                       ("Weight summary", "Bending schedule", "Bar spacers")}

    def test_cells_another_program_left_empty_or_of_another_kind_fail_naming_their_row(self):
        # SQLite keeps a NaN as NULL. A weight summary of its own shows the material ids that the bending
        # schedule, first in the shipped template, would refuse before it.
        summary_alone = os.path.join(self.folder.name, "summary.docx")
        document = docx.Document()
        add_record_table(document, ["@quorvex", "table: weight_summary"], ["Material", "Number"],
                         ["{material_identity_name}", "{total_bars}"])
        document.save(summary_alone)
        count = "The bar 'R1' has a number of bars that is no whole number within ±9007199254740992: "
        material = "The bar 'R1' has a material id that is no material of the project: "
        damaged = "A stored record of the project is damaged: "
        cases = [("total_bars = 2.5", SHIPPED_TEMPLATE, count + "2.5."),
                 ("total_length = 'long'", SHIPPED_TEMPLATE, "The bar 'R1' has a length that is no number: long."),
                 ("bar_diameter = 9e999", SHIPPED_TEMPLATE, "The bar 'R1' has a diameter that is no number: inf."),
                 ("total_bars = null", SHIPPED_TEMPLATE, "The bar 'R1' has no number of bars."),
                 ("total_length = null", SHIPPED_TEMPLATE, "The bar 'R1' has no length."),
                 ("bar_diameter = null", SHIPPED_TEMPLATE, "The bar 'R1' has no diameter."),
                 ("total_bars = 1e-300", SHIPPED_TEMPLATE, count + "1e-300."),
                 ("total_bars = 9007199254740993", SHIPPED_TEMPLATE, count + "9007199254740993."),
                 ("material_id = 2147483648", SHIPPED_TEMPLATE, material + "2147483648."),
                 ("material_id = 'steel'", SHIPPED_TEMPLATE, material + "steel."),
                 ("material_id = 2147483648", summary_alone, material + "2147483648."),
                 ("material_id = 99", summary_alone, material + "99."),
                 # A long text is quoted by its first 60 bytes, cut before a character that would not fit whole.
                 ("total_length = printf('%.*c', 100000, 'x')", SHIPPED_TEMPLATE,
                  "The bar 'R1' has a length that is no number: " + "x" * 60 + "... (100000 bytes)."),
                 ("material_id = 'a' || replace(printf('%.*c', 50000, 'x'), 'x', 'é')", SHIPPED_TEMPLATE,
                  material + "a" + "é" * 29 + "... (100001 bytes)."),
                 # A damaged record that ends early was shown without its mark and weighed as nothing.
                 ("raw = x'00ff00'", SHIPPED_TEMPLATE, damaged + "2 of its 3 bytes follow its end."),
                 ("raw = raw || x'00'", summary_alone, damaged + "1 of its ")]
        statements = [("update rebar set %s where mark = 'R1'" % assignment, template, "straight", message)
                      for assignment, template, message in cases]
        part = "The mounting part 'M2' has a material id that is no material of the project: "
        cut_alone = os.path.join(self.folder.name, "cut.docx")
        document = docx.Document()
        add_record_table(document, ["@quorvex", "table: fabric_cut"], ["Type", "Sheets"],
                         ["{fabric_type}", "{number_of_layout}"])
        document.save(cut_alone)
        statements.append(("update fabric set raw = null", cut_alone, "straight",
                           "A fabric row of the project holds no fabric record"))
        statements.append(("update fabric set raw = raw || x'0000'", cut_alone, "straight",
                           damaged + "2 of its "))
        # A count emptied by another program showed empty while the weights still counted the pieces.
        statements += [("update barspacer set quantity = null", SHIPPED_TEMPLATE, "straight",
                        "The bar spacer 'S' has no number of pieces."),
                       ("update fabric set total_fabrics = null", SHIPPED_TEMPLATE, "straight",
                        "The fabric 'F1' has no number of pieces.")]
        # A count that is no whole number was shown as it stood ("2.500000", 309 digits) beside the weight of the
        # record's count.
        pieces = "The %s has a number of pieces that is no whole number within ±9007199254740992: %s."
        statements += [("update %s set %s = %s" % (table, column, value), SHIPPED_TEMPLATE, "straight",
                        pieces % (subject, shown))
                       for table, column, subject in (("barspacer", "quantity", "bar spacer 'S'"),
                                                      ("fabric", "total_fabrics", "fabric 'F1'"))
                       for value, shown in (("2.5", "2.5"), ("-1e308", "-1e+308"), ("'many'", "many"))]
        statements += [("update MountingPart set material_id = %s where mark = 'M2'" % value, SHIPPED_TEMPLATE,
                        "details", part + shown) for value, shown in (("2.5", "2.5."), ("'steel'", "steel."))]
        for statement, template, variant, message in statements:
            with self.subTest(statement, template=os.path.basename(template)):
                returncode, log, _ = self.rewritten(statement, template, variant)
                self.assertEqual(returncode, 1)
                self.assertIn(message, log)

    def test_counts_of_no_pieces_or_fewer_show_as_stored(self):
        returncode, _, tables = self.rewritten("select 1", variant="few_spacers")
        self.assertEqual(returncode, 0)
        (spacers,) = tables["Bar spacers"]
        self.assertEqual([row[:3] for row in spacers if row[0].startswith("Z")], [["Z0", "chair", "0"],
                                                                                 ["Z1", "chair", "-1"]])

    def test_columns_another_program_changed_beside_the_record_fail_naming_the_row(self):
        # A row keeps most fields of its record in columns too. The schedule shows and sums the columns beside
        # weights and marks from the record, so a row whose two disagree showed one bar and weighed another; a
        # record of nothing but defaults showed a bar without mark, weighing nothing.
        bar = "The stored bar 'R1' is damaged: its column "
        spacer = "The stored bar spacer 'S' is damaged: its column "
        fabric = "The stored fabric 'F1' is damaged: its column "
        wide = 2**53 - 20
        cases = [("update rebar set total_bars = %d where mark = 'R1'" % wide,
                  bar + "total_bars holds %d where its record holds 1." % wide),
                 ("update rebar set total_bars = 2 where mark = 'R1'", bar + "total_bars holds 2 where its record holds 1."),
                 ("update rebar set total_length = 1.5 where mark = 'R1'",
                  bar + "total_length holds 1.5 where its record holds 1."),
                 # The BVBS file takes a bar's material from the record, the schedule from the column.
                 ("update rebar set material_id = (select max(id) from material) where mark = 'R1'",
                  bar + "material_id holds "),
                 ("update rebar set mark = 'R2' where mark = 'R1'",
                  "The stored bar 'R2' is damaged: its column mark holds 'R2' where its record holds 'R1'."),
                 ("update rebar set raw = x'00' where mark = 'R1'", bar + "member holds 'Wall X' where its record holds ''."),
                 ("update rebar set raw = (select raw from fabric where mark = 'F1') where mark = 'R1'",
                  bar + "comment holds '' where its record holds 'Slab D1'."),
                 ("update barspacer set quantity = 3000000000", spacer + "quantity holds 3000000000 where its record holds 4."),
                 ("update barspacer set quantity = 0", spacer + "quantity holds 0 where its record holds 4."),
                 ("update barspacer set weight_per_piece = 500", spacer + "weight_per_piece holds 500 where its record holds 250."),
                 ("update barspacer set raw = x'00'", spacer + "mark holds 'S' where its record holds ''."),
                 ("update fabric set total_fabrics = 9007199254740992 where mark = 'F1'",
                  fabric + "total_fabrics holds 9007199254740992 where its record holds 3."),
                 ("update fabric set raw = x'00' where mark = 'F1'", fabric + "member holds 'Slab D1' where its record holds ''.")]
        for statement, message in cases:
            with self.subTest(statement):
                returncode, log, _ = self.rewritten(statement)
                self.assertEqual(returncode, 1)
                self.assertIn(message, log)

    def test_fabric_rows_whose_record_says_otherwise_fail_the_cutting_plan(self):
        template = os.path.join(self.folder.name, "cut-alone.docx")
        document = docx.Document()
        add_record_table(document, ["@quorvex", "table: fabric_cut"], ["Type", "Sheets"],
                         ["{fabric_type}", "{number_of_layout}"])
        document.save(template)
        returncode, log, _ = self.rewritten("update fabric set width = 0.5 where mark = 'F1'", template)
        self.assertEqual(returncode, 1)
        self.assertIn("The stored fabric 'F1' is damaged: its column width holds 0.5 where its record holds 1.", log)

    def test_bar_dimensions_stored_as_infinities_fail_naming_the_bar(self):
        # SQLite keeps an infinity that another program stores; the cells read "inf" and "-inf".
        for column, value, shown in (("A", "9e999", "inf"), ("B_rounded", "-9e999", "-inf"),
                                     ("standard_bend_diameter", "-9e999", "-inf"), ("R", "9e999", "inf")):
            with self.subTest(column):
                returncode, log, _ = self.rewritten("update rebar set %s = %s where mark = 'R1'" % (column, value))
                self.assertNotEqual(returncode, 0)
                self.assertIn("The bar 'R1' has a value of %s that is no number: %s." % (column, shown), log)

    def test_bar_cells_shown_as_infinities_fail_in_a_schedule_without_weights(self):
        # Without a weight summary nothing weighs the bar, and a length, diameter, mass or count stored as an
        # infinity or a text, or a finite mandrel beyond every double in millimetres, was shown in the bending
        # schedule as it stood ("inf", "-inf").
        template = os.path.join(self.folder.name, "bending-alone.docx")
        document = docx.Document()
        columns = ["entire_mark", "total_length", "bar_diameter", "standard_bend_diameter", "bartype_mass_per_length",
                   "total_bars", "A"]
        add_record_table(document, ["@quorvex", "table: bending_schedule", "sort_by: mark"], columns,
                         ["{%s}" % column for column in columns])
        document.save(template)
        count = "The bar 'R1' has a number of bars that is no whole number within ±9007199254740992: "
        beyond = "The schedule's '%s' of a row is beyond the numbers a schedule shows: "
        for assignment, message in (("total_length = 9e999", "The bar 'R1' has a length that is no number: inf."),
                                    ("bar_diameter = -9e999", "The bar 'R1' has a diameter that is no number: -inf."),
                                    ("bartype_mass_per_length = 9e999",
                                     "The bar 'R1' has a mass per length that is no number: inf."),
                                    ("total_bars = -9e999", count + "-inf."),
                                    # Texts SQLite reads as no number, and blobs, are no more a size than an infinity.
                                    ("bar_diameter = '-inf'", "The bar 'R1' has a diameter that is no number: -inf."),
                                    ("total_length = 'Infinity'",
                                     "The bar 'R1' has a length that is no number: Infinity."),
                                    ("bartype_mass_per_length = 'heavy'",
                                     "The bar 'R1' has a mass per length that is no number: heavy."),
                                    ("total_bars = 'many'", count + "many."),
                                    # A count the weight summary would refuse, shown as stored without it.
                                    ("total_bars = 2.5", count + "2.5."),
                                    ("total_bars = 1e308", count + "1e+308."),
                                    ("total_length = x'00ff'", "The bar 'R1' has a length that is no number"),
                                    # Another program's NULL, which a weight summary would refuse as well.
                                    ("total_length = null", "The bar 'R1' has no length."),
                                    ("bar_diameter = null", "The bar 'R1' has no diameter."),
                                    ("standard_bend_diameter = 1e308", beyond % "standard_bend_diameter"),
                                    ("bar_diameter = -1e308", beyond % "bar_diameter")):
            with self.subTest(assignment):
                returncode, log, _ = self.rewritten("update rebar set %s where mark = 'R1'" % assignment, template)
                self.assertNotEqual(returncode, 0)
                self.assertIn(message, log)
        # A mandrel of 1e305 m, which millimetres still hold, is shown.
        returncode, _, tables = self.rewritten("select 1", template, "far_mandrel")
        self.assertEqual(returncode, 0)

    def test_texts_and_blobs_in_shown_number_cells_fail_naming_the_row(self):
        # SQLite keeps what it cannot read as a number as it was written; the bending schedule showed "12abc", "-inf"
        # or a blob's bytes as a leg or a mandrel. A text it reads as a number is one, and an empty text shows empty.
        template = os.path.join(self.folder.name, "legs.docx")
        document = docx.Document()
        columns = ["entire_mark", "A", "B_rounded", "standard_bend_diameter"]
        # The headings' first cell titles the table, as the shipped template's title row does.
        add_record_table(document, ["@quorvex", "table: bending_schedule", "sort_by: mark"],
                         ["Bending schedule"] + columns[1:], ["{%s}" % column for column in columns])
        document.save(template)
        for column, value, shown in (("A", "'12abc'", "12abc."), ("B_rounded", "'0x1A'", "0x1A."),
                                     ("standard_bend_diameter", "'-inf'", "-inf."),
                                     ("A", "x'00ff'", "")):
            with self.subTest(column=column, value=value):
                returncode, log, _ = self.rewritten("update rebar set %s = %s where mark = 'R1'" % (column, value),
                                                    template)
                self.assertNotEqual(returncode, 0)
                self.assertIn("The bar 'R1' has a value of %s that is no number: %s" % (column, shown), log)
        # A text that SQLite reads as a number, or an empty one, is not the leg the record leaves out.
        for value, shown in (("' 12'", "12"), ("'1e5'", "100000"), ("''", "''"), ("x''", "''")):
            with self.subTest(value=value):
                returncode, log, _ = self.rewritten("update rebar set A = %s where mark = 'R1'" % value, template)
                self.assertEqual(returncode, 1)
                self.assertIn("The stored bar 'R1' is damaged: its column A holds %s where its record holds nothing."
                              % shown, log)
        returncode, log, _ = self.rewritten("update barspacer set length = 'long'")
        self.assertNotEqual(returncode, 0)
        self.assertIn("The bar spacer 'S' has a value of length that is no number: long.", log)

    def test_fabric_and_spacer_cells_stored_as_infinities_fail_naming_the_row(self):
        for statement, message in (("update fabric set A = 9e999", "The fabric 'F1' has a value of A that is no number: inf."),
                                   ("update fabric set width = -9e999",
                                    "The fabric 'F1' has a value of width that is no number: -inf."),
                                   ("update barspacer set length = -9e999",
                                    "The bar spacer 'S' has a value of length that is no number: -inf.")):
            with self.subTest(statement):
                returncode, log, _ = self.rewritten(statement)
                self.assertNotEqual(returncode, 0)
                self.assertIn(message, log)

    def test_legs_and_mandrels_sent_as_nan_fail_naming_the_row(self):
        # The store's columns keep a NaN as NULL, which the schedule showed as a leg or mandrel that does not apply;
        # the record a client sent still holds the NaN.
        bar = "The bar '%s' has a value of %s that is no number: nan."
        for kept, message in (("L1", bar % ("L1", "A")), ("L2", bar % ("L2", "C_rounded")),
                              ("L3", bar % ("L3", "hook_bend_diameter")), ("L4", bar % ("L4", "standard_bend_diameter")),
                              # Shown as "nan".
                              ("L5", "The bar 'L5' has a property 'cover' that is no number: nan."),
                              ("", "The fabric 'F5' has a value of B that is no number: nan.")):
            with self.subTest(kept):
                returncode, log, _ = self.rewritten("delete from rebar where mark like 'L_' and mark <> '%s'" % kept,
                                                    variant="lost_legs")
                self.assertEqual(returncode, 1)
                self.assertIn(message, log)

    def test_a_project_property_that_is_not_finite_fails(self):
        # The head showed "inf".
        self.assertIn("The project has a property 'budget' that is no number: inf.",
                      self.log_of_failed("endless_project_property"))

    def test_a_fabric_weight_another_program_left_empty_fails_naming_the_fabric(self):
        # The fabric's weight is made from it, as a bar's is from its length.
        returncode, log, _ = self.rewritten("update fabric set fabric_weight = null where mark = 'F1'")
        self.assertEqual(returncode, 1)
        self.assertIn("The fabric 'F1' has no weight.", log)

    def test_a_bar_length_that_is_no_number_fails_naming_the_bar(self):
        self.assertIn("The bar 'N1' has a length, diameter or mass per length that is not finite",
                      self.log_of_failed("not_finite"))

    def test_a_fabric_whose_sizes_or_weights_are_not_finite_fails_naming_the_fabric(self):
        # Its weights would read "nan", and on an endless sheet its cutting plan would count one sheet for any
        # number of pieces.
        for variant in ("endless_sheets", "fabric_of_no_weight"):
            with self.subTest(variant):
                self.assertIn("The fabric 'F4' has a size or weight, or a sheet size or mass, that is not finite",
                              self.log_of_failed(variant))

    def test_weights_that_are_not_finite_or_beyond_any_number_fail_naming_the_row(self):
        # They would read "nan" or "inf" in the tables.
        for variant, message in (
                ("fabric_beyond_weight", "The schedule's 'weight_mark' of a row is beyond the numbers a schedule shows"),
                ("spacer_of_no_weight", "The bar spacer 'S9' has a length or weight that is not finite"),
                ("spacer_beyond_weight", "The schedule's 'weight_mark' of a row is beyond the numbers")):
            with self.subTest(variant):
                self.assertIn(message, self.log_of_failed(variant))

    def test_more_fabric_pieces_than_a_cutting_plan_takes_fail_at_once_naming_the_type(self):
        self.assertIn("The fabric pieces of type 'Q1' are more than 100000", self.log_of_failed("many_fabrics"))

def add_record_table(document, directive_lines, headings, tokens):
    """A record table: the directive row, one heading row and one record row."""
    table = document.add_table(rows=3, cols=len(headings))
    directive = table.cell(0, 0)
    directive.text = directive_lines[0]
    for line in directive_lines[1:]:
        directive.add_paragraph(line)
    for column, (heading, token) in enumerate(zip(headings, tokens)):
        table.cell(1, column).text = heading
        table.cell(2, column).text = token
    document.add_paragraph("")


# Names and directions as SQL reads them: in any letter case.
SORTS_DESCENDING = ("mark desc", "re.mark desc", "mark DESC", "re.mark  Desc", "MARK desc", "re.Mark DESC")


def make_details_template(path: str) -> None:
    document = docx.Document()
    add_record_table(document, ["@quorvex", "table: bending_schedule", "show_standard_shapes: 0", "sort_by: mark"],
                     ["Mark", "Picture", "Steel"], ["{entire_mark}", "{image}", "{material_identity_name}"])
    add_record_table(document, ["@quorvex", "table: mounting_parts"],
                     ["Part", "Steel", "Order"], ["{mark}", "{material_identity_name}", "{order_number}"])
    for sort in SORTS_DESCENDING:
        add_record_table(document, ["@quorvex", "table: bending_schedule", "show_standard_shapes: 0", "sort_by: " + sort],
                         ["Mark"], ["{entire_mark}"])
    document.save(path)


class Details(unittest.TestCase):
    """Standard shapes left undrawn, a MountingPart table with sheet columns of its own, and marks descending."""

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        template, output = (os.path.join(cls.folder.name, name) for name in ("details.docx", "schedule.docx"))
        make_details_template(template)
        subprocess.run([PROGRAM, template, output, os.path.join(cls.folder.name, "sample.db"), "details"],
                       check=True, timeout=120)
        cls.document = docx.Document(output)
        cls.tables = [[[cell.text for cell in row.cells] for row in table.rows] for table in cls.document.tables]

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def test_only_shapes_without_script_are_drawn(self):
        bars = self.document.tables[0]
        drawn = [row.cells[0].text for row in bars.rows[1:] if row.cells[1]._tc.xpath(".//w:drawing")]
        self.assertEqual([row[0] for row in self.tables[0][1:]], ["1", "2.a", "2.b", "3", "10"])
        self.assertEqual(drawn, ["3"])

    def test_mounting_parts_in_order_of_their_order_numbers_and_without_material_shown_empty(self):
        self.assertEqual(self.tables[1][1:], [["M2", "", "A"], ["M1", "B500B", "B"]])

    def test_marks_descending_with_or_without_the_table_name_and_submarks_ascending(self):
        self.assertEqual(len(self.tables), 2 + len(SORTS_DESCENDING))
        for table in self.tables[2:]:
            self.assertEqual([row[0] for row in table[1:]], ["10", "3", "2.a", "2.b", "1"])


class MinimalRecords(unittest.TestCase):
    """A bar of a repeated mark with a submark is written with as many rows of its record as the template keeps for
    a minimal record, and never with none: a position left out of the bending schedule would not be bent."""

    def marks_and_rows(self, rows_to_keep):
        with tempfile.TemporaryDirectory() as folder:
            template, output = (os.path.join(folder, name) for name in ("minimal.docx", "schedule.docx"))
            document = docx.Document()
            table = document.add_table(rows=3, cols=1)
            table.cell(0, 0).text = "@quorvex"
            for line in ("table: bending_schedule", "show_standard_shapes: 0",
                         "template_rows_to_keep_for_minimal_record: " + rows_to_keep):
                table.cell(0, 0).add_paragraph(line)
            table.cell(1, 0).text = "{entire_mark}"
            table.cell(2, 0).text = "{bar_diameter}"
            document.save(template)
            subprocess.run([PROGRAM, template, output, os.path.join(folder, "sample.db")], check=True, timeout=120)
            return [row.cells[0].text.strip() for row in docx.Document(output).tables[0].rows]

    def test_a_minimal_record_keeps_at_least_its_first_row(self):
        whole = ["1", "12", "2.a", "16", "2.b", "16", "10", "16"]
        for rows_to_keep, rows in (("0", ["1", "12", "2.a", "16", "2.b", "10", "16"]),
                                   ("1", ["1", "12", "2.a", "16", "2.b", "10", "16"]), ("2", whole), ("9", whole)):
            with self.subTest(rows_to_keep=rows_to_keep):
                self.assertEqual(self.marks_and_rows(rows_to_keep), rows)


class LongDirectiveLines(unittest.TestCase):
    """A directive line of some hundred thousand characters is read like a short one, and the server goes on."""

    def fill(self, lines):
        with tempfile.TemporaryDirectory() as folder:
            template, output = (os.path.join(folder, name) for name in ("long.docx", "schedule.docx"))
            document = docx.Document()
            add_record_table(document, lines, ["Mark"], ["{mark}"])
            document.save(template)
            # The sample stops its server on the way out, so ending in time means the server was still there.
            done = subprocess.run([PROGRAM, template, output, os.path.join(folder, "sample.db")],
                                  capture_output=True, text=True, timeout=120)
            with open(os.path.join(os.environ["TEMP"], "quorvex.model.server_26_x64.log"), encoding="utf-8") as log:
                return done.returncode, os.path.exists(output), log.read()

    def test_an_unknown_long_table_name_leaves_the_table_out(self):
        returncode, written, _ = self.fill(["@quorvex", "table: " + "x" * 200000])
        self.assertEqual((returncode, written), (0, True))

    def test_a_long_sort_text_that_is_no_column_list_fails_the_request(self):
        returncode, written, log = self.fill(["@quorvex", "table: fabric_schedule",
                                              "sort_by: " + "mark, " * 40000 + "mark limit 1"])
        self.assertEqual((returncode, written), (1, False))
        self.assertIn("is not a list of column names", log)


class EndlessScript(unittest.TestCase):
    def failing_log(self, expression, timeout=60):
        """The server's log after a template of the one placeholder `expression` failed, as it must, in time."""
        with tempfile.TemporaryDirectory() as folder:
            template, output = (os.path.join(folder, name) for name in ("endless.docx", "schedule.docx"))
            document = docx.Document()
            document.add_paragraph("{" + expression + "}")
            document.save(template)
            # The sample stops its server on the way out, so ending in time means the server answered stop.
            failed = subprocess.run([PROGRAM, template, output, os.path.join(folder, "sample.db")],
                                    capture_output=True, text=True, timeout=timeout)
            self.assertEqual(failed.returncode, 1)
            self.assertFalse(os.path.exists(output))
            with open(os.path.join(os.environ["TEMP"], "quorvex.model.server_26_x64.log"), encoding="utf-8") as log:
                text = log.read()
            self.assertIn("The schedule template " + template + " failed: ", text)
            self.assertIn("create failed: The schedule template " + template + " failed: ", failed.stderr)
            return text

    def test_a_script_that_never_ends_fails_its_request_naming_the_template_and_the_server_stops(self):
        self.failing_log("(function() while true do end end)()")

    def test_texts_built_in_one_library_call_beyond_the_memory_of_a_script_fail_it_at_once(self):
        # Each is one call into the string library, where the script's checks between instructions never run.
        for expression in ('#string.rep("x", 5e8)', 'string.rep("x", 1e6):gsub("x", string.rep("y", 1000))',
                           'pcall(string.rep, "x", 5e8) and "caught"'):
            with self.subTest(expression):
                self.assertIn("went beyond its memory", self.failing_log(expression, timeout=20))

    def test_pattern_searches_that_would_run_away_fail_their_request_in_time(self):
        # The matcher is one library call, so these are refused before they start rather than stopped.
        for expression in ('string.rep("a", 3000):find(".-.-.-.-b")', '("a"):rep(5000):gsub("a-a-b", "")',
                           'pcall(string.match, string.rep("(", 100000), "%b()x") and "caught"',
                           'string.rep("(", 300000):find("%b()")',
                           'string.rep("a", 1e6):match(string.rep("%a", 1e4) .. "b")',
                           'string.rep("a", 1e7):find(string.rep("a", 1e6) .. "b", 1, true)',
                           '(" "):rep(1e5):find("%s*%f[x]")',
                           # A sort compares inside one library call too; it is stopped as it goes. A placeholder
                           # holds no "}", so the table sorted is one the template is given.
                           '(function() local s = ("x"):rep(1e6) for i = 1, 30000 do project[i] = s end '
                           'table.sort(project) end)()'):
            with self.subTest(expression):
                self.assertIn("went beyond its time", self.failing_log(expression, timeout=20))

    def test_pattern_searches_of_realistic_texts_are_not_refused(self):
        with tempfile.TemporaryDirectory() as folder:
            template, output = (os.path.join(folder, name) for name in ("patterns.docx", "schedule.docx"))
            document = docx.Document()
            document.add_paragraph('{#(" B12 " .. string.rep("x", 4000) .. " 7.25 "):match("^%s*(.-)%s*$")}')
            document.add_paragraph('{select(2, string.rep("a1 ", 1000):gsub("(%a)(%d+)", "%2%1"))}')
            # A list of 66,000 characters, trimmed, split and searched.
            marks = 'string.rep("B12 = 7.5, ", 6000)'
            for expression in (f'#{marks}:match("^%s*(.-)%s*$")', f'select(2, {marks}:gsub("%s*,%s*", ","))',
                               f'{marks}:match("(%d+)%.(%d+)")', f'#({marks}:gsub("%s+$", ""))',
                               'select(2, string.rep("B12 (top), ", 6000):gsub("%s*%b()", ""))',
                               'string.rep("B12 ", 250000):find("B12 B12 B13", 1, true) or "none"'):
                document.add_paragraph("{" + expression + "}")
            document.save(template)
            subprocess.run([PROGRAM, template, output, os.path.join(folder, "sample.db")], check=True, timeout=60)
            self.assertEqual([p.text for p in docx.Document(output).paragraphs],
                             ["4009", "1000", "65999", "6000", "7", "65999", "6000", "none"])


if __name__ == "__main__":
    unittest.main()
