#pragma once
// Where a program's files are: search lists of folders, named special folders, and the environment.

#include <filesystem>
#include <list>
#include <memory>
#include <string>

namespace qvx::app {

/// An ordered list of folders to look for files in; fill `directories` directly. Earlier folders win.
struct PathGroup {
    std::list<std::filesystem::path> directories;

    /// An absolute `file_name` as it stands, if something exists there. Otherwise the first folder in which
    /// `file_name` exists, joined with it. Empty when nothing is found. Anything counts that the file system
    /// reports as an entry of a known kind: a file, a folder or a special file. Nothing is opened, and the
    /// result is not normalised.
    std::filesystem::path find(const std::wstring& file_name) const;
    /// The same for a name in UTF-8; bytes that are no valid UTF-8 are dropped from it.
    std::filesystem::path find(const std::string& file_name) const;
};

/// The program's search lists and special folders, one set for the process.
///
/// The group with the empty name is the common search list for data files (fonts, style sheets, icons);
/// "translation" lists the folders of translation catalogues. The special path "/" is the folder of the
/// program's executable.
///
/// Fill the lists at start-up: they are not meant to change while other threads read them.
class Environment {
  public:
    /// Made on the first call; throws std::runtime_error "Could not determine path to executable." when
    /// the program's own path cannot be read, and tries again on the next call.
    static Environment& instance();

    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

    /// The group of that name, made empty on first request. The reference stays valid for the life of the
    /// process.
    PathGroup& getPaths(const std::string& name) const;

    /// The folder registered under `name`; empty if there is none.
    std::filesystem::path getSpecialPath(const std::string& name) const;
    /// Registers or replaces the folder under `name`.
    void setSpecialPath(const std::string& name, const std::filesystem::path& path);

  private:
    Environment();
    ~Environment();

    struct State;
    std::shared_ptr<State> state_;
};

/// The value of the environment variable; empty when it is unset or empty. Text is UTF-8 in the
/// environment.
std::wstring env(const std::wstring& name);

/// The full path of a loaded shared library or of the program, by its file name ("libqvx_log_26_x64.so");
/// empty when no module of that name is loaded.
std::filesystem::path module_path(const std::wstring& module_name);

/// The folder of the running program's executable. Throws std::runtime_error "Could not determine path to
/// executable." when the program's path cannot be read.
std::filesystem::path executable_directory();

}  // namespace qvx::app
