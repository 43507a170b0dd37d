#pragma once
// How a value of one kind is read as another, for the record stream and the generic table object. A
// conversion that cannot be made throws ServerError (type_mismatch, or overflow for a number out of range).

#include <qvx/project/server/interfaces.h>

namespace qvx::project {

/// An integer from a real rounds half to even; from text the whole text must be a finite number (C locale).
int to_int(const server::Value& value);
double to_double(const server::Value& value);
/// The decimal form of a number.
QString to_text(const server::Value& value);

// The same for the cells of a generic table; a date is its number of days, an empty cell converts to
// nothing.
int to_int(const server::Cell& cell);
double to_double(const server::Cell& cell);
QString to_text(const server::Cell& cell);

}  // namespace qvx::project
