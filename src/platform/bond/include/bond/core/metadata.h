#pragma once

// Builders of the metadata that generated records give of themselves and of their fields.

#include <map>
#include <string>
#include <vector>

#include "bond/core/bond_types.h"

namespace bond {

using Attributes = std::map<std::string, std::string>;

Metadata struct_metadata(std::string name, std::string qualified_name, Attributes attributes);

/// The metadata of an instance of a generic record: "Pair<int32, int32>" in namespace "ns" is
/// named "Pair<int32, int32>" and qualified "ns.Pair<int32, int32>".
Metadata generic_struct_metadata(const std::string& name, const std::string& schema_namespace,
                                 const std::vector<std::string>& arguments, Attributes attributes);

Metadata field_metadata(std::string name, Modifier modifier, Variant default_value, Attributes attributes);

// Defaults as a field's metadata holds them. A field without an explicit default holds Variant{}.
Variant int_default(int64_t value);
Variant uint_default(uint64_t value);
Variant double_default(double value);
Variant string_default(std::string value);
Variant wstring_default(std::u16string value);
Variant nothing_default();

}  // namespace bond
