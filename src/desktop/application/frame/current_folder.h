#pragma once
// The current folder follows the active document.

#include <QString>

namespace qvx::qt::frame {

/// Makes the folder of `file_name` the process's current folder; names that are empty or hold "<" (names
/// of documents that are no files) leave it alone.
void enter_folder_of(const QString& file_name);

}  // namespace qvx::qt::frame
