#pragma once
// Where the program and its modules are, the user's home, settings, temporary and private folders, and the file
// that a link names.

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace qvx::os {

/// The running program's file (from /proc/self/exe, read whole); empty if it cannot be read. Where an update has
/// replaced the file since the program started, the file of that name.
std::filesystem::path executable_path();

/// The program file `process` runs, as executable_path() gives it for itself; empty where the process is gone or
/// its program may not be read by this user.
std::filesystem::path executable_path(pid_t process);

/// The full path of a loaded module (shared library or the program itself) whose file name is
/// `module_file_name`, such as "libqvx_os_26_x64.so". A name holding "/" must match the module's whole
/// path as it was loaded. Empty when no such module is loaded.
std::filesystem::path module_path(std::string_view module_file_name);

/// The user's home folder: `HOME` where it names a folder from the root, else the one the user database gives this
/// user. Throws std::runtime_error where neither names one.
std::filesystem::path home_folder();

/// The folder of the user's settings: `XDG_CONFIG_HOME` where it names a folder from the root, else ".config" in
/// home_folder(). A relative or empty value is passed over, as the desktop's rules ask: it would put the settings
/// wherever the program happens to run. Throws as home_folder() does.
std::filesystem::path settings_folder();

/// The folder that the environment variable `variable` names, where it names an existing folder from the root other
/// than the root itself; empty otherwise. An empty, relative or missing value would put the files wherever the
/// program happens to run, and "/" (an empty value joined with a slash) at the root.
std::filesystem::path temporary_folder_in(const char* variable);

/// The folder for temporary files that the user named: temporary_folder_in() of `TEMP`, else of `TMPDIR`; empty
/// where neither names one.
std::filesystem::path named_temporary_folder();

/// The folder for temporary files: named_temporary_folder(), else "/tmp". Other users may write there too, so a
/// file that must stay private belongs in private_folder().
std::filesystem::path temporary_folder();

/// The user's private folder (mode 0700), which holds the registry and the named mutexes; the same as
/// registry::root().
std::filesystem::path private_folder();

/// The file that `path` names through its symbolic links, followed one at a time, so that a link to a file
/// not yet made names that file rather than itself; `path` itself where it is no link. Relative link texts are
/// taken from the link's folder. Throws std::system_error for links more than 40 deep, as links that name each
/// other are.
std::filesystem::path linked_file(const std::filesystem::path& path);

/// `file_name` with its "." elements, empty elements and every name that a ".." follows (with that "..")
/// taken out. A ".." after the root, after another ".." or after a symbolic link stays, as the system goes back
/// from the folder the link names; letter case and links stay too: "/data/x/../p.db" is "/data/p.db" where
/// "/data/x" is no link, "/../p.db" stays, "a/b/" is "a/b". A name that leaves nothing is ".". The project
/// stores hold a project by this name, and name it so in their reasons.
std::string normalise_path(const std::string& file_name);

/// Throws std::system_error (invalid argument) "`what` <the name up to its NUL>: the name holds a NUL character"
/// where `path` holds a NUL. The system reads a name only up to its first NUL, so a file opened under such a name
/// would be the one named by the part before it.
void refuse_name_holding_nul(const std::string& what, const std::filesystem::path& path);

/// The name to hand SQLite's open for the file `file_name`, so that the file of that very name is opened.
/// SQLite reads a name that starts with "file:" as a URI, whose query may open another file, in memory,
/// read-only or without locks, and ":memory:" as a database in memory; such a name gets "./" before it, which
/// keeps it the file of that name in the working folder. Every other name is returned as it is.
std::string sqlite_file_name(const std::string& file_name);

}  // namespace qvx::os
