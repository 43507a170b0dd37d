#pragma once

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "opened_file.h"
#include "qvx/q/database.h"
#include "qvx/qdb/iqdb.h"

namespace qvx::qdb::file_engine {

/// A QDB file of the core library's table of databases, behind `IQdb`. Statuses are the core library's own:
/// 0 read, 1 truncated, 2 end of key, 3 no key, 4 and up a failure.
///
/// Objects of one file share it (`OpenedFile`): it stays open while any of them lives.
class FileQdb final : public IQdb {
  public:
    /// The file at `path`, created when missing; read-only when it may not be written. Null when it cannot be
    /// opened (no QDB file, a missing folder, every index in use).
    static std::shared_ptr<FileQdb> open(const std::filesystem::path& path);

    explicit FileQdb(std::shared_ptr<OpenedFile> file);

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

  private:
    /// The database, while the file is open.
    q::Database* database() const { return file_->database(); }

    std::shared_ptr<OpenedFile> file_;
};

}  // namespace qvx::qdb::file_engine
