#include "render.h"

#include <qvx/environment/environment.h>
#include <qvx/model/cad/v1/create_pixmap.h>
#include <qvx/os/replace_file.h>

#include <stdexcept>
#include <system_error>

namespace qvx::render_rebar {

std::filesystem::path code_folder() {
    return qvx::app::executable_directory() / "data/cad/schedule/codes/bs";
}

void write_image(const std::filesystem::path& file, const std::string& bytes) {
    try {
        qvx::os::replace_file_contents(file, bytes);
    } catch (const std::system_error& error) {
        throw std::runtime_error("Cannot write file: " + file.string() + " (" + error.code().message() + ")");
    }
}

void render(const quorvex::model::cad::Rebar& rebar, const std::string& file) {
    const quorvex::model::cad::CreateImageOptions options;
    write_image(file, quorvex::model::cad::v1::create_pixmap(rebar, code_folder().string(), options));
}

}  // namespace qvx::render_rebar
