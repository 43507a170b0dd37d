#pragma once
// A search folder, searched first, in which the name of a style sheet is no readable file.

#include <qvx/environment/environment.h>
#include <sys/stat.h>

#include <QTemporaryDir>
#include <filesystem>
#include <string>

namespace qvx::properties::testing {

enum class Unreadable { folder, pipe };

class UnreadableStyle {
  public:
    /// `name` ("table_view.style") becomes a folder or a named pipe in the first search folder.
    UnreadableStyle(const std::string& name, Unreadable kind) {
        const std::filesystem::path file = root() / name;
        if (kind == Unreadable::folder) {
            std::filesystem::create_directory(file);
        } else {
            mkfifo(file.c_str(), 0600);
        }
        folders().push_front(root());
    }
    ~UnreadableStyle() { folders().pop_front(); }
    UnreadableStyle(const UnreadableStyle&) = delete;
    UnreadableStyle& operator=(const UnreadableStyle&) = delete;

  private:
    std::filesystem::path root() const { return folder_.path().toStdString(); }
    static std::list<std::filesystem::path>& folders() { return app::Environment::instance().getPaths("").directories; }

    QTemporaryDir folder_;
};

}  // namespace qvx::properties::testing
