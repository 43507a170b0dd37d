#pragma once

#include <string>
#include <vector>

#include "qvx/kit3d/view.h"

namespace qvx::kit3d::detail {

struct PushedOperator {
    std::shared_ptr<Operator> op;
    int priority = 0;
};

struct ViewData {
    std::string name;
    bool alive = true;
    Model model;
    Camera camera;
    /// Highest priority first; of equal priority the latest pushed first.
    std::vector<PushedOperator> operators;
    Projector projector{Camera{}, 1, 1};
    bool axis_triad = false;
    bool navigation_cube = false;
    VisualEffects effects;
};

void report_camera_changed(const View& view);

}  // namespace qvx::kit3d::detail
