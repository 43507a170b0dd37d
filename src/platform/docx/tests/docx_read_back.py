#!/usr/bin/env python3
"""Fills a small template with quorvex_docx and reads the result back with python-docx."""

import io
import os
import re
import stat
import subprocess
import sys
import tempfile
import time
import unittest
import xml.parsers.expat
import zipfile
from xml.etree import ElementTree

import docx
from PIL import Image

FILLER = os.path.join(os.environ.get("QVX_TEST_BIN", ""), "quorvex_docx_template_filler")

W = 'xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" ' \
    'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"'
RELATIONSHIP_TYPES = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
WORD_TYPES = "application/vnd.openxmlformats-officedocument.wordprocessingml."


def runs(*pieces):
    """A paragraph whose text is split into runs as given; a piece marked with a leading "*" is bold."""
    out = []
    for piece in pieces:
        bold = "<w:rPr><w:b/></w:rPr>" if piece.startswith("*") else ""
        piece = piece.removeprefix("*")
        out.append(f'<w:r>{bold}<w:t xml:space="preserve">{piece}</w:t></w:r>')
    return "<w:p>" + "".join(out) + "</w:p>"


def row(*cells):
    return "<w:tr>" + "".join(f"<w:tc>{cell}</w:tc>" for cell in cells) + "</w:tr>"


def table(*rows):
    grid = "<w:tblGrid>" + '<w:gridCol w:w="3000"/>' * 3 + "</w:tblGrid>"
    return "<w:tbl><w:tblPr/>" + grid + "".join(rows) + "</w:tbl>"


def directive(name):
    return row(runs("@quorvex") + runs(f"table: {name}"), "<w:p/>", "<w:p/>")


BODY = "".join([
    runs("Project: ", "*{proj", "ect.na", "me}", " end"),
    runs("Sheet {sheet.number} and {unknown}"),
    table(directive("parts"),
          row(runs("Mark"), runs("Text"), runs("Picture")),
          row(runs("{mark}"), runs("{te", "xt}"), runs("{image}")),
          row(runs(""), runs("{detail}"), "<w:p/>"),
          row("<w:p/>", "<w:p/>", "<w:p/>"),
          row(runs("Total"), runs("{total}"), "<w:p/>")),
    runs("between"),
    table(directive("groups"),
          row(runs("Group"), runs("Item"), "<w:p/>"),
          row(runs("{group}"), runs("{item}"), "<w:p/>"),
          row("<w:p/>", "<w:p/>", "<w:p/>"),
          row(runs("Sum {group}"), runs("{group_total}"), "<w:p/>")),
    runs("after groups"),
    table(directive("empty"), row(runs("Heading"), "<w:p/>", "<w:p/>"), row(runs("{x}"), "<w:p/>", "<w:p/>")),
    table(directive("nothing"), row(runs("kept"), "<w:p/>", "<w:p/>")),
    '<w:sectPr><w:headerReference w:type="default" r:id="rIdH"/>'
    '<w:footerReference w:type="default" r:id="rIdF"/></w:sectPr>',
])

PARTS = {
    "[Content_Types].xml":
        '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
        '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
        '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
        '<Default Extension="xml" ContentType="application/xml"/>'
        '<Override PartName="/word/document.xml" '
        'ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>'
        '<Override PartName="/word/header1.xml" '
        'ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.header+xml"/>'
        '<Override PartName="/word/footer1.xml" '
        'ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.footer+xml"/>'
        '</Types>',
    "_rels/.rels":
        '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
        '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
        '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/'
        'officeDocument" Target="word/document.xml"/></Relationships>',
    "word/_rels/document.xml.rels":
        '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
        '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
        '<Relationship Id="rIdH" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/header" '
        'Target="header1.xml"/>'
        '<Relationship Id="rIdF" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/footer" '
        'Target="footer1.xml"/></Relationships>',
    "word/document.xml":
        f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:document {W}><w:body>{BODY}</w:body></w:document>',
    "word/header1.xml": f'<w:hdr {W}>{runs("Sheet ", "{sheet.", "number}")}</w:hdr>',
    "word/footer1.xml": f'<w:ftr {W}>{runs("{project", ".name}")}</w:ftr>',
}


def write_template(path):
    with zipfile.ZipFile(path, "w") as archive:
        for name, text in PARTS.items():
            archive.writestr(name, text)


def picture(path, size, dpi, kind):
    Image.new("RGB", size, (200, 30, 30)).save(path, kind, dpi=(dpi, dpi))


class ReadBack(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp()
        cls.template = os.path.join(cls.folder, "template.docx")
        cls.png = os.path.join(cls.folder, "bar.png")
        cls.jpeg = os.path.join(cls.folder, "bar.jpg")
        write_template(cls.template)
        picture(cls.png, (508, 254), 254, "PNG")    # 2 x 1 inch (254 dpi are 10000 dots a metre)
        picture(cls.jpeg, (300, 600), 300, "JPEG")  # 1 x 2 inch
        cls.output = os.path.join(cls.folder, "out.docx")
        cls.fill(cls.output)
        cls.document = docx.Document(cls.output)

    @classmethod
    def fill(cls, output, *extra):
        return subprocess.run([FILLER, cls.template, output, cls.png, cls.jpeg, *extra],
                              capture_output=True, text=True)

    def fill_parts(self, parts, output_name):
        """Fills a template of `parts` (a name and text each) into `output_name`: the filler's run and the output."""
        template = os.path.join(self.folder, "parts.docx")
        with zipfile.ZipFile(template, "w") as archive:
            for name, text in parts.items():
                archive.writestr(name, text)
        output = os.path.join(self.folder, output_name)
        result = subprocess.run([FILLER, template, output, self.png, self.jpeg], capture_output=True, text=True)
        os.remove(template)
        return result, output

    def cells(self, table):
        return [[cell.text for cell in row.cells] for row in table.rows]

    def test_tokens_split_over_runs_are_joined_and_escaped(self):
        first = self.document.paragraphs[0]
        self.assertEqual(first.text, 'Project: Bridge & <Deck> "A" end')
        self.assertEqual([run.text for run in first.runs], ["Project: ", 'Bridge & <Deck> "A"', " end"])
        self.assertEqual([run.bold for run in first.runs], [None, True, None],
                         "the joined token keeps the formatting of the run holding its brace")
        self.assertEqual(self.document.paragraphs[1].text, "Sheet S1 and {unknown}")

    def test_page_headers_and_footers_are_covered(self):
        section = self.document.sections[0]
        self.assertEqual(section.header.paragraphs[0].text, "Sheet S1")
        self.assertEqual(section.footer.paragraphs[0].text, 'Bridge & <Deck> "A"')

    def test_records_fill_the_record_rows_and_the_footer_follows_them(self):
        self.assertEqual(self.cells(self.document.tables[0]), [
            ["Mark", "Text", "Picture"],
            ["1", "a & b <c>", ""], ["", "detail 1", ""],
            ["2", "second\nline", ""],
            ["10", "ten", ""], ["", "detail 10", ""],
            ["11", "eleven", ""], ["", "detail 11", ""],
            ["Total", "4 parts", ""],
        ])
        drawn = [bool(row.cells[2]._tc.xpath(".//w:drawing")) for row in self.document.tables[0].rows]
        self.assertEqual(drawn, [False, True, False, True, True, False, False, False, False],
                         "a picture with nothing to draw leaves its cell empty")

    def test_a_source_of_two_levels_copies_the_table_for_each_group(self):
        self.assertEqual(self.cells(self.document.tables[1]),
                         [["Group", "Item", ""], ["A", "1", ""], ["A", "2", ""], ["Sum A", "3", ""]])
        self.assertEqual(self.cells(self.document.tables[2]),
                         [["Group", "Item", ""], ["B", "3", ""], ["Sum B", "3", ""]])

    def test_a_table_without_records_is_removed_and_one_without_source_kept(self):
        self.assertEqual(len(self.document.tables), 4)
        self.assertEqual(self.cells(self.document.tables[3])[1][0], "kept")

    def test_pictures_have_their_type_and_size_and_one_media_file_each(self):
        shapes = self.document.inline_shapes
        self.assertEqual(len(shapes), 3)
        emu = 914400
        self.assertEqual([(s.width, s.height) for s in shapes], [(2 * emu, emu), (emu, 2 * emu), (2 * emu, emu)])
        parts = {}
        for shape in shapes:
            blip = shape._inline.graphic.graphicData.pic.blipFill.blip
            part = self.document.part.related_parts[blip.embed]
            parts[part.partname] = part.content_type
        self.assertEqual(sorted(parts.values()), ["image/jpeg", "image/png"])
        with zipfile.ZipFile(self.output) as archive:
            media = [name for name in archive.namelist() if name.startswith("word/media/")]
        self.assertEqual(len(media), 2)

    def test_new_pictures_take_part_names_no_part_of_the_template_has_in_any_case(self):
        # Readers take part names without case, and refuse a package holding two that differ only in it.
        template = os.path.join(self.folder, "cased.docx")
        with zipfile.ZipFile(template, "w") as archive:
            for name, text in PARTS.items():
                archive.writestr(name, text)
            archive.writestr("word/media/Picture1.png", b"kept")
            archive.writestr("word/media/PICTURE2.JPEG", b"kept")
        output = os.path.join(self.folder, "cased_out.docx")
        result = subprocess.run([FILLER, template, output, self.png, self.jpeg], capture_output=True, text=True)
        os.remove(template)
        self.assertEqual(result.returncode, 0, result.stderr)
        with zipfile.ZipFile(output) as archive:
            names = archive.namelist()
            self.assertEqual(archive.read("word/media/Picture1.png"), b"kept")
        os.remove(output)
        self.assertEqual(len({name.lower() for name in names}), len(names), names)
        self.assertEqual(len([name for name in names if name.startswith("word/media/")]), 4)

    def test_parts_named_in_another_case_than_their_references_are_found_and_filled(self):
        # Readers find a part by its name without case, so a package may store a name as its references do not.
        relations = "word/_rels/document.xml.rels"
        header_target = ('Target="header1.xml"', 'Target="Header1.xml"')
        cases = [
            ({relations: "word/_rels/Document.xml.rels"}, None),
            ({relations: "word/_RELS/document.xml.rels"}, None),
            ({"word/document.xml": "word/Document.xml", relations: "word/_rels/Document.xml.rels"}, None),
            ({"[Content_Types].xml": "[content_types].xml"}, None),
            ({"_rels/.rels": "_RELS/.rels"}, None),
            ({}, header_target),
        ]
        for renamed, replaced in cases:
            with self.subTest(renamed=renamed, replaced=replaced):
                parts = dict(PARTS)
                if replaced:
                    parts[relations] = parts[relations].replace(*replaced)
                template = os.path.join(self.folder, "renamed.docx")
                with zipfile.ZipFile(template, "w") as archive:
                    for name, text in parts.items():
                        archive.writestr(renamed.get(name, name), text)
                output = os.path.join(self.folder, "renamed_out.docx")
                result = subprocess.run([FILLER, template, output, self.png, self.jpeg], capture_output=True,
                                        text=True)
                os.remove(template)
                self.assertEqual(result.returncode, 0, result.stderr)
                with zipfile.ZipFile(output) as archive:
                    stored = {name.lower(): archive.read(name) for name in archive.namelist()}
                os.remove(output)
                self.assertEqual(len(stored), len(PARTS) + 2, sorted(stored))
                for page in ("word/header1.xml", "word/footer1.xml"):
                    self.assertNotIn(b"{", stored[page], page)
                targets = re.findall(rb'Target="([^"]+)"', stored[relations])
                self.assertTrue(all(("word/" + target.decode()).lower() in stored for target in targets), targets)
                self.assertEqual(len([target for target in targets if b"media/" in target]), 2)
                self.assertIn(b'Extension="png"', stored["[content_types].xml"])

    def test_package_parts_whose_namespace_has_a_prefix_are_read_and_added_to(self):
        # The content types and the relationships may name their namespace by a prefix, as any XML may.
        def prefixed(text, root, child):
            return (text.replace(f"<{root} xmlns=", f"<p:{root} xmlns:p=").replace(f"</{root}>", f"</p:{root}>")
                    .replace(f"<{child} ", f"<p:{child} "))
        changed = {"[Content_Types].xml": prefixed(prefixed(PARTS["[Content_Types].xml"], "Types", "Default"),
                                                   "Types", "Override"),
                   "word/_rels/document.xml.rels": prefixed(PARTS["word/_rels/document.xml.rels"], "Relationships",
                                                            "Relationship")}
        template = os.path.join(self.folder, "prefixed.docx")
        with zipfile.ZipFile(template, "w") as archive:
            for name, text in {**PARTS, **changed}.items():
                archive.writestr(name, text)
        output = os.path.join(self.folder, "prefixed_out.docx")
        result = subprocess.run([FILLER, template, output, self.png, self.jpeg], capture_output=True, text=True)
        os.remove(template)
        self.assertEqual(result.returncode, 0, result.stderr)
        document = docx.Document(output)
        os.remove(output)
        self.assertEqual(document.sections[0].header.paragraphs[0].text, "Sheet S1")
        types = {document.part.related_parts[shape._inline.graphic.graphicData.pic.blipFill.blip.embed].content_type
                 for shape in document.inline_shapes}
        self.assertEqual(types, {"image/jpeg", "image/png"})

    def test_package_entries_are_known_by_their_namespace_whatever_their_prefix(self):
        # An entry may name the package namespace by a prefix of its own, and an override may name a part that the
        # package does not hold yet: each counts when the writer adds its pictures.
        content_types = "http://schemas.openxmlformats.org/package/2006/content-types"
        relationships = "http://schemas.openxmlformats.org/package/2006/relationships"
        types, rels = PARTS["[Content_Types].xml"], PARTS["word/_rels/document.xml.rels"]
        cases = {
            "a default under another prefix": {"[Content_Types].xml": types.replace(
                f'<Types xmlns="{content_types}">',
                f'<Types xmlns="{content_types}" xmlns:q="{content_types}">'
                '<q:Default Extension="png" ContentType="image/png"/>')},
            "a relationship id under another prefix": {"word/_rels/document.xml.rels": rels.replace(
                f'<Relationships xmlns="{relationships}">',
                f'<Relationships xmlns="{relationships}" xmlns:q="{relationships}"><q:Relationship '
                'Id="rIdPicture1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/image" '
                'Target="media/kept.png"/>'), "word/media/kept.png": "kept"},
            "a header relationship declaring its own prefix": {"word/_rels/document.xml.rels": rels.replace(
                '<Relationship Id="rIdH"', f'<q:Relationship xmlns:q="{relationships}" Id="rIdH"')},
            "an override for the first picture's name": {"[Content_Types].xml": types.replace(
                "</Types>", '<Override PartName="/WORD/media/picture1.png" ContentType="image/jpeg"/></Types>')},
        }
        for case, changed in cases.items():
            with self.subTest(case):
                template = os.path.join(self.folder, "entries.docx")
                with zipfile.ZipFile(template, "w") as archive:
                    for name, text in {**PARTS, **changed}.items():
                        archive.writestr(name, text)
                output = os.path.join(self.folder, "entries_out.docx")
                result = subprocess.run([FILLER, template, output, self.png, self.jpeg], capture_output=True,
                                        text=True)
                os.remove(template)
                self.assertEqual(result.returncode, 0, result.stderr)
                with zipfile.ZipFile(output) as archive:
                    written_types = archive.read("[Content_Types].xml").decode()
                    written_rels = archive.read("word/_rels/document.xml.rels").decode()
                document = docx.Document(output)
                os.remove(output)
                self.assertEqual(len(re.findall(r'Extension="png"', written_types, re.IGNORECASE)), 1)
                ids = re.findall(r'Id="([^"]+)"', written_rels)
                self.assertEqual(len(ids), len(set(ids)), ids)
                self.assertEqual(document.sections[0].header.paragraphs[0].text, "Sheet S1")
                pictures = {document.part.related_parts[shape._inline.graphic.graphicData.pic.blipFill.blip.embed]
                            for shape in document.inline_shapes}
                kinds = {part.blob[:2]: part.content_type for part in pictures}
                self.assertEqual(kinds, {b"\x89P": "image/png", b"\xff\xd8": "image/jpeg"})

    def test_footnotes_and_endnotes_have_their_placeholders_filled(self):
        # A note's text is the document's text as much as a header's: a placeholder there is filled like any other.
        relation = '<Relationship Id="rId{0}" Type="{1}{0}" Target="{0}.xml"/>'
        kinds = {"footnotes": "w:footnote", "endnotes": "w:endnote"}
        parts = dict(PARTS)
        parts["word/_rels/document.xml.rels"] = parts["word/_rels/document.xml.rels"].replace(
            "</Relationships>", "".join(relation.format(kind, RELATIONSHIP_TYPES) for kind in kinds) + "</Relationships>")
        for kind, note in kinds.items():
            parts[f"word/{kind}.xml"] = (f'<{note}s {W}><{note} w:id="1">{runs("Note ", "{sheet", ".number}")}'
                                         f'</{note}><{note} w:id="2">{runs("{project.name}")}</{note}></{note}s>')
        template = os.path.join(self.folder, "notes.docx")
        with zipfile.ZipFile(template, "w") as archive:
            for name, text in parts.items():
                archive.writestr(name, text)
        output = os.path.join(self.folder, "notes_out.docx")
        result = subprocess.run([FILLER, template, output, self.png, self.jpeg], capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stderr)
        with zipfile.ZipFile(output) as archive:
            for kind in kinds:
                with self.subTest(kind):
                    texts = [" ".join(note.itertext()).split() for note in
                             ElementTree.fromstring(archive.read(f"word/{kind}.xml"))]
                    self.assertEqual(texts, [["Note", "S1"], ["Bridge", "&", "<Deck>", '"A"']])

    def test_a_template_no_reader_takes_for_one_package_is_refused(self):
        # Two parts whose names differ only in case are one part to a reader, and a header outside the package is
        # read from elsewhere if at all: the filler could not say which text it filled. A part without a content
        # type, a relationship to no part, a reference to no relationship and an id given twice make a package that
        # readers refuse or read each their own way; a header whose type is written in another case is no header to
        # them, nor is one whose content type is another kind's, and no reader opens a main document of such a
        # type. Escapes in a target are not decoded, as readers do not decode them either.
        relations = "word/_rels/document.xml.rels"
        types = "[Content_Types].xml"
        relation = '<Relationship Id="{}" Type="' + RELATIONSHIP_TYPES + '{}" Target="{}"/></Relationships>'
        cases = {
            "a header stored twice": ({"word/HEADER1.xml": PARTS["word/header1.xml"]},
                                      "two parts named word/header1.xml and word/HEADER1.xml"),
            "relationships stored twice": ({"word/_rels/Document.xml.rels": PARTS[relations]},
                                           "two parts named " + relations + " and word/_rels/Document.xml.rels"),
            "a header outside": ({relations: PARTS[relations].replace(
                'Target="header1.xml"', 'Target="file:///tmp/header1.xml" TargetMode="External"')},
                "DOCX part " + relations + " names its header file:///tmp/header1.xml outside the package"),
            "a footer outside": ({relations: PARTS[relations].replace(
                'Target="footer1.xml"', 'Target="http://example.com/footer1.xml" TargetMode="External"')},
                "names its footer http://example.com/footer1.xml outside the package"),
            "a header of no content type": ({types: PARTS[types].replace(
                '<Default Extension="xml" ContentType="application/xml"/>', '').replace("/word/header1", "/word/h")},
                "DOCX part word/header1.xml has no content type in [Content_Types].xml"),
            "a picture of no content type": ({relations: PARTS[relations].replace(
                "</Relationships>", relation.format("rIdE", "image", "media/image9.emf")),
                "word/media/image9.emf": "EMF"}, "DOCX part word/media/image9.emf has no content type"),
            "styles that are not there": ({relations: PARTS[relations].replace(
                "</Relationships>", relation.format("rIdS", "styles", "styles.xml"))},
                "DOCX part " + relations + " names the part styles.xml (" + RELATIONSHIP_TYPES + "styles), which the "
                "package does not hold"),
            "a header named by its escaped name": ({relations: PARTS[relations].replace(
                'Target="header1.xml"', 'Target="header%31.xml"')}, "DOCX file has no part word/header%31.xml"),
            "one id given twice": ({relations: PARTS[relations].replace(
                "</Relationships>", relation.format("rIdH", "footer", "footer1.xml"))},
                "DOCX part " + relations + " gives two relationships the id rIdH"),
            "a footer reference to no relationship": ({"word/document.xml": PARTS["word/document.xml"].replace(
                'r:id="rIdF"', 'r:id="rIdX"')}, "DOCX part word/document.xml refers to the relationship rIdX in its "
                "attribute r:id, which " + relations + " does not hold"),
            "a link in a header without relationships": ({"word/header1.xml": PARTS["word/header1.xml"].replace(
                "<w:p>", '<w:p><w:hyperlink r:id="rIdL"/>', 1)}, "DOCX part word/header1.xml refers to the "
                "relationship rIdL in its attribute r:id, which word/_rels/header1.xml.rels does not hold"),
            "a header type in capitals": ({relations: PARTS[relations].replace(
                RELATIONSHIP_TYPES + "header", (RELATIONSHIP_TYPES + "header").upper())},
                "names its header header1.xml by the type " + (RELATIONSHIP_TYPES + "header").upper()),
            "a footer type in another case": ({relations: PARTS[relations].replace(
                RELATIONSHIP_TYPES + "footer", RELATIONSHIP_TYPES + "Footer")},
                "names its footer footer1.xml by the type " + RELATIONSHIP_TYPES + "Footer"),
            "a main document type in another case": ({"_rels/.rels": PARTS["_rels/.rels"].replace(
                'officeDocument"', 'officedocument"')}, "names its officeDocument word/document.xml by the type"),
            "a main document typed as any XML": ({types: PARTS[types].replace(
                'PartName="/word/document.xml"', 'PartName="/word/other.xml"')},
                "DOCX part word/document.xml has the content type application/xml in " + types + ", which readers "
                "do not take for a main document"),
            "a header typed as any XML": ({types: PARTS[types].replace(
                'PartName="/word/header1.xml"', 'PartName="/word/other.xml"')},
                "DOCX part word/header1.xml has the content type application/xml"),
            "a footer typed as a header": ({types: PARTS[types].replace("footer+xml", "header+xml")},
                "DOCX part word/footer1.xml has the content type " + WORD_TYPES + "header+xml"),
            "a main document given two types": ({types: PARTS[types].replace(
                "</Types>", '<Override PartName="/WORD/document.xml" ContentType="application/xml"/></Types>')},
                types + " gives the part WORD/document.xml two content types"),
            "an extension given two types": ({types: PARTS[types].replace(
                "</Types>", '<Default Extension="XML" ContentType="text/plain"/></Types>')},
                types + " gives the extension XML two content types"),
            "an override naming its part with no leading slash": ({types: PARTS[types].replace(
                '<Default Extension="xml" ContentType="application/xml"/>', '').replace(
                'PartName="/word/header1.xml"', 'PartName="word/header1.xml"')},
                "DOCX part word/header1.xml has no content type"),
        }
        for case, (changed, message) in cases.items():
            with self.subTest(case):
                result, output = self.fill_parts({**PARTS, **changed}, case.replace(" ", "_") + ".docx")
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertIn(message, result.stderr)
                self.assertFalse(os.path.exists(output))

    def test_a_main_document_of_any_word_type_is_filled(self):
        # A Word template, with or without macros, serves as well as a document; content types are MIME types,
        # compared without case.
        main = WORD_TYPES + "document.main+xml"
        for written in (WORD_TYPES + "template.main+xml", "application/vnd.ms-word.document.macroEnabled.main+xml",
                        "application/vnd.ms-word.template.macroEnabledTemplate.main+xml", main.upper()):
            with self.subTest(written):
                parts = {name: text.replace(main, written) for name, text in PARTS.items()}
                result, output = self.fill_parts(parts, "typed_out.docx")
                self.assertEqual(result.returncode, 0, result.stderr)
                with zipfile.ZipFile(output) as archive:
                    self.assertIn(b"Sheet S1", re.sub(rb"<[^>]*>", b"", archive.read("word/header1.xml")))
                os.remove(output)

    def test_a_failed_fill_leaves_the_earlier_output_untouched(self):
        target = os.path.join(self.folder, "kept.docx")
        with open(target, "wb") as stream:
            stream.write(b"earlier output")
        result = self.fill(target, "fail")
        self.assertEqual(result.returncode, 1)
        self.assertIn("failed on purpose", result.stderr)
        with open(target, "rb") as stream:
            self.assertEqual(stream.read(), b"earlier output")
        self.assertEqual(sorted(os.listdir(self.folder)),
                         sorted(["template.docx", "bar.png", "bar.jpg", "out.docx", "kept.docx"]))

    def test_an_output_filled_again_keeps_the_access_of_the_earlier_one(self):
        # A private document stays private, and a shared one stays writable by its group, whatever the umask.
        for mode in (0o600, 0o640, 0o660):
            with self.subTest(mode=oct(mode)):
                target = os.path.join(self.folder, "again.docx")
                with open(target, "wb") as stream:
                    stream.write(b"earlier output")
                os.chmod(target, mode)
                result = subprocess.run([FILLER, self.template, target, self.png, self.jpeg],
                                        capture_output=True, text=True, umask=0o022)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(oct(stat.S_IMODE(os.stat(target).st_mode)), oct(mode))
                self.assertTrue(zipfile.is_zipfile(target))
                os.remove(target)

    def test_an_unwritable_target_fails_and_leaves_no_file(self):
        result = self.fill(os.path.join(self.folder, "missing", "out.docx"))
        self.assertEqual(result.returncode, 1)
        self.assertFalse(os.path.exists(os.path.join(self.folder, "missing")))

    def test_a_template_whose_parts_unpack_to_too_much_in_all_is_refused_before_it_is_read(self):
        # Each part stays below the limit of one part; together they pass it, from a file of a few megabytes.
        bloated = os.path.join(self.folder, "bloated.docx")
        with open(self.template, "rb") as stream:
            original = stream.read()
        with open(bloated, "wb") as stream:
            stream.write(original)
        zeros = bytes(16 << 20)
        with zipfile.ZipFile(bloated, "a", zipfile.ZIP_DEFLATED, compresslevel=1) as archive:
            for number in range(2):
                with archive.open(f"word/media/padding{number}.bin", "w", force_zip64=True) as part:
                    for _ in range(20):
                        part.write(zeros)
        output = os.path.join(self.folder, "bloated_out.docx")
        result = subprocess.run([FILLER, bloated, output, self.png, self.jpeg],
                                capture_output=True, text=True)
        os.remove(bloated)
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertIn("DOCX file '" + bloated + "' would unpack to more than 512 MiB", result.stderr)
        self.assertFalse(os.path.exists(output))

    def assert_refused(self, template, output_name, part, message):
        """Fills `template` (removed after) and expects the filler to refuse `part` with `message`, writing nothing."""
        output = os.path.join(self.folder, output_name)
        if os.path.exists(output):
            os.remove(output)
        result = subprocess.run([FILLER, template, output, self.png, self.jpeg], capture_output=True, text=True,
                                errors="replace")
        os.remove(template)
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertIn("DOCX part " + part + " is no valid XML: " + message, result.stderr)
        self.assertFalse(os.path.exists(output))

    def test_a_template_whose_text_is_not_utf8_or_no_xml_character_is_refused(self):
        # A character cut short, in a table's first cell and in plain text, and a byte that begins none; control
        # characters and noncharacters, as bytes or as references, in the body and in a header.
        not_utf8 = "its text is not UTF-8"
        not_xml = "a character XML does not allow"
        cases = [(b"@quorvex\xe2\x82", not_utf8), (b"sort_by: mark \xc3", not_utf8), (b"\xff", not_utf8),
                 (b"\xc0\xaf", not_utf8), (b"\xed\xa0\x80", not_utf8), (b"\x01", "it holds U+0001, " + not_xml),
                 (b"\xef\xbf\xbe", "it holds U+FFFE, " + not_xml), (b"&#27;", "it holds U+001B, " + not_xml),
                 (b"&#xD800;", "it holds U+D800, " + not_xml)]
        for part, bad, message in [(part, *case) for part in ("word/document.xml", "word/header1.xml")
                                   for case in cases]:
            with self.subTest(part=part, bad=bad):
                template = os.path.join(self.folder, "bytes.docx")
                with zipfile.ZipFile(template, "w") as archive:
                    for name, text in PARTS.items():
                        bytes_ = text.encode()
                        if name == part:
                            bytes_ = bytes_.replace(b"<w:r>", b"<w:r><w:t>" + bad + b"</w:t></w:r><w:r>", 1)
                        archive.writestr(name, bytes_)
                self.assert_refused(template, "bytes_out.docx", part, message)

    def test_a_template_whose_other_parts_hold_what_no_reader_opens_is_refused(self):
        # Parts the filler copies as they are: a footnote's text, a comment inside the styles, an attribute of the
        # settings; a reference inside a comment is only text there.
        copied = {"word/footnotes.xml": f'<w:footnotes {W}><w:footnote w:id="1"><w:p><w:r><w:t>BAD</w:t></w:r>'
                                        '</w:p></w:footnote></w:footnotes>',
                  "word/styles.xml": f'<w:styles {W}><!-- BAD --></w:styles>',
                  "word/settings.xml": f'<w:settings {W}><w:zoom w:percent="100" w:val="BAD"/></w:settings>'}
        cases = [(b"\x01", "it holds U+0001, a character XML does not allow"),
                 (b"\xef\xbf\xbf", "it holds U+FFFF, a character XML does not allow"),
                 (b"\xed\xa0\x80", "its text is not UTF-8"), (b"\xff", "its text is not UTF-8")]
        for part, bad, message in [(part, *case) for part in copied for case in cases]:
            with self.subTest(part=part, bad=bad):
                template = os.path.join(self.folder, "copied.docx")
                with zipfile.ZipFile(template, "w") as archive:
                    for name, text in {**PARTS, **copied}.items():
                        archive.writestr(name, text.encode().replace(b"BAD", bad) if name == part else text)
                self.assert_refused(template, "copied_out.docx", part, message)
        with self.subTest("a reference in a comment"):
            template = os.path.join(self.folder, "copied.docx")
            with zipfile.ZipFile(template, "w") as archive:
                for name, text in {**PARTS, **copied}.items():
                    archive.writestr(name, text.replace("BAD", "&#1;") if name == "word/styles.xml" else text)
            output = os.path.join(self.folder, "copied_out.docx")
            subprocess.run([FILLER, template, output, self.png, self.jpeg], check=True, capture_output=True)
            with zipfile.ZipFile(output) as archive:
                self.assertIn(b"&#1;", archive.read("word/styles.xml"))
            os.remove(output)

    def test_a_template_whose_parts_are_no_well_formed_xml_is_refused(self):
        # Faults the XML parser takes as it reads them, each in a part copied as it is and in the main part.
        cases = [("A & B", 'a "&" that begins no reference'), ("A&nbsp;B", 'a "&" that begins no reference'),
                 ('<w:r w:rsidR="1<2"/>', 'a "<" inside an attribute value'),
                 ('<w:r w:rsidR="1" w:rsidR="2"/>', "attribute w:rsidR twice in element w:r"),
                 ("<q:r/>", "element q:r, whose prefix is declared nowhere"),
                 ('<w:r q:x="1"/>', "attribute q:x, whose prefix is declared nowhere"),
                 ("A ]]> B", 'a "]]>" outside a CDATA section'), ("<!-- A -- B -->", 'a "--" inside a comment'),
                 ("<!-- A --->", 'a "--" inside a comment'), ("A&#0;B", "a reference to a character XML does not allow"),
                 ("&#x110000;", "a reference to a character XML does not allow"),
                 ("&#99999999999;", "a reference to a character XML does not allow"),
                 ('<v:r xmlns:v="urn:v"><v:t xmlns:v=""/></v:r>', "prefix v declared with no namespace"),
                 ('<w:r xmlns:xmlns="urn:v"/>', "a declaration of the reserved prefix xmlns or its namespace"),
                 ('<w:r xmlns:xml="urn:v"/>', "the prefix xml or its namespace bound otherwise"),
                 ('<w:r xmlns:a="urn:s" xmlns:b="urn:s" a:v="1" b:v="2"/>',
                  "attribute b:v in a namespace that element w:r has it in already"),
                 ("<w:a:b/>", "element w:a:b, whose name XML namespaces do not allow"),
                 ("<:r/>", "element :r, whose name XML namespaces do not allow"),
                 ("<w:-r/>", "element w:-r, whose name XML namespaces do not allow"),
                 ("<w:r\u00d7/>", "element w:r\u00d7, whose name XML namespaces do not allow"),
                 ("<xmlns:r/>", "element xmlns:r, whose name XML namespaces do not allow"),
                 ('<w:r w:="1"/>', "attribute w:, whose name XML namespaces do not allow"),
                 ('<w:r :a="1"/>', "attribute :a, whose name XML namespaces do not allow")]
        footnotes = f'<w:footnotes {W}><w:footnote w:id="1"><w:p>BAD</w:p></w:footnote></w:footnotes>'
        parts = [("word/footnotes.xml", footnotes), ("word/footnotes.XML", footnotes),
                 ("word/document.xml", PARTS["word/document.xml"].replace("<w:body>", "<w:body><w:p>BAD</w:p>", 1))]
        whole = [(f'<w:styles {W}/><w:styles {W}/>', "more than one root element"),
                 (f'<w:styles {W}/>junk', "text outside its root element"),
                 (f' <?xml version="1.0"?><w:styles {W}/>', "an XML declaration that is not at the part's start"),
                 (f'<!-- c --><?xml version="1.0"?><w:styles {W}/>',
                  "an XML declaration that is not at the part's start"),
                 (f'<w:styles {W}/><!DOCTYPE w:styles>', "a document type after the root element's start"),
                 (f'<!DOCTYPE w:styles><!DOCTYPE w:styles><w:styles {W}/>', "a second document type"),
                 (f'<![CDATA[x]]><w:styles {W}/>', "a CDATA section outside its root element"),
                 (f'<w:styles {W}/><![CDATA[x]]>', "a CDATA section outside its root element"),
                 (f'<!DOCTYPE w:styles SYSTEM><w:styles {W}/>', "a document type of no well-formed heading"),
                 (f'<!DOCTYPE><w:styles {W}/>', "a document type of no well-formed heading"),
                 (f'<!DOCTYPE w:styles PUBLIC "p"><w:styles {W}/>', "a document type of no well-formed heading"),
                 (f'<?xml?><w:styles {W}/>', "an XML declaration that is not well-formed"),
                 (f'<?xml encoding="UTF-8" version="1.0"?><w:styles {W}/>',
                  "an XML declaration that is not well-formed"),
                 (f'<?xml version="1.0" standalone="maybe"?><w:styles {W}/>',
                  "an XML declaration that is not well-formed"),
                 (f'<?xml version="1.0" author="x"?><w:styles {W}/>', "an XML declaration that is not well-formed"),
                 (f'<?xml version="1.0" encoding="UTF-16"?><w:styles {W}/>',
                  "an XML declaration naming the encoding UTF-16, where the part is UTF-8"),
                 (f'<?xml version="1.0" encoding="ISO-8859-1"?><w:styles {W}><w:t>\u00e4</w:t></w:styles>',
                  "an XML declaration naming the encoding ISO-8859-1, where the part is UTF-8")]
        for part, text, message in [(part, text.replace("BAD", bad), message) for part, text in parts
                                    for bad, message in cases] + [("word/styles.xml", *case) for case in whole]:
            with self.subTest(part=part, text=text[-60:]):
                template = os.path.join(self.folder, "malformed.docx")
                with zipfile.ZipFile(template, "w") as archive:
                    for name, original in PARTS.items():
                        archive.writestr(name, text if name == part else original)
                    if part not in PARTS:
                        archive.writestr(part, text)
                self.assert_refused(template, "malformed_out.docx", part, "it holds " + message)

    def test_a_template_whose_parts_hold_what_every_reader_takes_is_filled(self):
        # Markup a reader takes as it stands, before the root and inside it, in a part read and one copied; each
        # output part must then be read by expat with namespaces.
        declaration = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
        prologs = ['<!DOCTYPE w:styles SYSTEM "a>b.dtd">', "<!DOCTYPE w:styles [<!ELEMENT w:styles ANY>]>",
                   "<!DOCTYPE w:styles PUBLIC 'p' \"s\" [ <!-- ] > ' --> <?pi ]>?> <!ENTITY e ']>'> ]>",
                   "<!DOCTYPE w:styles>\n", '<?xml-stylesheet href="s.xsl"?>',
                   "<!-- made & kept < here -->", '<?mso-application progid="Word.Document"?>']
        inner = ["<!-- a & b < c -->", "<?qvx a & b < c?>", "<![CDATA[ a & b < c ]]>", "a > b",
                 '<w:x xmlns:w="urn:other"><w:y/></w:x>', '<x xmlns="urn:d" xmlns:v="urn:v" v:a="1"><y a="1"/></x>',
                 "<w:x\n\tw:a='1>2'\n/>", "&#x10000;&#9;&#xD;&#57344;"]
        styles = f"<w:styles {W}><w:docDefaults/></w:styles>"
        cases = ([(part, declaration + prolog + text) for prolog in prologs for part, text in
                  [("word/styles.xml", styles), ("word/document.xml", PARTS["word/document.xml"][len(declaration):])]]
                 + [(part, text.replace(anchor, anchor + markup, 1)) for markup in inner for part, text, anchor in
                    [("word/styles.xml", styles, "<w:docDefaults/>"),
                     ("word/document.xml", PARTS["word/document.xml"], "<w:body>")]]
                 + [("word/styles.xml", "\ufeff" + declaration + styles),
                    ("word/styles.xml", "<?xml version='1.0' encoding='utf-8' standalone='no' ?>" + styles),
                    ("word/styles.xml", '<?xml\tversion="1.0"?>\n' + styles),
                    ("word/styles.xml", '<?xml version="1.0" encoding="ISO-8859-1"?>' + styles)])
        for part, text in cases:
            with self.subTest(part=part, text=text[:90]):
                template = os.path.join(self.folder, "taken.docx")
                with zipfile.ZipFile(template, "w") as archive:
                    for name, original in {**PARTS, "word/styles.xml": styles, part: text}.items():
                        archive.writestr(name, original)
                output = os.path.join(self.folder, "taken_out.docx")
                result = subprocess.run([FILLER, template, output, self.png, self.jpeg], capture_output=True,
                                        text=True, errors="replace")
                os.remove(template)
                self.assertEqual(result.returncode, 0, result.stderr)
                with zipfile.ZipFile(output) as archive:
                    for name in archive.namelist():
                        if name.endswith((".xml", ".rels")):
                            xml.parsers.expat.ParserCreate(namespace_separator=" ").Parse(archive.read(name), True)
                os.remove(output)

    def fill_body(self, body):
        """Fills the template with `body` put before its own body: the filler's run, the seconds it took and
        the filled main part."""
        template = os.path.join(self.folder, "body.docx")
        with zipfile.ZipFile(template, "w") as archive:
            for name, text in PARTS.items():
                archive.writestr(name, text.replace("<w:body>", "<w:body>" + body, 1))
        output = os.path.join(self.folder, "body_out.docx")
        started = time.monotonic()
        result = subprocess.run([FILLER, template, output, self.png, self.jpeg], capture_output=True, text=True)
        seconds = time.monotonic() - started
        os.remove(template)
        self.assertEqual(result.returncode, 0, result.stderr)
        with zipfile.ZipFile(output) as archive:
            filled = archive.read("word/document.xml").decode()
        os.remove(output)
        return seconds, filled

    def test_a_token_nested_a_hundred_thousand_elements_deep_is_replaced(self):
        depth = 100_000
        nested = ("<w:p>" + "<w:hyperlink>" * depth + '<w:r><w:t>{sheet.number}</w:t></w:r>' +
                  "</w:hyperlink>" * depth + "</w:p>")
        _, body = self.fill_body(nested)
        self.assertTrue('preserve">S1</w:t></w:r>' + "</w:hyperlink>" * 3 in body, "the deep token was not replaced")

    def test_a_paragraph_of_a_hundred_thousand_tokens_is_filled_in_seconds(self):
        count = 100_000
        split = '<w:r><w:t>{sheet.nu</w:t></w:r><w:r><w:t xml:space="preserve">mber} </w:t></w:r>'
        layouts = {  # 7 s where each token was looked up from the paragraph's start, 15 s where each cut of
                     # one run copied the rest of its text
            "split over runs": split * count,
            "in one run": '<w:r><w:rPr><w:b/></w:rPr><w:t>' + "x{sheet.number}" * count + '</w:t><w:tab/></w:r>',
        }
        for layout, paragraph in layouts.items():
            with self.subTest(layout):
                seconds, body = self.fill_body("<w:p>" + paragraph + "</w:p>")
                self.assertEqual(body.count(">S1</w:t>"), count + 1)  # and the sheet number of the template itself
                self.assertLess(seconds, 4)

    def test_a_template_nesting_twenty_thousand_deep_is_filled_in_seconds(self):
        depth = 20_000
        token = '<w:p><w:r><w:t>{sheet.number}</w:t></w:r></w:p>'
        layouts = {  # (body, tokens filled): each paragraph or table was once looked for all the way up or down
            "tables, the only paragraph innermost": ("<w:tbl><w:tr><w:tc>" * depth + token +
                                                     "</w:tc></w:tr></w:tbl>" * depth, 1),
            "tables, a paragraph in every cell": (("<w:tbl><w:tr><w:tc>" + token) * depth +
                                                  "</w:tc></w:tr></w:tbl>" * depth, depth),
            "text boxes in paragraphs": ("<w:p><w:r><w:t>{sheet.number}</w:t></w:r><w:r><w:txbxContent>" * depth +
                                         "</w:txbxContent></w:r></w:p>" * depth, depth),
        }
        for layout, (nested, tokens) in layouts.items():
            with self.subTest(layout):
                seconds, body = self.fill_body(nested)
                self.assertEqual(body.count(">S1</w:t>"), tokens + 1)  # and the sheet number of the template itself
                self.assertLess(seconds, 2)


class ShippedTemplate(unittest.TestCase):
    """The schedule template of the run folder: every table kind, and every token reached."""

    def test_every_token_is_answered_and_every_table_kind_asked_for(self):
        template = os.path.join(os.environ["QVX_RUN_DIR"], "data/cad/schedule/templates/schedule.docx")
        folder = tempfile.mkdtemp()
        png = os.path.join(folder, "bar.png")
        picture(png, (60, 30), 96, "PNG")
        output = os.path.join(folder, "schedule.docx")
        result = subprocess.run([FILLER, template, output, png, png, "all"], capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stderr)
        kinds = {line.split()[1] for line in result.stdout.splitlines()}
        self.assertEqual(kinds, {"bending_schedule", "weight_summary", "fabric_schedule", "mounting_parts",
                                 "barspacer", "fabric_cut"})
        document = docx.Document(output)
        section = document.sections[0]
        texts = [p.text for p in document.paragraphs]
        for container in [document, section.header, section.footer]:
            for table in container.tables:
                texts += [cell.text for row in table.rows for cell in row.cells]
            texts += [p.text for p in container.paragraphs]
        self.assertFalse([text for text in texts if "{" in text or "}" in text])
        self.assertIn("Bridge & <Deck>", section.header.tables[0].rows[0].cells[0].text)
        self.assertEqual(len(document.tables), 8)
        self.assertEqual(len(document.inline_shapes), 6, "two records of three tables with pictures")


if __name__ == "__main__":
    if len(sys.argv) > 1:
        FILLER = os.path.join(sys.argv.pop(1), "quorvex_docx_template_filler")
    unittest.main()
