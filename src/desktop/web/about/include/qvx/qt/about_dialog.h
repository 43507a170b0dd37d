#pragma once
// The about box of a desktop program: the product logo on a white band, a local HTML page and OK.

#include <filesystem>

class QWidget;

namespace qvx::qt::AboutDialog {

/// Shows the program's own about page, "<program file name>.about.html" beside the running program, in a
/// modal dialog and returns once the user has closed it. Throws std::runtime_error "Could not determine
/// path to executable." (and shows nothing) when the program's path is unknown.
void show(QWidget* parent);

/// The same, showing `page` when something exists at that path, else the program's own page. Neither
/// page existing is no error: the dialog shows an empty page.
void show(QWidget* parent, const std::filesystem::path& page);

}  // namespace qvx::qt::AboutDialog
