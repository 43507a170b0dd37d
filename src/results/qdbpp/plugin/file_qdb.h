#pragma once

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "qvx/q/database.h"
#include "qvx/qdb/iqdb.h"

namespace qvx::qdb::file_engine {

/// A QDB file opened in the core library's table of databases, behind `IQdb`. Statuses are the core
/// library's own: 0 read, 1 truncated, 2 end of key, 3 no key, 4 and up a failure.
///
/// The file is opened under an index of its own and closed (after its writes are committed) when the object
/// goes. A file that the process has open already under another index is used under that index and left
/// open.
class FileQdb final : public IQdb {
  public:
    /// The file at `path`, created when missing; read-only when it may not be written. Null when it cannot be
    /// opened (no QDB file, a missing folder, every index in use).
    static std::shared_ptr<FileQdb> open(const std::filesystem::path& path);

    /// The file open under `index`; `owned`: closed when this object goes.
    FileQdb(int index, bool owned);
    ~FileQdb() override;

    bool isOpen() const override;
    void getKwls(int kwh, std::set<int>& kwls) const override;
    void getKwls(int kwh, std::set<int>& kwls, int kwlFrom, int kwlTo) const override;
    bool hasKey(int kwh, int kwl) const override;
    int read(int kwh, int kwl, void* buffer, std::uint64_t* length, QdbReadWriteMode mode) const override;
    int write(int kwh, int kwl, const void* data, std::uint64_t length, QdbReadWriteMode mode) override;
    int delKey(int kwh, int kwl) override;
    int getIndex() const override;
    int getUpdateNo(int kwh, int kwl) const override;
    int getUpdateNo() const override;

    /// Commits the writes and closes the file, if this object opened it. Harmless when done before.
    void closeFile();

  private:
    /// The database, while the file is open under the index.
    q::Database* database() const;

    int index_;
    bool owned_;
    std::filesystem::path path_;  ///< as the core library holds it: an index may later serve another file
};

}  // namespace qvx::qdb::file_engine
