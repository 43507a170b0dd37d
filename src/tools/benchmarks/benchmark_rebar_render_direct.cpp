// benchmark_rebar_render_direct: how long the renderer takes to draw one bar, as an HTML report.

#include <qvx/log/log.h>
#include <qvx/model/cad/painting_application.h>

#include <iostream>

#include "benchmarks.h"

int main() {
    const qvx::model::cad::PaintingApplication application;
    try {
        qvx::benchmark::run(qvx::tools::render_configuration(), qvx::tools::render_benchmarks());
    } catch (const std::exception& error) {
        // The runner's own failures, such as a report it cannot write: the rows it printed stay, and the run fails.
        std::cerr << error.what() << "\n";
        qvx::log::stop();
        return 1;
    }
    qvx::log::stop();
    return 0;
}
