// The item list.

#include "qvx/dbo/item_list.h"

// Ties an item list to the database pointer it is given and hands out one set of integer pairs
// that all callers share.
QVX_DBO_ItemList::QVX_DBO_ItemList(QVX_DBO_Qdb* database) : database_(database) {}

QVX_DBO_ItemList::~QVX_DBO_ItemList() = default;

// The set is built empty on the first call and lives until the program ends, so callers must not
// delete the pointer.
std::set<std::pair<int, int>>* qvx_dbo_getStaticCases_LC_DC() {
    static std::set<std::pair<int, int>> cases;
    return &cases;
}
