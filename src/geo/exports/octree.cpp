// The flat face of the octree: trees and searches travel as opaque handles, passed by value; everything else
// by address. Items are one key each. Every entry does nothing for a null handle.

#include "qvx/geo/spatial/octree.h"

#include <array>
#include <new>
#include <optional>

#include "exports/forward.h"

using namespace qvx::geo;

namespace {

OctCube load_cube(const float* cube) {
    return {cube[0], {cube[1], cube[2], cube[3]}};
}

std::optional<OctCube> optional_cube(const float* cube) {
    return cube ? std::optional(load_cube(cube)) : std::nullopt;
}

}  // namespace

/// Makes a tree with the top cell `cube` (half size, x, y, z; null for the unit cube about the origin) and
/// the settings given (null for the defaults). Writes the handle, null when there is no memory, and answers it.
QVX_GEO_API void* Y_OCT_INIT(void** tree, const float* cube, const int* min_depth, const int* max_depth,
                             const int* node_cap) noexcept {
    *tree = nullptr;
    auto* header = new (std::nothrow) OctTree;
    if (!header) {
        return nullptr;
    }
    try {
        OCT_INIT(*header, optional_cube(cube), exports::optional_argument(min_depth),
                 exports::optional_argument(max_depth), exports::optional_argument(node_cap), 1);
    } catch (...) {
        delete header;
        return nullptr;
    }
    *tree = header;
    return header;
}

/// Enters `key` with the cube (half size, x, y, z); a key of 0 or below is not stored.
QVX_GEO_API void Y_OCT_INSERT(void* tree, const float* cube, const int* key) noexcept {
    if (!tree) {
        return;
    }
    const std::array<std::int32_t, 1> item{*key};
    try {
        OCT_FIND(*static_cast<OctTree*>(tree), item, load_cube(cube));
    } catch (...) {
        // Out of memory: the key is not stored.
    }
}

/// Sets up a search for the cube (half size, x, y, z), writes its handle and answers it; leaves the handle as
/// it was for a null tree or when there is no memory.
QVX_GEO_API void* Y_OCT_ITERATE_INIT(void* tree, void** iterator, const float* cube) noexcept {
    if (!tree) {
        return nullptr;
    }
    auto* search = new (std::nothrow) OctIterator;
    if (!search) {
        return nullptr;
    }
    try {
        OCT_ITERATE_INIT(*static_cast<const OctTree*>(tree), *search, load_cube(cube));
    } catch (...) {
        delete search;
        return nullptr;
    }
    *iterator = search;
    return search;
}

/// Writes the next key, or 0 at the end.
QVX_GEO_API void Y_OCT_ITERATE(void* iterator, int* key) noexcept {
    if (!iterator) {
        return;
    }
    std::array<std::int32_t, 1> result{};
    OCT_ITERATE(*static_cast<OctIterator*>(iterator), result);
    *key = result[0];
}

/// Releases a search, ended or not.
QVX_GEO_API void Y_OCT_ITER_DEALLOCATE(void* iterator) noexcept {
    delete static_cast<OctIterator*>(iterator);
}

/// Releases a tree with all its nodes.
QVX_GEO_API void Y_OCT_DEALLOCATE(void* tree) noexcept {
    delete static_cast<OctTree*>(tree);
}
