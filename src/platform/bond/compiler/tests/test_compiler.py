"""Tests of the schema compiler: what the parser makes of the language, its errors, and the C++ it emits."""

import os
import subprocess
import sys
import tempfile
import textwrap
import unittest

COMPILER = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, COMPILER)

import emit_types  # noqa: E402
from idl_parser import SchemaLoader  # noqa: E402
from syntax_tree import BasicType, Container, SchemaError, Struct, TypeParameter, UserType  # noqa: E402


class SchemaFiles:
    """Writes schema texts into a temporary folder."""

    def __init__(self):
        self.folder = tempfile.TemporaryDirectory()

    def write(self, name: str, text: str) -> str:
        path = os.path.join(self.folder.name, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as file:
            file.write(textwrap.dedent(text))
        return path

    def load(self, name: str, text: str):
        return SchemaLoader([self.folder.name]).load(self.write(name, text))


class ParserTest(unittest.TestCase):
    def setUp(self):
        self.files = SchemaFiles()
        self.addCleanup(self.files.folder.cleanup)

    def test_reads_enums_with_negative_and_following_values(self):
        schema = self.files.load("e.bond", "namespace a.b\nenum E { A, B = -3, C, D = 0x10, }\n")
        enum = schema.enums[0]
        self.assertEqual([(c.name, c.value) for c in enum.constants], [("A", 0), ("B", -3), ("C", -2), ("D", 16)])
        self.assertEqual(enum.qualified_name, "a.b.E")

    def test_resolves_fields_bases_generics_and_aliases(self):
        schema = self.files.load("s.bond", """
            namespace n
            using Ids = vector<int32>;
            using Table<T> = map<string, vector<T>>;
            struct Pair<T1, T2> { 0: T1 first; 1: T2 second; }
            [Kind("base")]
            struct Base { 0: nullable<string> error; }
            struct Derived : Base {
                [DbPrimaryKey("AUTOINCREMENT")]
                0: required int32 id = -1;
                3: Ids ids;
                4: Table<double> table;
                5: vector<Pair<int32, Base>> pairs;
                6: optional string note = nothing;
                7: required_optional wstring wide = L"w";
            }
        """)
        derived = schema.structs[2]
        self.assertEqual(derived.base.declaration.name, "Base")
        self.assertEqual(schema.structs[1].attributes[0].value, "base")
        fields = {f.name: f for f in derived.fields}
        self.assertEqual(fields["id"].modifier, "required")
        self.assertEqual(fields["id"].attributes[0].name, "DbPrimaryKey")
        self.assertEqual(fields["id"].default.value, -1)
        self.assertEqual(fields["ids"].type, Container("vector", BasicType("int32")))
        table = fields["table"].type
        self.assertEqual((table.kind, table.key, table.element.element), ("map", BasicType("string"),
                                                                          BasicType("double")))
        pair = fields["pairs"].type.element
        self.assertIsInstance(pair, UserType)
        self.assertEqual([type(a) for a in pair.arguments], [BasicType, UserType])
        self.assertEqual(fields["note"].default.kind, "nothing")
        self.assertEqual(fields["wide"].default.kind, "wstring")
        self.assertIsInstance(schema.structs[0].fields[0].type, TypeParameter)

    def test_reads_the_forms_of_service_methods(self):
        schema = self.files.load("v.bond", """
            namespace n
            struct Req {} struct Rep {}
            service S { Rep call(Req); void put(Req); nothing tell(Req); Rep ask(); Rep ask2(void); }
        """)
        methods = {m.name: m for m in schema.services[0].methods}
        self.assertEqual(methods["call"].result.declaration.name, "Rep")
        self.assertIsNone(methods["put"].result)
        self.assertFalse(methods["put"].is_event)
        self.assertTrue(methods["tell"].is_event)
        self.assertIsNone(methods["ask"].request)
        self.assertIsNone(methods["ask2"].request)
        self.assertEqual(schema.services[0].qualified_name, "n.S")

    def test_finds_imports_beside_the_file_and_in_import_folders(self):
        self.files.write("lib/common.bond", "namespace c\nstruct Shared { 0: int32 x; }\n")
        schema = self.files.load("user.bond", """
            import "lib/common.bond"
            namespace u
            struct User : c.Shared { 0: c.Shared inner; }
        """)
        self.assertEqual(schema.imports[0].schema.import_path, "lib/common.bond")
        self.assertEqual(schema.structs[0].fields[0].type.declaration.qualified_name, "c.Shared")

    def test_reports_faults_with_their_place(self):
        cases = [
            ("struct S { 0: Missing m; }", "unknown type Missing"),
            ("struct S { 0: int32 a; 0: int32 b; }", "the id 0 is used twice in S"),
            ("struct S { 0: int32 a; 1: int32 a; }", "the field a is declared twice in S"),
            ('struct S { 0: int32 a = "x"; }', "the default of a does not suit its type"),
            ("enum E { A } struct S { 0: E e = B; }", "the default of e does not suit its type"),
            ("struct S { 0: vector<int32, int32> v; }", "vector takes 1 type argument(s)"),
            ("enum E { A } struct S : E { }", "a base must be a struct"),
            ('import "nowhere.bond"', 'cannot find the imported file "nowhere.bond"'),
            ("struct S { 70000: int32 a; }", "a field id is a whole number from 0 to 65535"),
            ("struct S { 0: int32 a }", "expected ';'"),
        ]
        for text, message in cases:
            with self.subTest(text=text):
                with self.assertRaises(SchemaError) as raised:
                    self.files.load("bad.bond", "namespace n\n\n" + text + "\n")
                self.assertIn("bad.bond:3: error: " + message, str(raised.exception))


class EmitterTest(unittest.TestCase):
    def setUp(self):
        self.files = SchemaFiles()
        self.addCleanup(self.files.folder.cleanup)

    def emit(self, text: str) -> str:
        return emit_types.emit(self.files.load("g.bond", text))["g_types.h"]

    def test_emits_enums_in_their_own_namespace_and_maybes_for_nothing(self):
        header = self.emit("namespace a.b\nenum E { X = -1 }\nstruct S { 0: E e = X; 1: int64 n = nothing; }\n")
        self.assertIn("namespace _bond_enumerators {\nnamespace E {\nenum E : int32_t {\n    X = -1,", header)
        self.assertIn("using namespace _bond_enumerators::E;", header)
        self.assertIn("::a::b::_bond_enumerators::E::E e{::a::b::_bond_enumerators::E::X};", header)
        self.assertIn("::bond::maybe<int64_t> n{};", header)

    def test_compiles_the_name_tables_of_enums_in_the_source_only(self):
        files = emit_types.emit(self.files.load("g.bond", "namespace a\nenum E { Y, X }\n"))
        header, source = files["g_types.h"], files["g_types.cpp"]
        self.assertIn("const std::map<std::string, E>& name_to_value(E);", header)
        self.assertIn("const std::map<E, std::string>& value_to_name(E);", header)
        self.assertNotIn("_bond_table", header)
        self.assertIn("namespace _bond_enumerators::E {\n\nconst std::map<std::string, E>& name_to_value(E) {\n"
                      "    static const std::map<std::string, E> _bond_table = {\n"
                      '        {"X", X},\n        {"Y", Y},\n', source)
        self.assertIn("const std::map<E, std::string>& value_to_name(E) {", source)

    def test_emits_generic_records_as_templates_named_by_their_arguments(self):
        header = self.emit("namespace a\nstruct Batch<T> { 0: vector<T> data; }\n")
        self.assertIn("template <typename T>\nstruct Batch {\n    std::vector<T> data{};", header)
        self.assertIn('::bond::generic_struct_metadata("Batch", "a", {::bond::type_name<T>()}, {})', header)

    def test_emits_a_record_after_the_records_it_holds(self):
        header = self.emit("""
            namespace a
            struct Holder : Base { 0: map<string, Item> items; 1: nullable<Holder> next; 2: vector<Later> later; }
            struct Base {}
            struct Item {}
            struct Later { 0: nullable<Holder> back; }
        """)
        positions = [header.index(f"struct {name} ") for name in ("Base", "Item", "Later", "Holder")]
        self.assertEqual(positions, sorted(positions))

    def test_lists_the_outputs_it_writes(self):
        path = self.files.write("sub/x.bond", "namespace a\nstruct S {}\n")
        with tempfile.TemporaryDirectory() as output:
            listed = subprocess.run(
                [sys.executable, os.path.join(COMPILER, "bondc.py"), "--list-outputs", "--output-dir", output,
                 "--import-dir", self.files.folder.name, path], check=True, capture_output=True, text=True)
            self.assertEqual(listed.stdout.strip().split(";"),
                             [os.path.join(output, "sub/x_types.h"), os.path.join(output, "sub/x_types.cpp")])
            subprocess.run([sys.executable, os.path.join(COMPILER, "bondc.py"), "--output-dir", output,
                            "--import-dir", self.files.folder.name, path], check=True)
            self.assertTrue(os.path.isfile(os.path.join(output, "sub/x_types.h")))

    def test_reports_a_fault_on_standard_error_and_fails(self):
        path = self.files.write("bad.bond", "namespace a\nstruct S { 0: Nope n; }\n")
        result = subprocess.run([sys.executable, os.path.join(COMPILER, "bondc.py"), path], capture_output=True,
                                text=True)
        self.assertEqual(result.returncode, 1)
        self.assertIn("bad.bond:2: error: unknown type Nope", result.stderr)


if __name__ == "__main__":
    unittest.main()
