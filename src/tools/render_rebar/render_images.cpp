#include <fcntl.h>
#include <qvx/html/escape.h>
#include <qvx/log/record.h>
#include <qvx/model/cad/create_pixmap.h>
#include <qvx/model/cad/picture_support.h>
#include <qvx/tools/model_server_launcher.h>
#include <qvx/units/decimal_text.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <tuple>
#include <vector>

#include "actions.h"
#include "json_files.h"

namespace app {

namespace {

namespace fs = std::filesystem;
using quorvex::model::cad::CreateImageOptions;
using quorvex::model::cad::Hook;
using quorvex::model::cad::Rebar;

constexpr int cells_per_row = 9;
constexpr int image_width = 400;

struct BarFile {
    fs::path json;
    Rebar bar;
    std::string order_name;  // the stem and "-v1.png": the first key of the report's order
    std::string image_name;  // the stem and ".png": the picture written beside the file
};

struct FolderImages {
    fs::path folder;
    std::vector<BarFile> bars;
};

struct Renderer {
    std::string code_folder;
    CreateImageOptions image_options;
    qvx::units::FormatOptionsCollection formats;
};

Renderer make_renderer() {
    Renderer renderer;
    renderer.code_folder = (qvx::tools::program_directory() / "data" / "cad" / "schedule" / "codes" / "iso").string();
    renderer.image_options.width = 0.05;
    renderer.image_options.dpi = 300.0;
    renderer.image_options.image_format = "";
    renderer.image_options.noshape_autogenerate_angle_dimensions_at_kink = false;
    renderer.image_options.show_coordinate_system = true;
    qvx::units::FormatOptions length;
    length.proxy_unit = static_cast<qvx::units::UnitId>(13);
    length.precision = 2;
    length.symbol_hint = std::string();
    renderer.formats.formats[static_cast<qvx::units::UnitId>(1001)] = length;
    return renderer;
}

// The shape script a bar's picture was looked for in, as a bar with nothing to draw tells it, with the reason where
// it stands but cannot be read.
std::string shape_script_told(const Renderer& renderer, const Rebar& bar) {
    const std::string code = bar.shape_code.has_value() ? *bar.shape_code : std::string();
    const auto script = qvx::model::cad::script_path(renderer.code_folder, "shapes", code);
    if (!script)
        return "no shape script can be named for the shape code \"" + code + "\"";
    std::ostringstream told;
    std::error_code error;
    if (const auto reason = qvx::model::cad::shape_script_unreadable(*script)) {
        told << "shape script " << *script << " cannot be read: " << *reason;
    } else if (!fs::is_regular_file(*script, error)) {
        told << "no shape script " << *script;
    } else {
        told << "shape script " << *script;
    }
    return told.str();
}

FolderImages process_folder(const Renderer& renderer, const fs::path& folder) {
    FolderImages images{folder, {}};
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json")
            continue;
        const auto stem = entry.path().stem().string();
        BarFile file{entry.path(), app::read_json_file<Rebar>(entry.path()), stem + "-v1.png", stem + ".png"};
        const auto bytes =
            qvx::model::cad::create_pixmap(file.bar, renderer.code_folder, renderer.image_options, renderer.formats);
        const fs::path image = folder / file.image_name;
        if (bytes.empty()) {
            QVX_LOG(2) << "Nothing to draw for " << entry.path() << " (" << shape_script_told(renderer, file.bar)
                       << "); no picture.";
            std::error_code ignored;
            fs::remove(image, ignored);
        } else {
            write_file(image, bytes);
        }
        images.bars.push_back(std::move(file));
    }
    return images;
}

// Two decimals, with "." whatever the process's locale, rounded half away from zero as the value was written:
// 0.725 shows as 0.73, though its double lies a hair below. A value that rounds to zero shows as "0.00" whatever its
// sign, as the hook angles show "0". A value that is no number shows as "nan", "inf" or "-inf".
std::string fixed2(double value) {
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value > 0 ? "inf" : "-inf";
    std::string text = qvx::units::fixed_decimal_text(value, 2);
    if (text.starts_with('-') && text.find_first_not_of("-0.") == std::string::npos)
        text.erase(0, 1);
    return text;
}

void write_hook(std::ostream& out, const Hook& hook, const char* where) {
    out << " hook " << qvx::html::escaped(hook.type) << where << whole_degrees(hook.angle) << '\xB0';
}

void write_report_cell(std::ostream& out, const fs::path& root, const FolderImages& folder, const BarFile& file) {
    const Rebar& bar = file.bar;
    out << "<td valign='top'>Shape Code '" << qvx::html::escaped(bar.shape_code.has_value() ? *bar.shape_code : "")
        << "' (" << qvx::html::escaped(file.json.filename().string()) << ")";
    const auto& p = bar.parameters_rounded;
    const std::pair<const char*, const bond::nullable<double>*> labels[] = {
        {" A=", &p.a}, {" B=", &p.b}, {" C=", &p.c}, {" D=", &p.d}, {" E=", &p.e}, {" F=", &p.f}, {" R=", &p.r}};
    for (const auto& [label, value] : labels) {
        if (value->has_value())
            out << label << fixed2(**value);
    }
    if (bar.start_hook.has_value() || bar.end_hook.has_value())
        out << "<br/>";
    if (bar.start_hook.has_value())
        write_hook(out, *bar.start_hook, " at start ");
    if (bar.end_hook.has_value())
        write_hook(out, *bar.end_hook, " at end ");
    const auto relative = (fs::path(".") / (folder.folder / file.image_name).lexically_relative(root)).string();
    out << "<img width=" << image_width << " src=\"" << qvx::html::escaped(qvx::html::url_path(relative))
        << "\"><br/></td>\n";
}

void write_report(const fs::path& root, std::vector<FolderImages>& folders) {
    std::ostringstream out;
    out << "<html><head>\n<style>\nbody { font-family: roboto, arial, helvetica; }\ntd { border: 1px solid "
           "black; }\n.directory {\n  background-color: #abf;\n}\n</style>\n</head><body><table cellpadding=0 "
           "cellspacing=0>\n";
    for (auto& folder : folders) {
        if (folder.bars.empty())
            continue;
        std::stable_sort(folder.bars.begin(), folder.bars.end(), [](const BarFile& left, const BarFile& right) {
            return std::tie(left.order_name, left.image_name) < std::tie(right.order_name, right.image_name);
        });
        out << "<tr><td class='directory' colspan='" << cells_per_row << "'><h2>"
            << qvx::html::escaped(folder.folder.string()) << "</h2></td></tr><tr>";
        for (std::size_t i = 0; i < folder.bars.size(); ++i) {
            if (i != 0 && i % cells_per_row == 0)
                out << "</tr><tr>";
            write_report_cell(out, root, folder, folder.bars[i]);
        }
        out << "</tr>";
    }
    out << "</table></body></html>";
    write_file(root / "rebar-report.html", out.str());
}

// Why the shape script `script` cannot be opened for reading; nothing where it can.
std::optional<std::string> why_unreadable(const fs::path& script) {
    const int descriptor = ::open(script.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return std::error_code(errno, std::generic_category()).message();
    ::close(descriptor);
    return std::nullopt;
}

// Without its shape scripts the renderer draws nothing for any bar: a run would end as a success with a report of
// pictures that were never made. A folder that cannot be looked at or listed, holds no script, or only scripts that
// cannot be read, is as good as none.
void require_shape_scripts(const fs::path& shapes) {
    std::error_code error;
    const fs::file_status status = fs::status(shapes, error);
    if (status.type() == fs::file_type::none)
        throw std::runtime_error("The shape scripts cannot be read: " + shapes.string() + ": " + error.message());
    if (!fs::is_directory(status))
        throw std::runtime_error("The shape scripts are missing: " + shapes.string() + " is no folder.");
    std::optional<std::string> refused;  // the first script that cannot be read, and why
    for (fs::directory_iterator entry(shapes, error), end; !error && entry != end; entry.increment(error)) {
        std::error_code ignored;
        if (entry->path().extension() != ".lua" || !entry->is_regular_file(ignored))
            continue;
        const auto why = why_unreadable(entry->path());
        if (!why)
            return;
        if (!refused)
            refused = entry->path().string() + ": " + *why;
    }
    if (error)
        throw std::runtime_error("The shape scripts cannot be read: " + shapes.string() + ": " + error.message());
    if (refused)
        throw std::runtime_error("The shape scripts cannot be read: " + *refused);
    throw std::runtime_error("The shape scripts are missing: " + shapes.string() + " holds none.");
}

}  // namespace

void render_images(const ProgramOptions& options) {
    const Renderer renderer = make_renderer();
    require_shape_scripts(fs::path(renderer.code_folder) / "shapes");
    const fs::path root = fs::u8path(options.directory);
    if (!fs::is_directory(root))
        throw std::runtime_error("Folder does not exist: " + root.string());
    std::vector<FolderImages> folders{process_folder(renderer, root)};
    // The walk does not enter a linked folder, so neither is one drawn: it may lead out of the folder, where
    // pictures would be written, or back into it, where every bar would be drawn and reported again.
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_directory() && !entry.is_symlink())
            folders.push_back(process_folder(renderer, entry.path()));
    }
    write_report(root, folders);
}

}  // namespace app
