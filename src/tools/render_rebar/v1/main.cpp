// quorvex.model.cad.render_rebar: runs the Lua script named by --file, which draws bars into PNG files by
// calling render(rebar, file).

#include <qvx/lua/binder.h>
#include <qvx/model/cad/painting_application.h>
#include <qvx/model/cad/v1/script_state.h>
#include <qvx/program_options/program_options.h>

#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>

#include "rebar_bindings.h"
#include "render.h"
#include "render_rebar_options_types.h"

namespace {

// The script named by the options; "a\0b.lua" would run "a".
std::filesystem::path script_file(const std::string& name) {
    if (name.find('\0') != std::string::npos)
        throw std::runtime_error("cannot open " + qvx::render_rebar::shown_file_name(name) + " (the name holds a NUL)");
    return name;
}

void run(int argc, char* argv[]) {
    // Painting needs the Qt application; it takes none of the program's arguments and goes last.
    const qvx::model::cad::PaintingApplication application;
    const auto options = qvx::program_options::parse_command_line<qvx::ProgramOptions>(argc, argv, {});
    // The script is the user's own program: the bounds of the shape scripts would stop a long list of bars.
    quorvex::model::cad::v1::ScriptState script{quorvex::model::cad::v1::ScriptState::Unbounded{}};
    qvx::render_rebar::register_rebar_classes(script);
    qvx::lua::set_function(script, "render", [](const quorvex::model::cad::Rebar& rebar, const std::string& file) {
        qvx::render_rebar::render(rebar, file);
    });
    script.run_file(script_file(options.file));
}

}  // namespace

int main(int argc, char* argv[]) {
    try {
        run(argc, argv);
    } catch (const qvx::program_options::StopApplication&) {
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "ERROR: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
