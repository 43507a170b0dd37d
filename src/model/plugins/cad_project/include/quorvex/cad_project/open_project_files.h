#pragma once
// Names of files that the model server's services refuse to write: a project file it keeps open, or a relative name.

#include <filesystem>
#include <string>

namespace quorvex::model::cad {

/// Throws std::runtime_error when `output` is, under any name or through a link, the file of a project that
/// the CAD project manager of the running model server has open, or, called in the server, the file that any of
/// its stores holds open (an FEA project, a table store database): writing a document there would put it in
/// place of the project, and the project's later changes would go to a file that no longer has a name.
/// Refuses as well an output that leads through another user's link in a shared folder, which could name any file of
/// the server's user, and, in the server, one under the name of a journal of such a file (its name with "-journal",
/// "-wal" or "-shm"), which the project's next reader would delete. Asks the manager for its open projects; its
/// failures come through as they are.
void refuse_open_project_file(const std::filesystem::path& output);

/// Throws std::runtime_error, "The <what> <path> is relative; a file is named to the server by its full path", when
/// `path` is relative: the server would take it in its own working folder, which is no client's.
void refuse_relative_name(const std::filesystem::path& path, const std::string& what);

}  // namespace quorvex::model::cad
