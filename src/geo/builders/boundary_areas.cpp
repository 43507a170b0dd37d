#include "qvx/geo/builders/boundary_areas.h"

#include <new>
#include <optional>

#include "builders/axis_record_writing.h"
#include "builders/boundary_faces.h"
#include "qvx/geo/storage/release.h"
#include "qvx/q/database.h"
#include "qvx/q/databases.h"

namespace qvx::geo {
namespace {

/// Boundary points spread across the area by more than this fraction of their second extent make it curved.
constexpr float flatness_limit = 0.025f;
constexpr int curved_shape_mask = 3;

bool is_curved(boundary::Face& face) {
    if (face.shape[0] > 0) {
        const int shape = face.shape[1] & curved_shape_mask;
        return shape == 1 || shape == 2;
    }
    return boundary::analyse_shape(face) > flatness_limit;
}

/// The answer of describing the face; none where a plane cannot be described, so that nothing is written.
std::optional<int> describe(boundary::Face& face, int axis_code) {
    if (!is_curved(face)) {
        boundary::analyse_shape(face);
        if (!boundary::set_plane(face, axis_code)) {
            return std::nullopt;
        }
        return boundary_area::done;
    }
    if ((boundary::sort_edges(face) & 1) != 0) {
        return boundary_area::outer_loop_open;
    }
    if (face.edge_counts[boundary::loop_kind::outer] < 3) {
        return boundary_area::too_few_edges;
    }
    const int patch = boundary::set_coons(face, axis_code);
    return patch > 127 ? patch : boundary_area::done;
}

int build(int slot, int number, int axis_code) {
    std::optional<boundary::Face> face = boundary::read_face(slot, number);
    if (!face || face->loops.empty() || face->point_count <= 0) {
        return boundary_area::failed;
    }
    if (face->surface) {
        return boundary_area::done;
    }
    q::Database* database = q::databases().find(slot);
    if (!database) {
        return boundary_area::failed;
    }
    int status = boundary_area::failed;
    bool written = false;
    try {
        // The surface or side lines of a patch stay only with the area's records that name them.
        q::Database::Savepoint patch(*database);
        const std::optional<int> described = describe(*face, axis_code);
        if (!described) {
            return boundary_area::failed;
        }
        status = *described;
        written = replace_axis_records(slot, {boundary_area::key_kind, number}, boundary::face_records(*face));
        if (written) {
            patch.keep();
        }
    } catch (const q::StorageError&) {
        written = false;
    }
    if (!written) {
        boundary::release_patch(*face);
        status |= boundary_area::failed;
    }
    release_rewritten_area(slot, boundary_area::key_kind, number);
    return status;
}

}  // namespace

int QDB_GEO_GARB(int slot, int key_kind, int number, int axis_code) {
    if (key_kind != boundary_area::key_kind) {
        return boundary_area::failed;
    }
    try {
        return build(slot, number, axis_code >= 1 && axis_code <= 3 ? axis_code : 3);
    } catch (const std::bad_alloc&) {
        return boundary_area::failed;
    }
}

}  // namespace qvx::geo
