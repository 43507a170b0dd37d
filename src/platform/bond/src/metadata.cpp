/*
 * Builds the Metadata and Variant values that describe structs, fields and their defaults, and
 * names the scalar types. Each helper starts from a default-constructed object and sets just the
 * members it is given, so the rest keep their defaults. The type names can serve as arguments for
 * the names of generic structs.
 */
#include "bond/core/metadata.h"

#include "bond/core/reflection.h"

namespace bond {

Metadata struct_metadata(std::string name, std::string qualified_name, Attributes attributes) {
    Metadata metadata;
    metadata.name = std::move(name);
    metadata.qualified_name = std::move(qualified_name);
    metadata.attributes = std::move(attributes);
    return metadata;
}

Metadata generic_struct_metadata(const std::string& name, const std::string& schema_namespace,
                                 const std::vector<std::string>& arguments, Attributes attributes) {
    // For the name Pair, the namespace demo and the arguments int32 and string, the name is
    // "Pair<int32, string>" and the qualified name "demo.Pair<int32, string>". An empty argument
    // list gives "Pair<>".
    std::string instance = name + "<";
    for (size_t i = 0; i < arguments.size(); ++i) {
        instance += (i == 0 ? "" : ", ") + arguments[i];
    }
    instance += ">";
    return struct_metadata(instance, schema_namespace + "." + instance, std::move(attributes));
}

// Leaves qualified_name unset, unlike struct_metadata.
Metadata field_metadata(std::string name, Modifier modifier, Variant default_value, Attributes attributes) {
    Metadata metadata;
    metadata.name = std::move(name);
    metadata.modifier = modifier;
    metadata.default_value = std::move(default_value);
    metadata.attributes = std::move(attributes);
    return metadata;
}

// The caller must pick the helper that suits the field's type, because each one fills a different
// member of the Variant.
Variant int_default(int64_t value) {
    Variant variant;
    variant.int_value = value;
    return variant;
}

Variant uint_default(uint64_t value) {
    Variant variant;
    variant.uint_value = value;
    return variant;
}

Variant double_default(double value) {
    Variant variant;
    variant.double_value = value;
    return variant;
}

Variant string_default(std::string value) {
    Variant variant;
    variant.string_value = std::move(value);
    return variant;
}

Variant wstring_default(std::u16string value) {
    Variant variant;
    variant.wstring_value = std::move(value);
    return variant;
}

// Marks a field as having no default value at all, which differs from a default of zero or an
// empty string.
Variant nothing_default() {
    Variant variant;
    variant.nothing = true;
    return variant;
}

const char* scalar_type_name(BondDataType type, bool is_blob, bool is_uuid) {
    // The flags win over the type, and blob over uuid, so a list type flagged as blob is named
    // "blob".
    if (is_blob) {
        return "blob";
    }
    if (is_uuid) {
        return "uuid";
    }
    switch (type) {
        case BT_BOOL:
            return "bool";
        case BT_UINT8:
            return "uint8";
        case BT_UINT16:
            return "uint16";
        case BT_UINT32:
            return "uint32";
        case BT_UINT64:
            return "uint64";
        case BT_FLOAT:
            return "float";
        case BT_DOUBLE:
            return "double";
        case BT_STRING:
            return "string";
        case BT_INT8:
            return "int8";
        case BT_INT16:
            return "int16";
        case BT_INT32:
            return "int32";
        case BT_INT64:
            return "int64";
        case BT_WSTRING:
            return "wstring";
        // Structs and containers have no fixed name and end up here.
        default:
            return "unknown";
    }
}

}  // namespace bond
