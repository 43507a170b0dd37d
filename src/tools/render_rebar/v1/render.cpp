/*
 * Draws a bar into PNG bytes in memory and then replaces the target file with them, turning write
 * failures into one form of message. Drawing finishes before write_image is called, so a renderer
 * error leaves the file untouched.
 */
#include "render.h"

#include <qvx/environment/environment.h>
#include <qvx/model/cad/v1/create_pixmap.h>
#include <qvx/os/replace_file.h>

#include <boost/algorithm/string/replace.hpp>
#include <stdexcept>
#include <system_error>

namespace qvx::render_rebar {

namespace {

[[noreturn]] void refuse(const std::filesystem::path& file, const std::string& reason) {
    throw std::runtime_error("Cannot write file: " + shown_file_name(file.string()) + " (" + reason + ")");
}

}  // namespace

std::string shown_file_name(const std::string& name) {
    // The search string is built with an explicit length because a "\0" literal would convert to
    // an empty string. The three characters a, NUL, b become the four characters a\0b.
    return boost::algorithm::replace_all_copy(name, std::string(1, '\0'), "\\0");
}

std::filesystem::path code_folder() {
    return qvx::app::executable_directory() / "data/cad/schedule/codes/bs";
}

void write_image(const std::filesystem::path& file, const std::string& bytes) {
    // "a\0b.png" would replace "a".
    if (file.native().find('\0') != std::string::npos)
        refuse(file, "the name holds a NUL");
    try {
        qvx::os::replace_file_contents(file, bytes, {.keep_target_mode = true});
    } catch (const std::system_error& error) {
        // Only system errors are reworded; other exceptions pass through unchanged.
        refuse(file, error.code().message());
    }
}

void render(const quorvex::model::cad::Rebar& rebar, const std::string& file) {
    const quorvex::model::cad::CreateImageOptions options;
    write_image(file, quorvex::model::cad::v1::create_pixmap(rebar, code_folder().string(), options));
}

}  // namespace qvx::render_rebar
