/*
 * Lays one set of optional text attributes over another, field by field: a field set in `other`
 * wins, an unset one changes nothing.
 */
#include "qvx/kit3d/attributes.h"

namespace qvx::kit3d {

namespace {

template <typename T>
void take(std::optional<T>& into, const std::optional<T>& from) {
    if (from)
        into = from;
}

}  // namespace

void TextAttributes::merge(const TextAttributes& other) {
    take(font, other.font);
    take(size, other.size);
    take(anchor, other.anchor);
    take(path, other.path);
    take(turn, other.turn);
    take(transform, other.transform);
}

}  // namespace qvx::kit3d
