"""How schema names and types are spelled in the generated C++; shared by every emitter."""

from __future__ import annotations

from syntax_tree import BasicType, Container, Enum, Schema, Struct, TypeParameter, TypeRef, UserType

_BASIC = {
    "bool": "bool",
    "int8": "int8_t",
    "int16": "int16_t",
    "int32": "int32_t",
    "int64": "int64_t",
    "uint8": "uint8_t",
    "uint16": "uint16_t",
    "uint32": "uint32_t",
    "uint64": "uint64_t",
    "float": "float",
    "double": "double",
    "string": "std::string",
    "wstring": "std::u16string",
    "blob": "::bond::blob",
    "uuid": "::bond::uuid",
}

_CONTAINERS = {
    "vector": "std::vector",
    "list": "std::list",
    "set": "std::set",
    "nullable": "::bond::nullable",
    "bonded": "::bond::bonded",
}


def cpp_namespace(schema_namespace: str) -> str:
    """"quorvex.model.cad" -> "quorvex::model::cad"."""
    return schema_namespace.replace(".", "::")


def enum_type(enum: Enum) -> str:
    """The enum's type, spelled where the constants are not in scope."""
    return f"::{cpp_namespace(enum.namespace)}::_bond_enumerators::{enum.name}::{enum.name}"


def enum_constant(enum: Enum, constant: str) -> str:
    return f"::{cpp_namespace(enum.namespace)}::_bond_enumerators::{enum.name}::{constant}"


def struct_type(struct: Struct, arguments: list[TypeRef] = ()) -> str:
    name = f"::{cpp_namespace(struct.namespace)}::{struct.name}"
    if struct.is_generic:
        name += "<" + ", ".join(cpp_type(a) for a in arguments) + ">"
    return name


def cpp_type(type_ref: TypeRef) -> str:
    """The C++ type of a field, base, request or result."""
    if isinstance(type_ref, BasicType):
        return _BASIC[type_ref.name]
    if isinstance(type_ref, TypeParameter):
        return type_ref.name
    if isinstance(type_ref, Container):
        if type_ref.kind == "map":
            return f"std::map<{cpp_type(type_ref.key)}, {cpp_type(type_ref.element)}>"
        return f"{_CONTAINERS[type_ref.kind]}<{cpp_type(type_ref.element)}>"
    if isinstance(type_ref.declaration, Enum):
        return enum_type(type_ref.declaration)
    return struct_type(type_ref.declaration, type_ref.arguments)


def generated_header(schema: Schema, suffix: str = "_types.h") -> str:
    """The include name of a generated file: "bond/core/bond_types.h" for "bond/core/bond.bond"."""
    return schema.stem + suffix


def cpp_string(text: str, prefix: str = "") -> str:
    """A C++ string literal holding `text` (prefix "u" for UTF-16)."""
    out = []
    for char in text:
        if char in '"\\':
            out.append("\\" + char)
        elif char == "\n":
            out.append("\\n")
        elif char == "\t":
            out.append("\\t")
        elif ord(char) < 0x20:
            out.append(f"\\x{ord(char):02x}\"\"")
        else:
            out.append(char)
    return f'{prefix}"{"".join(out)}"'
