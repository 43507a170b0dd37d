#pragma once

// The list of result items of one database. This is the part the items themselves call: the database the
// list reads.

#include <set>
#include <utility>

class QVX_DBO_Qdb;

class QVX_DBO_ItemList {
  public:
    /// A list reading `database` (not owned; null for none).
    explicit QVX_DBO_ItemList(QVX_DBO_Qdb* database = nullptr);
    virtual ~QVX_DBO_ItemList();
    QVX_DBO_ItemList(const QVX_DBO_ItemList&) = delete;
    QVX_DBO_ItemList& operator=(const QVX_DBO_ItemList&) = delete;

    /// The handle of the database the list reads; null for none.
    QVX_DBO_Qdb* getDatabase() const { return database_; }

  private:
    QVX_DBO_Qdb* database_;
};

/// The process-wide set of (key-word-list id, key high) pairs of the load-case and design-case keys, which
/// the catalogue fills; empty until then.
std::set<std::pair<int, int>>* qvx_dbo_getStaticCases_LC_DC();
