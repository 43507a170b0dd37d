#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "qvx/qdb/iqdb.h"
#include "qvx/qdb/types.h"

namespace qvx::qdb {

/// An engine's creator: opens (or creates) the database at the path, or answers an empty pointer.
using QdbCreator = std::shared_ptr<IQdb> (*)(const std::wstring& path, QdbLockMode lockMode);

/// The process's registry of database engines and its table of shared open databases.
///
/// An engine plug-in registers its creator when it is loaded. `open` shares one database object per exact
/// path text and type among its callers, with a use count; `createOnly` hands out a private object. Misuse
/// is reported through assertions and answered with an empty pointer, never thrown. Not locked: use it from
/// one thread at a time.
class QdbManager {
  public:
    /// The manager, made on the first call.
    static QdbManager& instance();
    ~QdbManager();
    QdbManager(const QdbManager&) = delete;
    QdbManager& operator=(const QdbManager&) = delete;

    /// Registers the engine of `type`. A type registers once: a second creator is reported and dropped.
    void regCreator(QdbType type, const QdbCreator& creator);

    /// The database at `path` shared with earlier callers (the use count grows by one; `lockMode` is then
    /// not looked at), or one newly made by the type's creator. Empty when the type has no creator or the
    /// creator fails. A database made but not open is reported, and kept and answered all the same.
    std::shared_ptr<IQdb> open(const std::wstring& path, QdbType type, QdbLockMode lockMode);

    /// A database of its own for the caller, made by the type's creator and not entered in the table.
    /// The narrow path is read as UTF-8; one that is no valid UTF-8 gives an empty pointer.
    std::shared_ptr<IQdb> createOnly(const std::string& path, QdbType type, QdbLockMode lockMode);
    std::shared_ptr<IQdb> createOnly(const std::wstring& path, QdbType type, QdbLockMode lockMode);

    /// Takes one use from the shared database; the last use removes it from the table, and the object goes
    /// when its last holder lets it go. Nothing happens for a path and type not in the table.
    void close(const std::wstring& path, QdbType type);
    /// Empties the table, whatever the use counts.
    void closeAll();

  private:
    QdbManager() = default;

    struct OpenEntry {
        std::uint64_t uses = 0;
        std::shared_ptr<IQdb> qdb;
    };

    QdbCreator creatorOf(QdbType type) const;

    std::map<std::pair<std::wstring, QdbType>, OpenEntry> m_open;
    std::map<QdbType, QdbCreator> m_creators;
    static std::unique_ptr<QdbManager> s_instance;
};

/// A narrow path, read as UTF-8, as wide text; bytes that are no valid UTF-8 are dropped.
std::wstring widen_path(const std::string& path);

/// Holds a database shared through `QdbManager::open` for a scope. Letting go does not close it: the table
/// keeps it until `close` or `closeAll`.
class UseQdb {
  public:
    UseQdb(const std::wstring& path, QdbType type);

    /// The database; null, with a report, when the open failed.
    IQdb* operator->();
    const IQdb* operator->() const;

  private:
    std::shared_ptr<IQdb> m_qdb;
};

}  // namespace qvx::qdb
