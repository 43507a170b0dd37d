// render_rebar2_tool: sample bars, bars of CAD projects and their pictures with an HTML report.

#include <qvx/log/log.h>
#include <qvx/log/record.h>
#include <qvx/model/cad/painting_application.h>
#include <qvx/program_options/program_options.h>

#include <set>

#include "actions.h"

namespace {

int run(int argc, char* argv[]) {
    // The renderer paints with Qt; the tool shows no window and runs without a display as well.
    const qvx::model::cad::PaintingApplication application;
    auto options =
        qvx::program_options::parse_command_line<app::ProgramOptions>(argc, argv, app::validate_program_options);
    const auto pieces = app::split_actions(options.action);
    const std::set<std::string> actions(pieces.begin(), pieces.end());
    if (actions.contains("generate"))
        app::generate_samples(options);
    if (actions.contains("get"))
        app::export_rebars(options);
    if (actions.contains("images"))
        app::render_images(options);
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    qvx::log::enable_console_output(qvx::log::severity_level(1));
    int code = 0;
    try {
        code = run(argc, argv);
    } catch (const qvx::program_options::StopApplication&) {
        code = 0;
    } catch (const std::exception& error) {
        QVX_LOG(3) << error.what();
        code = 1;
    }
    qvx::log::stop();
    return code;
}
