#pragma once

// Finding the columns of two result views that hold the same quantity under different definitions ("x" and
// "_ex", "s" and "_eSmax", "nr" and "mnr"). A rule describes a column by its own properties and by a coarser
// comparative form of each; two columns pair when their comparative forms are equal.

#include <list>
#include <set>
#include <utility>

#include "qvx/dbo/column_prop.h"
#include "qvx/dbo/result_values.h"

class QVX_DBO_Item;
class QVX_DBO_Result;

class QVX_DBO_ColumnCompare {
  public:
    static constexpr int no_element_type = -10000000;
    /// The comparative element type of every defined element type.
    static constexpr int any_element_type = -9999999;

    QVX_DBO_ColumnCompare();
    /// A rule of a column; a head element type of 0 takes the element type.
    QVX_DBO_ColumnCompare(const strcColumnId& id, int dim, int etypId, int etypIdHead, int visibility);
    explicit QVX_DBO_ColumnCompare(const QVX_DBO_ColumnProp& column);
    /// A rule of a basic item's column, of no view and visible; any other item (or none) gives the default
    /// rule.
    explicit QVX_DBO_ColumnCompare(const QVX_DBO_Item* item);

    /// The comparative values; the own ones through the pointers that are not null.
    const strcColumnId& getColumnId() const { return id_; }
    strcItemId getItemId(strcItemId* own) const;
    int getEtypId(int* own, int* ownHead) const;
    int getDim(int* own) const;
    int getVisibility(int* own) const;

    /// Own values, each with its comparative value.
    void setItemId(const strcColumnId& id);
    void setItemId(const strcItemId& id);
    void setEtypId(int etypId, int etypIdHead);
    void setDim(int dim);
    void setVisibility(int visibility);
    void setComparativeItemId(const strcItemId& id) { comparativeItemId_ = id; }
    void setComparativeEtypId(int etypId) { comparativeEtypId_ = etypId; }
    void setComparativeDim(int dim) { comparativeDim_ = dim; }
    void setComparativeVisibility(int visibility) { comparativeVisibility_ = visibility; }

    /// By the comparative item key (not the record key), element type, dimension and visibility.
    bool operator<(const QVX_DBO_ColumnCompare& other) const;

    /// The item id with its item key replaced by the first name of its name group, or "nr" for an element
    /// type below -10000000 that no group holds; true when either applied.
    static bool convertItemId(const strcItemId& id, int etypId, strcItemId* out);
    /// Units unchanged; integers, texts and undefined unchanged; codes and flags as text words (-20); every
    /// other number -10. True when the value changed.
    static bool convertDim(int dim, int* out);
    /// Every defined element type as one.
    static bool convertEtypId(int etypId, int* out);
    /// 0 for visible, -1 for hidden.
    static bool convertVisibility(int visibility, int* out);

  private:
    strcColumnId id_{};
    int etypId_ = no_element_type;
    int etypIdHead_ = no_element_type;
    int dim_ = 0;
    int visibility_ = 0;
    strcItemId comparativeItemId_{};
    int comparativeEtypId_ = no_element_type;
    int comparativeDim_ = 0;
    int comparativeVisibility_ = 0;
};

/// How item names are compared.
enum DBO_CompareColumn_CheckName_t : int {
    DBO_CompareColumn_NameOwn = 0,      ///< the column's own item id
    DBO_CompareColumn_NameGroups = 1,   ///< through the name groups
    DBO_CompareColumn_NameInGroup = 2,  ///< through the name groups; a name of no group is left out
};

/// Which columns take part.
enum DBO_CompareColumn_CheckVisibility_t : int {
    DBO_CompareColumn_AnyVisibility = 0,
    DBO_CompareColumn_VisibleOnly = 1,
    DBO_CompareColumn_HiddenOnly = 2,
    DBO_CompareColumn_SameVisibility = 3,  ///< all, a visible one never pairing with a hidden one
};

using DBO_ColumnPairs = std::set<std::pair<strcColumnId, strcColumnId>>;

/// Pairs the rules of two lists (the first of equal rules in list order wins) into `pairs` (emptied first;
/// may be null). Answers the number of pairs, -3 or -4 when no rule of the first or second list remains.
int qvx_dbo_compareColumn(const std::list<QVX_DBO_ColumnCompare>& first, const std::list<QVX_DBO_ColumnCompare>& second,
                          DBO_ColumnPairs* pairs, DBO_CompareColumn_CheckName_t nameCheck, bool etypCheck,
                          bool dimCheck, DBO_CompareColumn_CheckVisibility_t visibilityCheck);
/// The same for every column of two views, hidden ones included; -1 or -2 when the first or second view has
/// no columns (the pairs are then left as they were).
int qvx_dbo_compareColumn(const QVX_DBO_Result& first, const QVX_DBO_Result& second, DBO_ColumnPairs* pairs,
                          DBO_CompareColumn_CheckName_t nameCheck, bool etypCheck, bool dimCheck,
                          DBO_CompareColumn_CheckVisibility_t visibilityCheck);
