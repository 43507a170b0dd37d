// benchmark_rebar_render_direct: how long the renderer takes to draw one bar, as an HTML report.

#include <qvx/log/log.h>
#include <qvx/model/cad/painting_application.h>

#include "benchmarks.h"

int main() {
    const qvx::model::cad::PaintingApplication application;
    qvx::benchmark::run(qvx::tools::render_configuration(), qvx::tools::render_benchmarks());
    qvx::log::stop();
    return 0;
}
