/*
 * Asks the property's own predicate about one object; only exceptions derived from std::exception
 * turn into true, others reach the caller.
 */
#include "cells/read_only.h"

#include <exception>

namespace qvx::properties::detail {

bool answers_read_only(const Property& property, const ObjectKey& key) {
    if (!property.is_read_only) {
        return false;
    }
    try {
        return property.is_read_only(key);
    } catch (const std::exception&) {
        return true;
    }
}

}  // namespace qvx::properties::detail
