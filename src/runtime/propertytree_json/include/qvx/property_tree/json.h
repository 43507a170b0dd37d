#pragma once
// Property trees as JSON text.
//
// Scalars keep their JSON type as the node's value: a whole number that fits 32 bits as `int`, any other
// number as `double`, text as `std::string` (UTF-8), true and false as `bool`, null as an empty value. An
// array is a node whose children have empty keys; an object a node with a child for each member.

#include <iosfwd>

#include "qvx/property_tree/ptree.h"

namespace qvx::property_tree {

/// Replaces `tree` by the JSON value read from the whole of `input`. Comments are allowed between any two tokens
/// and count as blanks, and any value may stand at the top. Members come in the order of their names (byte by byte). A
/// member name holding "." makes nested nodes ("a.b" becomes the child "b" of the child "a"), a member whose name is
/// empty or ends in "." a child with the empty key; a member never replaces an earlier node of its name.
///
/// False, with `tree` left empty, when the text is no JSON, holds more than blanks and comments after its
/// value (a "//" comment ends at a carriage return or a line feed), escapes half a character without the
/// other half, holds a string or member name that is no UTF-8 or a number without digits ("-"), or would
/// make a tree of more than 1000 levels, the top one included (each step of a dotted name is a level). Numbers are
/// taken in JSON's own syntax whatever the program's global locale, but the reader checks fractions in that locale:
/// under one that groups thousands with a point, "1.5" fails the load. Throws std::runtime_error("UNHANDLED TYPE") for
/// a whole number above the 32-bit range, and jsoncpp's exception for one below it; `tree` then holds what was read up
/// to there.
bool load_json(std::istream& input, ptree& tree);

/// Writes `tree` as indented JSON text. A node with children is an array when its first child's key is
/// empty (the other keys are then dropped), else an object, whose members come out sorted by name and in
/// which a later child replaces an earlier one of the same key; the node's own value is not written. A node
/// without children is written from its value, which must be empty, `int`, `double`, `bool` or
/// `std::string`; any other type throws std::runtime_error("UNHANDLED TYPE"), and an infinite `double`,
/// a text value or key that is no UTF-8, a key holding a NUL character (the writer would cut it there), or a tree of
/// more than 1000 levels (the top one included, as load_json counts them) std::runtime_error, before anything is
/// written. NaN is written as null, which reads back as an empty value.
void save_json(std::ostream& output, const ptree& tree);

}  // namespace qvx::property_tree
