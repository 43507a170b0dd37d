#pragma once

#include <filesystem>
#include <memory>

#include "qvx/q/database.h"

namespace qvx::qdb::file_engine {

/// A QDB file in the core library's table of databases, shared by all the engine's objects of that file.
///
/// A file the engine opened itself is committed and closed when the last of its objects goes, or at the
/// latest when the process ends. A file that the process had open already is borrowed: it is left open, and
/// no longer reached once its owner closes it.
class OpenedFile {
  public:
    /// The file at `path`, created when missing and read-only when it may not be written; a file open already
    /// is shared. Null when it cannot be opened (no QDB file, a missing folder, every index in use).
    static std::shared_ptr<OpenedFile> open(const std::filesystem::path& path);

    /// The file open under `index`; `owned`: this object closes it.
    OpenedFile(int index, bool owned);
    ~OpenedFile();
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;

    /// The database, while the file is open under the index; null afterwards.
    q::Database* database() const;
    int index() const { return index_; }

    /// Commits the writes and closes the file, if this object owns it. Harmless when done before.
    void close();

  private:
    int index_;
    bool owned_;
    bool closed_ = false;
    std::filesystem::path path_;  ///< as the core library holds it: the index may later serve another file
};

}  // namespace qvx::qdb::file_engine
