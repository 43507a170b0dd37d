"""The syntax tree of a schema file, as the parser makes it and the emitters read it.

A `Schema` holds one file's imports, namespace and declarations in source order. Type references are
resolved by the parser: a field's type is a `BasicType`, a `Container`, a `TypeParameter` of the
enclosing generic struct, or a `UserType` that points at the `Struct` or `Enum` it names (aliases are
replaced by what they stand for, with their parameters substituted). Every declaration knows its
namespace, so a `UserType` that points into an imported file can be spelled from it alone.

The classes here are the interface of every emitter; change them only compatibly.
"""

from __future__ import annotations

from dataclasses import dataclass, field
from typing import Optional, Union

# Scalar and text types that need no arguments, by their schema name.
INTEGER_TYPES = ("int8", "int16", "int32", "int64", "uint8", "uint16", "uint32", "uint64")
BASIC_TYPES = ("bool",) + INTEGER_TYPES + ("float", "double", "string", "wstring", "blob", "uuid")
CONTAINER_KINDS = ("vector", "list", "set", "map", "nullable", "bonded")
MODIFIERS = ("optional", "required", "required_optional")


@dataclass
class SourceLocation:
    path: str
    line: int

    def __str__(self) -> str:
        return f"{self.path}:{self.line}"


@dataclass
class Attribute:
    """`[name("value")]` on a struct, field, enum, service or method."""

    name: str
    value: str


@dataclass
class BasicType:
    """One of BASIC_TYPES."""

    name: str


@dataclass
class Container:
    """`vector<T>`, `list<T>`, `set<T>`, `nullable<T>`, `bonded<T>` (element) or `map<K, V>` (key, element)."""

    kind: str
    element: "TypeRef"
    key: Optional["TypeRef"] = None


@dataclass
class TypeParameter:
    """A parameter of the generic struct that the reference sits in, as `T` in `struct Batch<T>`."""

    name: str


@dataclass
class UserType:
    """A struct or enum, with the type arguments of a generic struct (empty otherwise)."""

    declaration: Union["Struct", "Enum"]
    arguments: list["TypeRef"] = field(default_factory=list)


TypeRef = Union[BasicType, Container, TypeParameter, UserType]


@dataclass
class Default:
    """A field's default as written: kind is "integer", "float", "bool", "string", "wstring",
    "enum" (value is the constant's name) or "nothing" (value is None)."""

    kind: str
    value: Union[int, float, bool, str, None]


@dataclass
class EnumConstant:
    name: str
    value: int


@dataclass
class Enum:
    namespace: str
    name: str
    constants: list[EnumConstant]
    attributes: list[Attribute]
    location: SourceLocation

    @property
    def qualified_name(self) -> str:
        return f"{self.namespace}.{self.name}"

    def constant(self, name: str) -> Optional[EnumConstant]:
        return next((c for c in self.constants if c.name == name), None)


@dataclass
class Field:
    id: int
    name: str
    type: TypeRef
    modifier: str  # one of MODIFIERS
    default: Optional[Default]  # None when the schema gives none
    attributes: list[Attribute]
    location: SourceLocation


@dataclass
class Struct:
    namespace: str
    name: str
    parameters: list[str]  # the type parameters of a generic struct, else empty
    base: Optional[TypeRef]  # a UserType naming a struct (or a TypeParameter), else None
    fields: list[Field]
    attributes: list[Attribute]
    location: SourceLocation

    @property
    def qualified_name(self) -> str:
        return f"{self.namespace}.{self.name}"

    @property
    def is_generic(self) -> bool:
        return bool(self.parameters)


@dataclass
class Method:
    """`Result name(Request)`. `result` is None for `void` (an empty reply) and for `nothing`
    (an event, which gets no reply at all: `is_event`); `request` is None for `void` or no argument."""

    name: str
    result: Optional[TypeRef]
    request: Optional[TypeRef]
    is_event: bool
    attributes: list[Attribute]
    location: SourceLocation


@dataclass
class Service:
    namespace: str
    name: str
    methods: list[Method]
    attributes: list[Attribute]
    location: SourceLocation
    # The type parameters of a generic service, as `T` in `service PubSub<T>`, else empty.
    parameters: list[str] = field(default_factory=list)

    @property
    def qualified_name(self) -> str:
        return f"{self.namespace}.{self.name}"

    @property
    def is_generic(self) -> bool:
        return bool(self.parameters)


Declaration = Union[Struct, Enum, Service]


@dataclass
class Import:
    """`import "path"`: `path` as written, `schema` the parsed file it names."""

    path: str
    schema: "Schema"


@dataclass
class Schema:
    """One parsed file. `path` is the file as found; `import_path` the text by which other files
    import it (its path below the import folder it was found in, or its file name)."""

    path: str
    import_path: str
    namespace: str
    imports: list[Import]
    declarations: list[Declaration]
    # `using` aliases of the file by name; references to them are already replaced in the tree.
    aliases: dict = field(default_factory=dict)

    @property
    def structs(self) -> list[Struct]:
        return [d for d in self.declarations if isinstance(d, Struct)]

    @property
    def enums(self) -> list[Enum]:
        return [d for d in self.declarations if isinstance(d, Enum)]

    @property
    def services(self) -> list[Service]:
        return [d for d in self.declarations if isinstance(d, Service)]

    @property
    def stem(self) -> str:
        """The import path without ".bond": "bond/core/bond" for "bond/core/bond.bond"."""
        return self.import_path[: -len(".bond")] if self.import_path.endswith(".bond") else self.import_path


class SchemaError(Exception):
    """A fault in a schema file, with the place where it was found."""

    def __init__(self, location: SourceLocation, message: str):
        super().__init__(f"{location}: error: {message}")
        self.location = location
