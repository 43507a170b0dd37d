#pragma once
// Which window shows a document, judged by its title and its program.

#include <QString>

namespace qvx::qt::start {

/// Whether a window of the program `process_base_name`, titled `title`, shows `file_path` for the program
/// `program_base_name`: the title without its program part (up to " - [" or " - ") begins with the path,
/// which ends there (end of title, "]" or " *"). Two programs of the suite's neighbours keep their own
/// rules: "RHINO" matches a title that begins with the path, "excel" any window of EXCEL.
bool shows_document(const QString& title, const QString& process_base_name, const QString& program_base_name,
                    const QString& file_path);

}  // namespace qvx::qt::start
