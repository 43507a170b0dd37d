// Newton steps and settling turns that bring both areas' points onto the curve where they meet.

#include "area_meeting_steps.h"

#include <vector>

#include "qvx/geo/evaluation/area_evaluation.h"
#include "qvx/geo/numeric/linear_systems.h"
#include "qvx/geo/numeric/vector_algebra.h"
#include "qvx/geo/storage/area_item.h"

namespace qvx::geo::meeting {

namespace {

/// The most turns of feet, or Newton steps, that settle a seed on the curve where the areas meet.
constexpr int most_settling_turns = 50;

}  // namespace

AreaPoint evaluated(const Area& area, Options options, double u, double v, int& status) {
    AreaPoint at;
    status = QDB_GEO_GAREA8(&area, options, u, v, {.frame = true}, at);
    return at;
}

std::optional<State> meeting_step(const AreaPoint& a1, const AreaPoint& a2, const State& x,
                                  std::optional<std::size_t> held) {
    const Vec3 columns[] = {a1.du, a1.dv, -1.0 * a2.du, -1.0 * a2.dv};
    const Vec3 gap = a1.point - a2.point;
    std::array<double, 3> solved{-gap.x, -gap.y, -gap.z};
    State next = x;
    if (held) {
        std::vector<std::size_t> free;
        std::array<double, 9> jacobian{};
        for (std::size_t k = 0; k < x.size(); ++k) {
            if (k != *held) {
                for (int row = 0; row < 3; ++row) {
                    jacobian[static_cast<std::size_t>(row) + 3 * free.size()] = columns[k][row];
                }
                free.push_back(k);
            }
        }
        if (DSOL2(jacobian, solved, 3, 1, pivoting::every_column) != 0) {
            return std::nullopt;
        }
        for (std::size_t c = 0; c < free.size(); ++c) {
            next[free[c]] += solved[c];
        }
        return next;
    }
    std::array<double, 9> normal_matrix{};
    for (const Vec3& column : columns) {
        for (int row = 0; row < 3; ++row) {
            for (int other = 0; other < 3; ++other) {
                normal_matrix[static_cast<std::size_t>(row + 3 * other)] += column[row] * column[other];
            }
        }
    }
    if (DSOL2(normal_matrix, solved, 3, 1, pivoting::every_column) != 0) {
        return std::nullopt;
    }
    const Vec3 along{solved[0], solved[1], solved[2]};
    for (std::size_t k = 0; k < next.size(); ++k) {
        next[k] += dot(columns[k], along);
    }
    return next;
}

bool settled_by(const Area& area1, const Area& area2, double settled, const SettlingTurn& turn, State& x,
                const Options& options) {
    State turned = x;
    for (int count = 0; count < most_settling_turns; ++count) {
        int code1 = 0;
        int code2 = 0;
        const AreaPoint a1 = evaluated(area1, options, turned[0], turned[1], code1);
        const AreaPoint a2 = evaluated(area2, options, turned[2], turned[3], code2);
        if (is_failure(code1) || is_failure(code2)) {
            return false;
        }
        if (length(a1.point - a2.point) < settled) {
            x = turned;
            return true;
        }
        const std::optional<State> next = turn(a1, a2, turned);
        if (!next) {
            return false;
        }
        turned = *next;
    }
    return false;
}

}  // namespace qvx::geo::meeting
