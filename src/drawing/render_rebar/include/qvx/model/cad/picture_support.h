#pragma once
// What both bar renderers need around their drawing: the Qt application that painting requires, image
// encoding, and finding the scripts of a code folder without leaving it.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

class QImage;

namespace qvx::model::cad {

/// Makes the process's Qt application for painting on first use, unless the program has made one; it lives
/// as long as the process (see PaintingApplication). Safe to call from several threads.
void ensure_painting_application();

/// The image as JPEG of quality 95, or as PNG of the default quality.
std::string encode(const QImage& image, bool jpeg);

/// Whether a hook of `angle` radians is drawn: at most a full turn either way. The hook templates draw a bend in
/// steps, so the angle of a damaged record (1e5 rad drew half a million steps for seconds and held a gigabyte)
/// must not reach them; such a hook is left out.
bool drawable_hook_angle(double angle);

/// Whether `value` can be drawn: the pictures are drawn in single precision, and a value that rounds to no finite
/// float there (about 3.4e38 in its unit, a NaN or an infinity) has no place in them.
bool within_single_precision(double value);

/// `value` rounded to the nearest whole number, halves away from zero, and written out in full however large it
/// is ("-45", "0" for -0.3, "5729577951308232523776"), as a picture labels a bend or a radius; none when `value`
/// is not finite.
std::optional<std::string> whole_number_text(double value);

/// `converted`, a value converted from the decimal someone gave (radians to degrees, metres to millimetres), rounded
/// to a whole number as that decimal rounds: halves away from zero, though the conversion left it a hair below its
/// half (0.5005 m is 500.49999999999994 mm and gives 501). From 2^52 on every double is whole and is taken as it
/// is; a value that is not finite is returned as it is.
double rounded_as_given(double converted);

/// code folder / `folder` / `name` + ".lua"; nothing without a code folder, or when `name` could leave the
/// folder: an absolute name, a ".." component or a NUL. Names with subfolders stay inside it and are kept.
std::optional<std::filesystem::path> script_path(const std::string& code_folder, const char* folder,
                                                 const std::string& name);

/// The failure of `script` as the user reads it, naming the script once: "Script <path>: <message>". Where
/// `message` starts with Lua's own place in that script ("<path>:12: ", or "...<end of the path>:12: " for a long
/// path), it becomes "line 12: ": "Script <path>: line 12: attempt to call a nil value".
std::string script_failure(const std::filesystem::path& script, std::string_view message);

}  // namespace qvx::model::cad
