#pragma once
// Whether a property lets one object's value be changed, as the table models ask it for every cell they show.

#include <qvx/properties/property.h>

namespace qvx::properties::detail {

/// What the property's `is_read_only` answers for `key`; false without one. A property that throws on answering, as
/// one over an object half removed does, is taken as read-only: the views ask while they paint and go on.
bool answers_read_only(const Property& property, const ObjectKey& key);

}  // namespace qvx::properties::detail
