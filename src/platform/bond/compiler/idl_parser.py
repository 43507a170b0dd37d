"""Parser of the schema language: turns a .bond file and the files it imports into a `Schema`.

The language taken is the subset the project's schemas use:

    import "common.bond"
    namespace quorvex.model.cad
    using Id = int32;                       // aliases, also generic: using List<T> = vector<T>;
    enum Kind { kA, kB = 5, kC = -1 }
    [Attr("value")]
    struct Pair<T1, T2> : Base { 0: optional T1 first; 1: required string s = "x"; 2: int32 n = nothing; }
    service Store { Reply get(Request); void put(Item); nothing notify(Event); Reply ping(); }

Comments are `//` and `/* */`. Field modifiers are `optional` (the default), `required` and
`required_optional`; defaults are numbers, `true`/`false`, "text", L"wide text", enum constants and
`nothing`.
"""

from __future__ import annotations

import os
import re
from dataclasses import dataclass
from typing import Callable, Optional

from syntax_tree import (BASIC_TYPES, CONTAINER_KINDS, INTEGER_TYPES, MODIFIERS, Attribute, BasicType, Container,
                         Default, Enum, EnumConstant, Field, Import, Method, Schema, SchemaError, Service,
                         SourceLocation, Struct, TypeParameter, TypeRef, UserType)

_TOKEN = re.compile(
    r"""
    (?P<space>\s+)
  | (?P<line_comment>//[^\n]*)
  | (?P<block_comment>/\*.*?\*/)
  | (?P<string>L?"(?:[^"\\\n]|\\.)*")
  | (?P<number>-?(?:0[xX][0-9a-fA-F]+|(?:\d+\.\d*|\.\d+|\d+)(?:[eE][+-]?\d+)?))
  | (?P<name>[A-Za-z_][A-Za-z0-9_]*)
  | (?P<symbol>[{}<>()\[\]:;,=.])
    """,
    re.VERBOSE | re.DOTALL,
)

_ESCAPES = {"n": "\n", "t": "\t", "r": "\r", "0": "\0", "\\": "\\", '"': '"', "'": "'"}


@dataclass
class Token:
    kind: str  # "string", "number", "name", "symbol", "end"
    text: str
    line: int


def tokenize(text: str, path: str) -> list[Token]:
    tokens: list[Token] = []
    position, line = 0, 1
    while position < len(text):
        match = _TOKEN.match(text, position)
        if not match:
            raise SchemaError(SourceLocation(path, line), f"unexpected character {text[position]!r}")
        kind = match.lastgroup
        if kind not in ("space", "line_comment", "block_comment"):
            tokens.append(Token(kind, match.group(), line))
        line += match.group().count("\n")
        position = match.end()
    tokens.append(Token("end", "", line))
    return tokens


def _unquote(literal: str) -> str:
    body = literal[2:-1] if literal.startswith("L") else literal[1:-1]
    return re.sub(r"\\(.)", lambda m: _ESCAPES.get(m.group(1), m.group(1)), body)


@dataclass
class TypeExpression:
    """A type as written, before its names are looked up."""

    name: str
    arguments: list["TypeExpression"]
    location: SourceLocation


@dataclass
class Alias:
    namespace: str
    name: str
    parameters: list[str]
    target: TypeExpression


class _Parser:
    """Recursive descent over the tokens of one file."""

    def __init__(self, tokens: list[Token], path: str):
        self.tokens = tokens
        self.index = 0
        self.path = path

    # Token access ------------------------------------------------------------------------------

    def peek(self, offset: int = 0) -> Token:
        return self.tokens[min(self.index + offset, len(self.tokens) - 1)]

    def location(self) -> SourceLocation:
        return SourceLocation(self.path, self.peek().line)

    def fail(self, message: str) -> SchemaError:
        return SchemaError(self.location(), message)

    def next(self) -> Token:
        token = self.peek()
        self.index += 1
        return token

    def at(self, text: str) -> bool:
        token = self.peek()
        return token.kind in ("symbol", "name") and token.text == text

    def accept(self, text: str) -> bool:
        if self.at(text):
            self.index += 1
            return True
        return False

    def expect(self, text: str) -> None:
        if not self.accept(text):
            raise self.fail(f"expected '{text}', found '{self.peek().text or 'end of file'}'")

    def name(self) -> str:
        token = self.peek()
        if token.kind != "name":
            raise self.fail(f"expected a name, found '{token.text or 'end of file'}'")
        self.index += 1
        return token.text

    def qualified_name(self) -> str:
        parts = [self.name()]
        while self.accept("."):
            parts.append(self.name())
        return ".".join(parts)

    def string(self) -> str:
        token = self.peek()
        if token.kind != "string":
            raise self.fail(f"expected a quoted text, found '{token.text or 'end of file'}'")
        self.index += 1
        return _unquote(token.text)

    def number(self) -> int | float:
        token = self.next()
        if token.kind != "number":
            raise SchemaError(SourceLocation(self.path, token.line), f"expected a number, found '{token.text}'")
        return _number_value(token.text)

    # Grammar -----------------------------------------------------------------------------------

    def attributes(self) -> list[Attribute]:
        attributes = []
        while self.accept("["):
            name = self.qualified_name()
            self.expect("(")
            value = self.string()
            self.expect(")")
            self.expect("]")
            attributes.append(Attribute(name, value))
        return attributes

    def type_expression(self) -> TypeExpression:
        location = self.location()
        name = self.qualified_name()
        arguments = []
        if self.accept("<"):
            arguments.append(self.type_expression())
            while self.accept(","):
                arguments.append(self.type_expression())
            self.expect(">")
        return TypeExpression(name, arguments, location)

    def type_parameters(self) -> list[str]:
        parameters = []
        if self.accept("<"):
            while True:
                parameters.append(self.name())
                if self.accept(":"):  # a constraint such as `T : value` changes nothing here
                    self.name()
                if not self.accept(","):
                    break
            self.expect(">")
        return parameters

    def enum_constants(self) -> list[EnumConstant]:
        constants, value = [], 0
        self.expect("{")
        while not self.accept("}"):
            name = self.name()
            if self.accept("="):
                number = self.number()
                if not isinstance(number, int):
                    raise self.fail(f"the value of {name} is not a whole number")
                value = number
            if not -(2**31) <= value < 2**31:
                raise self.fail(f"the value of {name} does not fit 32 bits")
            constants.append(EnumConstant(name, value))
            value += 1
            if not self.accept(",") and not self.accept(";"):
                self.expect("}")
                break
        return constants

    def default(self) -> Default:
        token = self.peek()
        if token.kind == "string":
            self.index += 1
            return Default("wstring" if token.text.startswith("L") else "string", _unquote(token.text))
        if token.kind == "number":
            value = self.number()
            return Default("integer" if isinstance(value, int) else "float", value)
        if self.accept("true"):
            return Default("bool", True)
        if self.accept("false"):
            return Default("bool", False)
        if self.accept("nothing"):
            return Default("nothing", None)
        return Default("enum", self.name())


def _number_value(text: str) -> int | float:
    body = text.lstrip("-")
    sign = -1 if text.startswith("-") else 1
    if body.lower().startswith("0x"):
        return sign * int(body, 16)
    if any(c in body for c in ".eE"):
        return sign * float(body)
    return sign * int(body)


# Declarations as parsed, before their types are resolved -----------------------------------------


@dataclass
class _RawField:
    field: Field
    type: TypeExpression


@dataclass
class _RawStruct:
    struct: Struct
    base: Optional[TypeExpression]
    fields: list[_RawField]


@dataclass
class _RawMethod:
    method: Method
    result: Optional[TypeExpression]
    request: Optional[TypeExpression]


@dataclass
class _RawService:
    service: Service
    methods: list[_RawMethod]


class SchemaLoader:
    """Parses schema files and the files they import, each once, looking imports up in the folder of
    the importing file and then in `import_dirs`."""

    def __init__(self, import_dirs: list[str]):
        self.import_dirs = [os.path.abspath(d) for d in import_dirs]
        self.loaded: dict[str, Schema] = {}
        self.loading: set[str] = set()

    @property
    def files(self) -> list[str]:
        """Every file parsed so far."""
        return list(self.loaded)

    def load(self, path: str) -> Schema:
        return self._load(os.path.abspath(path), None)

    def _import_path_of(self, path: str) -> str:
        for folder in self.import_dirs:
            if path.startswith(folder + os.sep):
                return os.path.relpath(path, folder).replace(os.sep, "/")
        return os.path.basename(path)

    def _find_import(self, written: str, importer: str, location: SourceLocation) -> str:
        for folder in [os.path.dirname(importer)] + self.import_dirs:
            candidate = os.path.abspath(os.path.join(folder, written))
            if os.path.isfile(candidate):
                return candidate
        raise SchemaError(location, f'cannot find the imported file "{written}"')

    def _load(self, path: str, location: Optional[SourceLocation]) -> Schema:
        if path in self.loaded:
            return self.loaded[path]
        if path in self.loading:
            raise SchemaError(location or SourceLocation(path, 1), f"{path} imports itself")
        self.loading.add(path)
        try:
            with open(path, encoding="utf-8") as file:
                text = file.read()
        except OSError as error:
            raise SchemaError(location or SourceLocation(path, 1), f"cannot read {path}: {error.strerror}")
        schema = _FileParser(tokenize(text, path), path, self._import_path_of(path), self).parse()
        self.loading.discard(path)
        self.loaded[path] = schema
        return schema


class _FileParser(_Parser):
    def __init__(self, tokens: list[Token], path: str, import_path: str, loader: SchemaLoader):
        super().__init__(tokens, path)
        self.loader = loader
        self.schema = Schema(path, import_path, "", [], [])
        self.structs: list[_RawStruct] = []
        self.services: list[_RawService] = []
        self.aliases: dict[str, Alias] = {}

    def parse(self) -> Schema:
        while self.peek().kind != "end":
            self.top_level()
        if not self.schema.namespace and self.schema.declarations:
            raise SchemaError(SourceLocation(self.path, 1), "the file declares types but no namespace")
        _Resolver(self).resolve()
        return self.schema

    def top_level(self) -> None:
        if self.accept("import"):
            location = self.location()
            written = self.string()
            found = self.loader._find_import(written, self.path, location)
            self.schema.imports.append(Import(written, self.loader._load(found, location)))
        elif self.accept("namespace"):
            if self.schema.namespace:
                raise self.fail("a file has one namespace")
            self.schema.namespace = self.qualified_name()
        elif self.accept("using"):
            self.alias()
        else:
            attributes = self.attributes()
            location = self.location()
            if self.accept("enum"):
                name = self.name()
                self.declare(Enum(self.schema.namespace, name, self.enum_constants(), attributes, location))
            elif self.accept("struct"):
                self.struct(attributes, location)
            elif self.accept("service"):
                self.service(attributes, location)
            else:
                raise self.fail(f"expected a declaration, found '{self.peek().text}'")
        self.accept(";")

    def declare(self, declaration) -> None:
        if any(d.name == declaration.name for d in self.schema.declarations) or declaration.name in self.aliases:
            raise SchemaError(declaration.location, f"{declaration.name} is declared twice")
        self.schema.declarations.append(declaration)

    def alias(self) -> None:
        name = self.name()
        parameters = self.type_parameters()
        self.expect("=")
        self.aliases[name] = Alias(self.schema.namespace, name, parameters, self.type_expression())

    def struct(self, attributes: list[Attribute], location: SourceLocation) -> None:
        name = self.name()
        parameters = self.type_parameters()
        if self.at(";"):  # a forward declaration: the definition follows
            return
        base = self.type_expression() if self.accept(":") else None
        struct = Struct(self.schema.namespace, name, parameters, None, [], attributes, location)
        raw = _RawStruct(struct, base, [])
        self.expect("{")
        while not self.accept("}"):
            raw.fields.append(self.field())
        self.declare(struct)
        self.structs.append(raw)

    def field(self) -> _RawField:
        attributes = self.attributes()
        location = self.location()
        ordinal = self.number()
        if not isinstance(ordinal, int) or not 0 <= ordinal <= 65535:
            raise SchemaError(location, "a field id is a whole number from 0 to 65535")
        self.expect(":")
        modifier = "optional"
        if self.peek().text in MODIFIERS and self.peek(1).kind == "name":
            modifier = self.next().text
        type_expression = self.type_expression()
        name = self.name()
        default = self.default() if self.accept("=") else None
        self.expect(";")
        return _RawField(Field(ordinal, name, None, modifier, default, attributes, location), type_expression)

    def service(self, attributes: list[Attribute], location: SourceLocation) -> None:
        name = self.name()
        parameters = self.type_parameters()
        raw = _RawService(Service(self.schema.namespace, name, [], attributes, location, parameters), [])
        self.expect("{")
        while not self.accept("}"):
            method_attributes = self.attributes()
            method_location = self.location()
            result = self.type_expression()
            method_name = self.name()
            self.expect("(")
            request = None
            if not self.at(")"):
                request = self.type_expression()
                if self.peek().kind == "name":  # a parameter name after the type is allowed and ignored
                    self.name()
            self.expect(")")
            self.expect(";")
            is_event = result.name == "nothing"
            has_result = result.name not in ("void", "nothing")
            if request is not None and request.name == "void":
                request = None
            method = Method(method_name, None, None, is_event, method_attributes, method_location)
            raw.methods.append(_RawMethod(method, result if has_result else None, request))
        self.declare(raw.service)
        self.services.append(raw)


class _Resolver:
    """Looks up the names of one parsed file and checks what needs the types."""

    def __init__(self, parser: _FileParser):
        self.parser = parser
        self.schema = parser.schema
        self.symbols: dict[str, object] = {}
        self.aliases: dict[str, Alias] = {}
        self._collect(self.schema, set())
        for alias in parser.aliases.values():
            self.aliases[f"{alias.namespace}.{alias.name}"] = alias

    def _collect(self, schema: Schema, seen: set[str]) -> None:
        if schema.path in seen:
            return
        seen.add(schema.path)
        for declaration in schema.declarations:
            if not isinstance(declaration, Service):
                self.symbols[declaration.qualified_name] = declaration
        for alias in schema.aliases.values():
            self.aliases[f"{alias.namespace}.{alias.name}"] = alias
        for imported in schema.imports:
            self._collect(imported.schema, seen)

    def resolve(self) -> None:
        self.schema.aliases = self.parser.aliases
        for raw in self.parser.structs:
            self._resolve_struct(raw)
        for raw in self.parser.services:
            for raw_method in raw.methods:
                method = raw_method.method
                parameters = raw.service.parameters
                if raw_method.result is not None:
                    method.result = self._struct_type(raw_method.result, parameters, "a method's result")
                if raw_method.request is not None:
                    method.request = self._struct_type(raw_method.request, parameters, "a method's request")
                if any(m.name == method.name for m in raw.service.methods):
                    raise SchemaError(method.location, f"the method {method.name} is declared twice")
                raw.service.methods.append(method)

    def _resolve_struct(self, raw: _RawStruct) -> None:
        struct = raw.struct
        if raw.base is not None:
            struct.base = self._struct_type(raw.base, struct.parameters, "a base")
        ids, names = set(), set()
        for raw_field in raw.fields:
            field = raw_field.field
            field.type = self.resolve_type(raw_field.type, struct.parameters)
            if field.id in ids:
                raise SchemaError(field.location, f"the id {field.id} is used twice in {struct.name}")
            if field.name in names:
                raise SchemaError(field.location, f"the field {field.name} is declared twice in {struct.name}")
            ids.add(field.id)
            names.add(field.name)
            _check_default(field)
            struct.fields.append(field)

    def _struct_type(self, expression: TypeExpression, parameters: list[str], role: str) -> TypeRef:
        resolved = self.resolve_type(expression, parameters)
        if isinstance(resolved, TypeParameter):
            return resolved
        if not (isinstance(resolved, UserType) and isinstance(resolved.declaration, Struct)):
            raise SchemaError(expression.location, f"{role} must be a struct, not {expression.name}")
        return resolved

    def lookup(self, name: str):
        namespace = self.schema.namespace
        for candidate in (f"{namespace}.{name}", name):
            if candidate in self.aliases:
                return self.aliases[candidate]
            if candidate in self.symbols:
                return self.symbols[candidate]
        return None

    def resolve_type(self, expression: TypeExpression, parameters: list[str],
                     bound: Optional[dict[str, TypeRef]] = None) -> TypeRef:
        name, arguments, location = expression.name, expression.arguments, expression.location
        resolve: Callable[[TypeExpression], TypeRef] = lambda e: self.resolve_type(e, parameters, bound)
        if bound is not None and name in bound and not arguments:
            return bound[name]
        if name in parameters and not arguments:
            return TypeParameter(name)
        if name in BASIC_TYPES:
            _expect_arguments(expression, 0)
            return BasicType(name)
        if name in CONTAINER_KINDS:
            _expect_arguments(expression, 2 if name == "map" else 1)
            if name == "map":
                return Container(name, resolve(arguments[1]), resolve(arguments[0]))
            return Container(name, resolve(arguments[0]))
        declaration = self.lookup(name)
        if declaration is None:
            raise SchemaError(location, f"unknown type {name}")
        if isinstance(declaration, Alias):
            _expect_arguments(expression, len(declaration.parameters))
            substituted = dict(zip(declaration.parameters, [resolve(a) for a in arguments]))
            return self.resolve_type(declaration.target, [], substituted)
        if isinstance(declaration, Enum):
            _expect_arguments(expression, 0)
            return UserType(declaration)
        _expect_arguments(expression, len(declaration.parameters))
        return UserType(declaration, [resolve(a) for a in arguments])


def _expect_arguments(expression: TypeExpression, count: int) -> None:
    if len(expression.arguments) != count:
        raise SchemaError(expression.location, f"{expression.name} takes {count} type argument(s)")


def _check_default(field: Field) -> None:
    default, field_type = field.default, field.type
    if default is None or default.kind == "nothing":
        return
    fault = None
    if isinstance(field_type, BasicType):
        name = field_type.name
        if name == "bool":
            fault = default.kind != "bool"
        elif name in INTEGER_TYPES:
            fault = default.kind != "integer"
        elif name in ("float", "double"):
            fault = default.kind not in ("integer", "float")
        elif name in ("string", "wstring"):
            fault = default.kind not in ("string", "wstring")
        else:
            fault = True
    elif isinstance(field_type, UserType) and isinstance(field_type.declaration, Enum):
        fault = default.kind != "enum" or field_type.declaration.constant(default.value) is None
    else:
        fault = True
    if fault:
        raise SchemaError(field.location, f"the default of {field.name} does not suit its type")
