// benchmark_rebar_render_direct: how long the renderer takes to draw one bar, as an HTML report.

#include <qvx/log/log.h>

#include <QApplication>
#include <clocale>

#include "benchmarks.h"

int main() {
    int no_arguments = 0;
    const QApplication application(no_arguments, nullptr);
    std::setlocale(LC_NUMERIC, "C");
    qvx::benchmark::run(qvx::tools::render_configuration(), qvx::tools::render_benchmarks());
    qvx::log::stop();
    return 0;
}
