// Columns of one word each for the words of a column of several: the coordinates of "xyz", the components
// of the spring vectors and the nodes of a column "node".

#include <array>

#include "qvx/dbo/catalogue.h"
#include "qvx/dbo/item_basic.h"
#include "qvx/dbo/item_head.h"
#include "qvx/dbo/item_keys.h"
#include "qvx/dbo/item_list.h"

namespace keys = qvx::dbo::record_keys;

namespace {

constexpr int spring_record_words = 53;
constexpr int first_spring_component_word = 44;

/// A coordinate of "xyz": its letter and direction.
struct Coordinate {
    const char* letter;
    int rich;
};
constexpr std::array<Coordinate, 3> coordinates{{{"X", 4}, {"Y", 5}, {"Z", 6}}};

/// A component of a spring vector: its key, short name, direction and place behind the first component; the
/// first component of each vector names the vector's column.
struct SpringComponent {
    const char* key;
    const char* shortName;
    int rich;
    int offset;
    const char* vector;  ///< null: the vector of the component before
};
constexpr std::array<SpringComponent, 9> spring_components{{
    {"__px", "PX", 4, 0, "P"},
    {"__py", "PY", 5, 1, nullptr},
    {"__pz", "PZ", 6, 2, nullptr},
    {"__mx", "MX", 4, 3, "M"},
    {"__my", "MY", 5, 4, nullptr},
    {"__mz", "MZ", 6, 5, nullptr},
    {"__vx", "VX", 4, 6, "V"},
    {"__vy", "VY", 5, 7, nullptr},
    {"__vz", "VZ", 6, 8, nullptr},
}};

strcItemId idOf(const QString& text) {
    strcItemId id;
    id.setFromString(text);
    return id;
}

QVX_DBO_ItemBasic* basicOf(QVX_DBO_Item* item) {
    return item ? item->getClass_ItemBasic() : nullptr;
}

}  // namespace

void CatalogBuilder::addCoordinateItems() {
    const QVX_DBO_ItemBasic* xyz = basicOf(list_->getItem(headId_.withItemKey("xyz")));
    if (!xyz) {
        return;
    }
    const QString key = xyz->getItemId().getItemName();
    for (int at = 0; at < static_cast<int>(coordinates.size()); ++at) {
        const Coordinate& coordinate = coordinates[static_cast<std::size_t>(at)];
        addColumn(headId_.withItemKey(QString("%1[%2]").arg(key).arg(at)), QString(), coordinate.letter,
                  QString("@11G") + coordinate.letter, QString("%1 coordinate").arg(coordinate.letter),
                  xyz->getDim(), coordinate.rich, 0, xyz->getMinChkLevel(), xyz->getEtypId(), 1, strcItemId{},
                  xyz->getPos() + at);
    }
}

void CatalogBuilder::addSpringComponentItems() {
    head_->setKwLen(spring_record_words);
    const QVX_DBO_ItemBasic* vector = nullptr;
    for (const SpringComponent& component : spring_components) {
        if (component.vector) {
            vector = basicOf(list_->getItem(headName_ + "." + component.vector));
        }
        if (!vector) {
            continue;
        }
        addColumn(idOf(headName_ + "." + component.key), QString(), component.shortName, vector->getRefLongName(),
                  vector->getDefaultLongName(false), vector->getDim(), component.rich, vector->getBitsDef(),
                  vector->getMinChkLevel(), vector->getEtypId(), 1, strcItemId{},
                  first_spring_component_word + component.offset);
    }
}

void CatalogBuilder::addNodeIndexItems() {
    const QVX_DBO_ItemBasic* node = basicOf(list_->getItem(headId_.withItemKey("node")));
    if (!node || node->getLenVal() <= 1 || headId_.recordWord == keys::beam_trs.recordWord) {
        return;
    }
    const QString key = node->getItemId().getItemName();
    for (int i = 1; i <= node->getLenVal(); ++i) {
        addColumn(headId_.withItemKey(QString("%1[%2]").arg(key).arg(i - 1)), QString(),
                  QString("|0:Knoten%1|1:node%2").arg(i).arg(i), QString("@113N %1").arg(i),
                  QString("node %1").arg(i), node->getDim(), node->getRich(), 0, node->getMinChkLevel(),
                  node->getEtypId(), 1, strcItemId{}, node->getPos() + i - 1);
    }
}
