// The chaining of a face's boundary edges into closed loops.

#include <algorithm>
#include <deque>

#include "builders/boundary_faces.h"
#include "qvx/geo/numeric/tolerances.h"

namespace qvx::geo::boundary {
namespace {

/// Closes `chain` when its ends lie within `gap`.
bool close_if_within(Loop& chain, float gap, int kind) {
    if (length(chain.edges.back().last() - chain.edges.front().first()) <= gap) {
        chain.kind = kind;
        return true;
    }
    return false;
}

/// Appends the next edge of `remaining` of the chain's type that meets its end, forward or reversed; false
/// when none does.
bool append_next(Loop& chain, std::deque<Edge>& remaining, float tolerance, bool& closed) {
    const q::Word type = chain.edges.front().type();
    for (auto candidate = remaining.begin(); candidate != remaining.end(); ++candidate) {
        if (candidate->type() != type) {
            continue;
        }
        const float reach = static_cast<float>(std::min(chain.edges.back().length, candidate->length)) * tolerance;
        const Vec3f end = chain.edges.back().last();
        bool forward = true;
        if (length(end - candidate->polygon.front()) <= reach) {
            forward = true;
        } else if (length(end - candidate->polygon.back()) <= reach) {
            forward = false;
        } else {
            continue;
        }
        candidate->forward = forward;
        chain.edges.push_back(std::move(*candidate));
        remaining.erase(candidate);
        closed = close_if_within(chain, 1.1f * reach, type);
        return true;
    }
    return false;
}

/// Chains the edges of `loop` into loops of `face`; bit (kind - 1) set when a chain stayed open.
int chain_loop(Face& face, Loop& loop, float tolerance) {
    std::deque<Edge> remaining(std::make_move_iterator(loop.edges.begin()), std::make_move_iterator(loop.edges.end()));
    std::optional<std::size_t> unchained;
    int open = 0;
    while (!remaining.empty()) {
        Edge first = std::move(remaining.front());
        remaining.pop_front();
        if (first.type() >= record::first_other_edge) {
            if (!unchained) {
                unchained = face.loops.size();
                face.loops.push_back(Loop{loop_kind::unchained, {}, 0});
            }
            face.loops[*unchained].edges.push_back(std::move(first));
            continue;
        }
        Loop chain;
        first.forward = true;
        const q::Word type = first.type();
        const float reach = static_cast<float>(first.length) * tolerance;
        chain.edges.push_back(std::move(first));
        bool closed = length(chain.edges.back().last() - chain.edges.front().first()) < reach;
        if (closed) {
            chain.kind = type;
        }
        while (!closed) {
            if (!append_next(chain, remaining, tolerance, closed)) {
                open |= 1 << (loop.kind - 1);
                break;
            }
        }
        face.loops.push_back(std::move(chain));
    }
    return open;
}

/// The loops' lengths and the face's edge counts by loop kind.
void count(Face& face) {
    face.edge_counts.fill(0);
    for (Loop& loop : face.loops) {
        loop.length = 0;
        for (const Edge& edge : loop.edges) {
            loop.length += edge.length;
        }
        if (loop.kind >= 0 && loop.kind < static_cast<int>(face.edge_counts.size())) {
            face.edge_counts[static_cast<std::size_t>(loop.kind)] += static_cast<int>(loop.edges.size());
        }
    }
}

}  // namespace

int sort_edges(Face& face) {
    const float tolerance = QDB_GEOX_GET_STOL();
    std::vector<Loop> taken = std::move(face.loops);
    face.loops.clear();
    int open = 0;
    for (Loop& loop : taken) {
        open |= loop.kind >= 1 ? chain_loop(face, loop, tolerance) : 0;
    }
    count(face);
    const auto kind_count = [&](int kind) {
        return std::count_if(face.loops.begin(), face.loops.end(), [&](const Loop& loop) { return loop.kind == kind; });
    };
    if (kind_count(loop_kind::outer) == 0 && kind_count(loop_kind::second) == 1 && face.area[0] == record::area) {
        // A single loop of the second kind is the outer boundary.
        for (Loop& loop : face.loops) {
            if (loop.kind == loop_kind::second) {
                loop.kind = loop_kind::outer;
            }
        }
        std::swap(face.edge_counts[1], face.edge_counts[2]);
        face.area[9] = -1;
    }
    return open;
}

}  // namespace qvx::geo::boundary
