// The transformation table, ordered tolerantly by the first and third rows of the rotation.

#include "elements/transformations.h"

#include <array>
#include <cmath>
#include <map>
#include <vector>

namespace qvx::dbo {
namespace {

// Gives element transformations small stable indexes in one table that lives as long as the
// process. A map finds the index by tolerant comparison of the rotation, while a vector holds the
// matrices by index; both grow together and nothing is removed, so an index once handed out stays
// usable.
constexpr float rotation_tolerance = 0.001F;
constexpr float translation_tolerance = 0.0001F;
// The second row is left out because, in a proper rotation, the first and third determine it.
constexpr std::array<int, 6> rotation_entries = {0, 1, 2, 6, 7, 8};
constexpr std::array<int, 3> translation_entries = {9, 10, 11};

/// Whether `a` orders before `b`: the first entry that differs by more than the tolerance decides.
template <std::size_t n>
bool before(const QVX_Trans& a, const QVX_Trans& b, const std::array<int, n>& entries, float tolerance) {
    for (const int e : entries) {
        if (std::fabs(a.m[e] - b.m[e]) > tolerance) {
            return a.m[e] < b.m[e];
        }
    }
    return false;
}

struct RotationOrder {
    bool operator()(const QVX_Trans& a, const QVX_Trans& b) const {
        return before(a, b, rotation_entries, rotation_tolerance);
    }
};

// Unlike the map order, this also compares the translation, so the shortcut for the recent entry
// is stricter than the lookup.
bool same(const QVX_Trans& a, const QVX_Trans& b) {
    const RotationOrder order;
    return !order(a, b) && !order(b, a) && !before(a, b, translation_entries, translation_tolerance) &&
           !before(b, a, translation_entries, translation_tolerance);
}

struct Table {
    std::map<QVX_Trans, int, RotationOrder> indexes;
    std::vector<QVX_Trans> matrices;
    int recent = -1;

    // Entering the default transformation first is what reserves index 0 for it.
    Table() { enter(QVX_Trans{}); }

    int enter(const QVX_Trans& transformation) {
        if (recent >= 0 && same(matrices[static_cast<std::size_t>(recent)], transformation)) {
            return recent;
        }
        // The index offered is the current vector size, so it matches the place of the push below.
        // A rotation already known keeps its first matrix, including that matrix's translation.
        const auto [at, added] = indexes.try_emplace(transformation, static_cast<int>(matrices.size()));
        if (added) {
            matrices.push_back(transformation);
        }
        recent = at->second;
        return recent;
    }
};

Table& table() {
    static Table transformations;
    return transformations;
}

}  // namespace

int transformation_index(const QVX_Trans& transformation) {
    return table().enter(transformation);
}

QVX_Trans transformation_at(int index) {
    const auto& matrices = table().matrices;
    return index >= 0 && index < static_cast<int>(matrices.size()) ? matrices[static_cast<std::size_t>(index)]
                                                                    : QVX_Trans{};
}

int transformation_count() {
    return static_cast<int>(table().matrices.size());
}

}  // namespace qvx::dbo
