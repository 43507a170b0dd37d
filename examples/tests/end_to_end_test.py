#!/usr/bin/env python3
"""Builds the sample project with build_sample_project, writes its shop files with write_shop_files, and
reads them from outside: the schedule with python-docx and as LibreOffice prints it, the weights as sqlite3
sums them from the project file, the BVBS records byte by byte and the pictures with PIL."""

import io
import math
import os
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import time
import unittest

import docx
from PIL import Image, ImageStat

BUILD_SAMPLE, WRITE_SHOP_FILES, RENDER_TOOL, VANISHING_SERVER = (sys.argv.pop(1) for _ in range(4))
SERVER = os.path.join(os.path.dirname(WRITE_SHOP_FILES), "quorvex.model.server_26_x64")
DEMO_RECORD = b"BF2D@HjDemo@rS1@p1@l1000@n10@e8.878141@d12@gB500B@s48@v@Gl400@w90@l600@C72@"
BAR_WEIGHT = 10 * 1.0 * 0.888 + 4 * 2.5 * 1.578
STRAIGHT_WEIGHT = 2 * 2.5 * 1.578


def run(*command, **options):
    subprocess.run(command, check=True, timeout=120, **options)


def sqlite3_value(project: str, query: str) -> float:
    """A number as the sqlite3 program computes it from the project file."""
    result = subprocess.run(["sqlite3", project, query], check=True, capture_output=True, text=True)
    return float(result.stdout)


def texts(table):
    return [[cell.text.strip() for cell in row.cells] for row in table.rows]


def tables_titled(document, title: str):
    """The tables under the title row `title`, as texts from their column headings on."""
    return [texts(table)[1:] for table in document.tables if table.rows[0].cells[0].text.strip() == title]


def pictures_of(table):
    """The decoded pictures in a table's cells, in order."""
    part = table.part
    images = []
    for blip in table._element.xpath(".//a:blip"):
        relation = blip.get("{http://schemas.openxmlformats.org/officeDocument/2006/relationships}embed")
        images.append(Image.open(io.BytesIO(part.related_parts[relation].blob)))
    return images


def is_blank(image) -> bool:
    """True when the picture shows one colour only, on white paper."""
    paper = Image.new("RGBA", image.size, "white")
    paper.alpha_composite(image.convert("RGBA"))
    extrema = ImageStat.Stat(paper.convert("L")).extrema[0]
    return extrema[0] == extrema[1]


class VanishingServer(unittest.TestCase):
    def test_a_server_that_ends_after_it_was_seen_serving_fails_the_program_soon(self):
        # The stand-in announces the control service and the project manager at a port nobody serves, and ends
        # half a second later without serving anything. The shop files also wait for the schedule and BVBS
        # services, which it never announces; the sample builder needs only the project manager.
        cases = [(WRITE_SHOP_FILES, lambda folder, project: [project, os.path.join(folder, "shop")],
                  lambda folder: "The model server ended with exit code 3 before it served"),
                 (BUILD_SAMPLE, lambda folder, project: [os.path.join(folder, "new.qvx")],
                  lambda folder: f"Could not make the project {folder}/new.qvx: No service is announced as "
                                 '"quorvex.model.cad.ProjectManager".')]
        for original, arguments, expected in cases:
            with self.subTest(os.path.basename(original)), tempfile.TemporaryDirectory() as folder:
                project = os.path.join(folder, "sample.qvx")
                run(BUILD_SAMPLE, project)
                program = os.path.join(folder, os.path.basename(original))
                shutil.copy(original, program)
                shutil.copy(VANISHING_SERVER, os.path.join(folder, "quorvex.model.server_26_x64"))
                environment = dict(os.environ, LD_LIBRARY_PATH=os.path.dirname(original))
                failed = subprocess.run([program, *arguments(folder, project)], capture_output=True, text=True,
                                        timeout=20, env=environment)
                self.assertEqual(failed.returncode, 1, failed.stderr)
                self.assertIn(expected(folder), failed.stderr)


class FailedSteps(unittest.TestCase):
    """A step that fails is named in the message, with the reason the server sent or, where it sends none, the
    reason it logged."""

    def test_a_step_the_server_fails_names_the_step_and_the_reason_it_logged(self):
        log = os.path.join(os.environ["TEMP"], "quorvex.model.server_26_x64.log")
        with tempfile.TemporaryDirectory() as folder:
            notes = os.path.join(folder, "notes.qvx")
            with open(notes, "w") as file:
                file.write("no project\n")
            project = os.path.join(folder, "sample.qvx")
            run(BUILD_SAMPLE, project)
            shop = os.path.join(folder, "shop")
            cases = [([WRITE_SHOP_FILES, notes, shop], f"Could not open the project {notes}", "is no SQLite database"),
                     ([WRITE_SHOP_FILES, project, shop, notes], f"Could not write the schedule {shop}/schedule.docx",
                      "Not a zip archive"),
                     ([BUILD_SAMPLE, os.path.join(folder, "missing", "new.qvx")],
                      f"Could not make the project {folder}/missing/new.qvx", "does not exist")]
            for command, step, logged in cases:
                with self.subTest(step):
                    failed = subprocess.run(command, capture_output=True, text=True, timeout=120)
                    self.assertEqual(failed.returncode, 1, failed.stderr)
                    self.assertIn(step + ": Service quorvex.model.", failed.stderr)
                    self.assertIn(logged, failed.stderr)
                    with open(log) as file:
                        self.assertIn(logged, file.read())

    def test_a_server_that_ends_inside_a_request_is_reported_with_the_step(self):
        # The schedule service prints a line for each directive it finds, so the server is killed while it fills
        # the schedule. A server a tool starts writes to the null device; this one is started here, and the tool
        # finds it running.
        with tempfile.TemporaryDirectory() as folder:
            project = os.path.join(folder, "sample.qvx")
            run(BUILD_SAMPLE, project)
            shop = os.path.join(folder, "shop")
            server = subprocess.Popen([SERVER], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
            writer = None
            try:
                wait_until_announced()
                writer = subprocess.Popen([WRITE_SHOP_FILES, project, shop], stderr=subprocess.PIPE, text=True)
                self.assertEqual(server.stdout.readline(), "found @quorvex\n")
                server.kill()
                _, stderr = writer.communicate(timeout=30)
            finally:
                for program in (writer, server):
                    if program:
                        program.kill()
                        program.wait()
            self.assertEqual(writer.returncode, 1, stderr)
            self.assertIn(f"Could not write the schedule {shop}/schedule.docx: Request failed: connection", stderr)


def wait_until_announced() -> None:
    """Waits, 10 s at most, until a model server has announced its control service in this test's registry."""
    control = os.path.join(os.environ["XDG_RUNTIME_DIR"], "quorvex", "Software", "Quorvex", "RPC3", "Registry",
                           "quorvex.model.ModelServer")
    for _ in range(1000):
        if os.path.exists(control) and os.path.getsize(control) > 0:
            return
        time.sleep(0.01)
    raise AssertionError("the model server did not announce itself")


def servers_of_this_test() -> list[int]:
    """The model servers still running with this test's runtime folder, which holds the service registry."""
    own = ("XDG_RUNTIME_DIR=" + os.environ["XDG_RUNTIME_DIR"]).encode()
    found = []
    for entry in os.listdir("/proc"):
        try:
            with open(f"/proc/{entry}/cmdline", "rb") as cmdline, open(f"/proc/{entry}/environ", "rb") as environ:
                if b"quorvex.model.server" in cmdline.read() and own in environ.read().split(b"\0"):
                    found.append(int(entry))
        except (OSError, ValueError):
            continue
    return found


def make_template(path: str) -> None:
    """A bending schedule of two rows a record, with expressions that must not reach the system."""
    document = docx.Document()
    document.add_paragraph("Project {project.name}, sheet {sheet.number}, {current_revision.name}")
    table = document.add_table(rows=4, cols=4)
    directive = table.cell(0, 0)
    directive.text = "@quorvex"
    for line in ("table: bending_schedule", "show_standard_shapes: 1", "sort_by: member, mark",
                 "template_rows_to_keep_for_minimal_record: 1"):
        directive.add_paragraph(line)
    for column, heading in enumerate(["Mark", "Colour", "Escape", "Weight [kg]"]):
        table.cell(1, column).text = heading
    for column, token in enumerate(["{entire_mark}", "{colour}", '{os.execute("x")}{load}', "{weight}"]):
        table.cell(2, column).text = token
    table.cell(3, 0).text = "second row of {entire_mark}"
    document.save(path)


class ShopFiles(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        folder = cls.folder.name
        cls.project = os.path.join(folder, "sample.qvx")
        cls.output = os.path.join(folder, "shop")
        run(BUILD_SAMPLE, cls.project)
        run(WRITE_SHOP_FILES, cls.project, cls.output)
        cls.schedule = docx.Document(os.path.join(cls.output, "schedule.docx"))

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def test_an_existing_project_file_is_left_alone(self):
        with open(self.project, "rb") as before:
            content = before.read()
        failed = subprocess.run([BUILD_SAMPLE, self.project], capture_output=True, text=True, timeout=120)
        self.assertEqual(failed.returncode, 1)
        self.assertIn("exists", failed.stderr)
        with open(self.project, "rb") as after:
            self.assertEqual(after.read(), content)

    def test_a_missing_project_file_is_not_made(self):
        missing = os.path.join(self.folder.name, "missing.qvx")
        failed = subprocess.run([WRITE_SHOP_FILES, missing, os.path.join(self.folder.name, "nothing")],
                                capture_output=True, text=True, timeout=120)
        self.assertEqual(failed.returncode, 1)
        self.assertIn("no project file", failed.stderr)
        self.assertFalse(os.path.exists(missing))
        self.assertFalse(os.path.exists(os.path.join(self.folder.name, "nothing")))

    def test_head_shows_project_and_sheet_and_each_bar_its_revision(self):
        self.assertIn("Project Demo, sheet S1", [p.text for p in self.schedule.paragraphs])
        header = self.schedule.sections[0].header
        self.assertEqual(texts(header.tables[0])[0], ["Project\nDemo", "Sheet\nS1"])
        (rows,) = tables_titled(self.schedule, "Bending schedule")
        self.assertEqual(rows[1][0], "Revision")
        self.assertEqual([row[0] for row in rows[2:] if row[0].startswith("Rev")], ["Rev A", "Rev B", "Rev B", "Rev A"])

    def test_no_placeholder_or_directive_is_left(self):
        parts = [self.schedule, self.schedule.sections[0].header, self.schedule.sections[0].footer]
        found = [p.text for part in parts for p in part.paragraphs]
        found += [cell for part in parts for table in part.tables for row in texts(table) for cell in row]
        self.assertFalse([text for text in found if "{" in text or "@quorvex" in text])

    def test_bars_in_natural_order_of_marks(self):
        (rows,) = tables_titled(self.schedule, "Bending schedule")
        self.assertEqual(rows[1][1], "Material", "a second heading row names the record's second row")
        marks = [row[1] for row in rows[2:] if row[0] == "Wall W1"]
        self.assertEqual(marks, ["1", "2.a", "2.b", "10"])

    def test_a_repeated_mark_with_a_submark_keeps_its_material_and_hook_row(self):
        rows = tables_titled(self.schedule, "Bending schedule")[0][2:]
        self.assertEqual([row[1] for row in rows], ["1", "B500B", "2.a", "B500B", "2.b", "B500B", "10", "B500B"])

    def test_a_hook_row_gives_the_hooks_type_angle_and_length(self):
        (rows,) = tables_titled(self.schedule, "Bending schedule")
        self.assertEqual(rows[1][2:8], ["Hook at start", "Angle [°]", "Length [m]", "Hook at end", "Angle [°]",
                                       "Length [m]"])
        hooked = rows[rows.index(next(row for row in rows if row[1] == "2.b")) + 1]
        self.assertEqual(hooked[:8], ["Rev B", "B500B", "", "", "", "Standard hook", "135", "0.160"])

    def test_bar_weights_add_up_as_sqlite3_sums_them(self):
        stored = sqlite3_value(self.project,
                               "select sum(total_bars * total_length * bartype_mass_per_length) from rebar")
        self.assertAlmostEqual(stored, BAR_WEIGHT, places=9)
        self.assertAlmostEqual(stored, 24.66, places=9)
        rows = tables_titled(self.schedule, "Bending schedule")[0][2:]
        weights = [float(row[6]) for row in rows if row[0] == "Wall W1"]
        self.assertEqual(weights, [8.88, 3.945, 3.945, 7.89])
        self.assertAlmostEqual(sum(weights), stored, places=9)

    def test_bent_and_straight_add_up_to_all(self):
        every, bent, straight = (float(tables_titled(self.schedule, title)[0][-1][-1])
                                 for title in ("Weight summary", "Weight of bent bars", "Weight of straight bars"))
        self.assertEqual(every, 24.66)
        self.assertEqual(straight, round(STRAIGHT_WEIGHT, 3))
        self.assertAlmostEqual(bent + straight, every, places=9)

    def test_every_table_has_its_title(self):
        titles = [table.rows[0].cells[0].text for table in self.schedule.tables]
        self.assertEqual(titles, ["Bending schedule", "Weight summary", "Weight of bent bars",
                                  "Weight of straight bars", "Fabric schedule", "Fabric cutting plan", "Bar spacers"])
        self.assertNotIn("Mounting parts", [p.text for p in self.schedule.paragraphs], "no title without its table")

    def test_headings_of_numbers_give_their_units(self):
        def is_decimal(value):
            return "." in value and value.replace(".", "", 1).isdigit()

        checked = 0
        for table in self.schedule.tables:
            title, *rest = texts(table)
            # A bar takes two rows, each under its own heading row.
            depth = 2 if title[0] == "Bending schedule" else 1
            headings, rows = rest[:depth], rest[depth:]
            for index, row in enumerate(rows):
                for name, value in zip(headings[index % depth], row):
                    if is_decimal(value):
                        self.assertRegex(name, r"\[(m|mm|kg)\]$", headings)
                        checked += 1
        self.assertGreater(checked, 20, "numbers of every table are checked")

    def test_spacers_weigh_their_grams_in_kilograms(self):
        (rows,) = tables_titled(self.schedule, "Bar spacers")
        self.assertEqual(rows[1][:6], ["S", "chair", "4", "0.200", "0.250", "1.000"])

    def test_equal_sheet_layouts_are_one_record(self):
        (rows,) = tables_titled(self.schedule, "Fabric cutting plan")
        heading, layout, total = rows
        self.assertEqual(heading[4:6], ["Sheets", "Weight [kg]"])
        self.assertEqual(layout[:6], ["Q1", "1.000", "1.000", "3.500", "3", "10.500"])
        self.assertEqual(total[4:6], ["3", "10.500"])

    def test_every_bar_has_a_distinct_picture(self):
        table = self.schedule.tables[0]
        pictures = pictures_of(table)
        self.assertEqual(len(pictures), 4)
        self.assertFalse([picture for picture in pictures if is_blank(picture)])
        self.assertEqual(len({picture.tobytes() for picture in pictures}), 4)
        (layout,) = pictures_of(self.schedule.tables[5])
        self.assertFalse(is_blank(layout))

    def test_pictures_are_written_by_mark(self):
        folder = os.path.join(self.output, "pictures")
        self.assertEqual(sorted(os.listdir(folder)), ["1.png", "10.png", "2.a.png", "2.b.png"])
        for name in os.listdir(folder):
            with Image.open(os.path.join(folder, name)) as picture:
                self.assertEqual(picture.format, "PNG")
                self.assertFalse(is_blank(picture), name)

    def test_a_word_processor_prints_every_table(self):
        profile = os.path.join(self.folder.name, "office-profile")
        run("libreoffice", f"-env:UserInstallation=file://{profile}", "--headless", "--convert-to", "pdf",
            "--outdir", self.folder.name, os.path.join(self.output, "schedule.docx"), capture_output=True)
        pdf = os.path.join(self.folder.name, "schedule.pdf")
        printed = subprocess.run(["pdftotext", "-layout", pdf, "-"], check=True, capture_output=True,
                                 text=True).stdout
        pages = printed.split("\f")[:-1]
        self.assertEqual(len(pages), 3)
        self.assertTrue(all("Demo, sheet S1 · page" in page for page in pages))
        for title in ("Bending schedule", "Weight summary", "Fabric cutting plan", "Bar spacers"):
            self.assertIn(title, printed)
        self.assertIn("24.660", printed)
        self.assertNotIn("{", printed)

    def test_bvbs_file_holds_every_bar_and_mesh_with_checksums(self):
        with open(os.path.join(self.output, "bars.bvbs"), "rb") as file:
            content = file.read()
        self.assertTrue(content.endswith(b"\r\n"))
        lines = content[:-2].split(b"\r\n")
        self.assertEqual([line[:4] for line in lines], [b"BF2D"] * 4 + [b"BFMA"])
        self.assertIn(DEMO_RECORD, lines)
        for line in lines:
            head, _, value = line[:-1].rpartition(b"C")
            total = sum(byte - 256 if byte > 127 else byte for byte in head + b"C")
            self.assertEqual(int(value), 96 - int(math.fmod(total, 32)), line)


class GermanLocale(unittest.TestCase):
    """A model server started under a locale that writes a decimal comma writes the same shop files."""

    def test_shop_files_do_not_change_under_a_german_locale(self):
        probe = "import locale; locale.setlocale(locale.LC_ALL, 'de_DE.UTF-8')"
        if subprocess.run([sys.executable, "-c", probe], capture_output=True).returncode != 0:
            self.skipTest("de_DE.UTF-8 is not installed and could not be made")
        with tempfile.TemporaryDirectory() as folder:
            project = os.path.join(folder, "sample.qvx")
            run(BUILD_SAMPLE, project)
            run(WRITE_SHOP_FILES, project, os.path.join(folder, "C"), env=dict(os.environ, LC_ALL="C"))
            run(WRITE_SHOP_FILES, project, os.path.join(folder, "de"), env=dict(os.environ, LC_ALL="de_DE.UTF-8"))
            for name in ("bars.bvbs", "pictures/1.png", "pictures/2.a.png"):
                with open(os.path.join(folder, "C", name), "rb") as plain:
                    with open(os.path.join(folder, "de", name), "rb") as german:
                        self.assertEqual(german.read(), plain.read(), name)
            cells = [[cell for table in docx.Document(os.path.join(folder, kind, "schedule.docx")).tables
                      for row in texts(table) for cell in row] for kind in ("C", "de")]
            self.assertEqual(cells[1], cells[0])
            self.assertIn("24.660", cells[1])


class ExpressionsInCells(unittest.TestCase):
    """A template of its own: a program "x" on the path must not run, and properties do not carry over."""

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        folder = cls.folder.name
        tools = os.path.join(folder, "tools")
        os.mkdir(tools)
        cls.marker = os.path.join(folder, "x-ran")
        program = os.path.join(tools, "x")
        with open(program, "w", encoding="utf-8") as script:
            script.write(f"#!/bin/sh\ntouch '{cls.marker}'\n")
        os.chmod(program, stat.S_IRWXU)
        template, project, output = (os.path.join(folder, name) for name in ("template.docx", "sample.qvx", "out"))
        make_template(template)
        environment = dict(os.environ, PATH=tools + os.pathsep + os.environ["PATH"])
        run(BUILD_SAMPLE, project, env=environment)
        run(WRITE_SHOP_FILES, project, output, template, env=environment)
        cls.rows = texts(docx.Document(os.path.join(output, "schedule.docx")).tables[0])

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def test_a_system_call_prints_empty_and_runs_nothing(self):
        self.assertEqual({row[2] for row in self.rows[1:]}, {""})
        self.assertFalse(os.path.exists(self.marker))

    def test_a_property_shows_only_on_its_own_bar(self):
        records = [row for row in self.rows[1:] if row[3]]
        self.assertEqual([(row[0], row[1]) for row in records], [("1", "red"), ("2.a", ""), ("2.b", ""), ("10", "")])

    def test_a_repeated_mark_with_a_submark_keeps_its_first_row(self):
        self.assertEqual([row[0] for row in self.rows[1:]],
                         ["1", "second row of 1", "2.a", "second row of 2.a", "2.b", "10", "second row of 10"])


class RenderToolOnTheSample(unittest.TestCase):
    """render_rebar2_tool's "get,images" on the sample project: its bars, their pictures and the report."""

    def test_exports_every_revision_draws_every_bar_and_stops_the_server(self):
        with tempfile.TemporaryDirectory() as folder:
            project, output = os.path.join(folder, "sample.qvx"), os.path.join(folder, "bars")
            run(BUILD_SAMPLE, project)
            first, newest = (int(value) for value in
                             subprocess.run(["sqlite3", project, "select id from revision order by id"], check=True,
                                            capture_output=True, text=True).stdout.split())
            run(RENDER_TOOL, "--action", "get,images", "-d", output, "--rdb", project)
            self.assertEqual(servers_of_this_test(), [])
            self.assertEqual(sorted(os.listdir(os.path.join(output, f"rev-{first}"))),
                             ["0.json", "0.png", "1.json", "1.png"])
            self.assertEqual(sorted(os.listdir(os.path.join(output, f"rev-{newest}"))),
                             ["0.json", "0.png", "1.json", "1.png"])
            for revision in (first, newest):
                for name in ("0.png", "1.png"):
                    with Image.open(os.path.join(output, f"rev-{revision}", name)) as picture:
                        self.assertFalse(is_blank(picture))
            with open(os.path.join(output, f"rev-{first}", "0.json"), encoding="utf-8") as bar:
                self.assertIn('"mark": "10"', bar.read())
            with open(os.path.join(output, "rebar-report.html"), "rb") as report:
                html = report.read()
            self.assertEqual(html.count(b"<img "), 4)
            self.assertIn(f"src=\"./rev-{first}/0.png\"".encode(), html)


if __name__ == "__main__":
    unittest.main()
