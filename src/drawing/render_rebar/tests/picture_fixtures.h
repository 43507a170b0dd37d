#pragma once
// Bars, folders and an independent image reader for the picture tests.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cad_types.h"

namespace qvx::model::cad::testing {

namespace model = ::quorvex::model::cad;

inline model::GeometryObject object(model::GeometryObjectType type, std::optional<double> length,
                                    std::optional<double> angle = std::nullopt,
                                    std::optional<double> radius = std::nullopt) {
    model::GeometryObject result;
    result.type = type;
    if (length)
        result.length = *length;
    if (angle)
        result.angle = *angle;
    if (radius)
        result.radius = *radius;
    return result;
}

inline model::Rebar bar_of(std::vector<model::GeometryObject> objects) {
    model::Rebar bar;
    bar.geometry.objects = std::move(objects);
    return bar;
}

/// The folder of the shipped scripts of a design code in the run folder.
inline std::string shipped_codes(const std::string& code = "iso") {
    return QVX_RUN_DIR "/data/cad/schedule/codes/" + code;
}

/// A fresh empty folder below the test's temporary folder.
inline std::filesystem::path empty_folder(const std::string& name) {
    const auto folder = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

inline void write_file(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

/// Runs the tests with no display and no platform named: the pictures must come out without either.
inline int run_without_display(int argc, char** argv) {
    unsetenv("QT_QPA_PLATFORM");
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

/// What Pillow reads from an encoded image.
struct Decoded {
    std::string format;  ///< "PNG" or "JPEG"
    int width = 0;
    int height = 0;
    std::string mode;
    double dpi = 0;
    int corner_alpha = -1;      ///< alpha (or 255 without alpha) of the top-left pixel
    int corner_luminance = -1;  ///< luminance of the top-left pixel
    int middle_column_ink = 0;  ///< pixels of the middle column darker than half grey and half opaque
};

inline Decoded decode_with_pillow(const std::string& bytes) {
    const auto file = std::filesystem::temp_directory_path() / "decoded_picture";
    std::ofstream(file, std::ios::binary) << bytes;
    const std::string script =
        "import sys\n"
        "from PIL import Image\n"
        "im = Image.open(sys.argv[1])\n"
        "rgba = im.convert('RGBA')\n"
        "w, h = im.size\n"
        "ink = sum(1 for y in range(h) if rgba.getpixel((w // 2, y))[3] >= 128 and "
        "sum(rgba.getpixel((w // 2, y))[:3]) < 3 * 128)\n"
        "dpi = im.info.get('dpi', (0, 0))[0]\n"
        "print(im.format, w, h, im.mode, float(dpi), rgba.getpixel((0, 0))[3], im.convert('L').getpixel((0, 0)), "
        "ink)\n";
    const auto script_file = std::filesystem::temp_directory_path() / "decode_picture.py";
    std::ofstream(script_file) << script;
    const std::string command = "/usr/bin/python3 " + script_file.string() + " " + file.string();
    Decoded result;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char line[512] = {};
        if (std::fgets(line, sizeof line, pipe) != nullptr) {
            std::istringstream(line) >> result.format >> result.width >> result.height >> result.mode >> result.dpi >>
                result.corner_alpha >> result.corner_luminance >> result.middle_column_ink;
        }
        pclose(pipe);
    }
    return result;
}

}  // namespace qvx::model::cad::testing
