// The terrain parameters of the terrain categories of the wind codes.

#include <array>
#include <cmath>
#include <optional>
#include <span>

#include "qvx/d/wind.h"

namespace qvx::d {
namespace {

// One terrain category: roughness length, minimum height, the terrain factor where the code gives it (0 for
// the general formula) and the exponent of the turbulence length scale, 0.67 + 0.05·ln z0 tabulated.
struct Category {
    float z0;
    float zmin;
    float kr;
    float alpha;
};

constexpr Category german_annex[] = {
    {0.01f, 2, 0, 0.4397f}, {0.05f, 4, 0, 0.5202f}, {0.3f, 8, 0, 0.6098f},
    {1.0f, 16, 0, 0.67f},   {0.01f, 4, 0, 0.4397f}, {0.05f, 7, 0, 0.5202f},
};
constexpr Category austrian_annex[] = {{0.05f, 5, 0, 0.5202f}, {0.3f, 10, 0, 0.6098f}, {1.0f, 15, 0, 0.67f}};
constexpr Category french_annex[] = {
    {0.005f, 1, 0, 0}, {0.05f, 2, 0, 0}, {0.2f, 5, 0, 0}, {0.5f, 9, 0, 0}, {1.0f, 15, 0, 0},
};
constexpr Category italian_annex[] = {
    {0.01f, 2, 0.17f, 0}, {0.05f, 4, 0.19f, 0}, {0.1f, 5, 0.2f, 0}, {0.3f, 8, 0.22f, 0}, {0.7f, 12, 0.23f, 0},
};
constexpr Category general[] = {
    {0.003f, 1, 0, 0.3795f}, {0.01f, 1, 0, 0.4397f}, {0.05f, 2, 0, 0.5202f},
    {0.3f, 5, 0, 0.6098f},   {1.0f, 10, 0, 0.67f},
};

// A category's table and the category taken for one outside it (0: none).
struct CategoryTable {
    std::span<const Category> categories;
    int fallback;
};

CategoryTable table_of(int code_number) {
    switch (code_number) {
        case 1:
            return {german_annex, 0};
        case 2:
            return {austrian_annex, 0};
        case 13:
            return {french_annex, 1};
        case 19:
            return {italian_annex, 0};
        default:
            return {general, 3};
    }
}

// The terrain factor of EN 1991-1-4 for roughness length z0, against category II (z0 = 0.05 m).
float terrain_factor(float z0) {
    return 0.19f * std::pow(z0 / 0.05f, 0.07f);
}

}  // namespace

std::optional<WindProfile> QDB_INI_WIND_PROF(int code_number, int category) {
    const CategoryTable table = table_of(code_number);
    const int count = static_cast<int>(table.categories.size());
    if (category < 1 || category > count) {
        if (table.fallback == 0) {
            return std::nullopt;
        }
        category = table.fallback;
    }
    const Category& entry = table.categories[category - 1];
    const float kr = entry.kr > 0 ? entry.kr : terrain_factor(entry.z0);
    return WindProfile{entry.z0, entry.zmin, kr, entry.alpha};
}

}  // namespace qvx::d
