#pragma once
// Which window shows a document, judged by its title and its program.

#include <QString>
#include <QStringList>

#include <functional>

namespace qvx::qt::start {

/// Whether a window of the program `process_base_name`, titled `title`, shows `file_path` for the program
/// `program_base_name`: the title without its program part (up to " - [" or " - ") begins with the path,
/// which ends there (end of title, "]" or " *"). Two programs of the suite's neighbours keep their own
/// rules: "RHINO" matches a title that begins with the path, "excel" any window of EXCEL.
/// Where no path of the title is `file_path` as a text, `is_the_file` is asked of each path the title may show
/// (see `shown_paths`): a window of the program shows the file where it answers true for one of them.
bool shows_document(const QString& title, const QString& process_base_name, const QString& program_base_name,
                    const QString& file_path, const std::function<bool(const QString& shown)>& is_the_file = {});

/// The paths that a document window titled `title` may show: each start of the title's document part that ends
/// where the part does, or before "]" or " *", longest first.
QStringList shown_paths(const QString& title);

}  // namespace qvx::qt::start
