/*
 * Presents a tree of RpqNode objects to Qt views as a one-column item model and owns the nodes and
 * the files they refer to. An index carries its node as internal pointer, and the invalid index
 * stands for the root, which has no row of its own. Flat lists of nodes and modules are built on
 * demand and dropped when rows are inserted or removed or the model is cleared. Changes to the
 * tree therefore have to be announced through Qt's row signals, or the lists keep stale pointers.
 */
#include "pgrview/rpq_model.h"

#include <QDebug>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "qvx/qt/pictures.h"
#include "qvx/t/environment.h"

namespace {

/// The icons of the trees, in pairs (active, inactive); the first row whose flag a node has decides.
struct IconPair {
    unsigned flag;
    int active;
    int inactive;
};

constexpr IconPair icon_pairs[] = {
    {RpqFlag::chapterGroup, 2437, 2438},
    {RpqFlag::module, 2701, 2702},
    {RpqFlag::picture, 2705, 2706},
    {RpqFlag::userText, 2707, 2708},
};
constexpr IconPair other_icons{0, 2703, 2704};
constexpr int icon_size = 16;
constexpr int error_mark = 2104;
constexpr int warning_mark = 2105;

struct IconTable {
    // Same order as icon_pairs, followed by one more pair for nodes that none of those flags fits.
    std::vector<std::pair<QIcon, QIcon>> pairs;
    QSize reference;
};

// Built on the first call and kept until the program ends. Pixmaps need a running GUI application,
// so that call must not come before it exists.
const IconTable& iconTable() {
    static const IconTable table = [] {
        IconTable made;
        for (const IconPair& pair : icon_pairs)
            made.pairs.emplace_back(qvx_qt_icon(pair.active, icon_size), qvx_qt_icon(pair.inactive, icon_size));
        made.pairs.emplace_back(qvx_qt_icon(other_icons.active, icon_size),
                                qvx_qt_icon(other_icons.inactive, icon_size));
        made.reference = qvx_qt_pixmap(other_icons.active, icon_size).size();
        return made;
    }();
    return table;
}

}  // namespace

QIcon rpqNodeIcon(const RpqNode* node, bool active) {
    const IconTable& table = iconTable();
    // Starts at the extra last row, 4 with the four pairs above, which stays chosen if no flag
    // matches.
    std::size_t row = std::size(icon_pairs);
    for (std::size_t at = 0; at < std::size(icon_pairs); ++at) {
        if (node->is(icon_pairs[at].flag)) {
            row = at;
            break;
        }
    }
    const QIcon& icon = active ? table.pairs[row].first : table.pairs[row].second;
    if (!node->is(RpqFlag::errors | RpqFlag::warnings)) return icon;
    // The mark is painted on a pixmap of its own, so the icon in the table stays unmarked for
    // other nodes. Errors win over warnings when a node has both.
    QPixmap pixmap = icon.pixmap(table.reference);
    const QPixmap mark = qvx_qt_pixmap(node->is(RpqFlag::errors) ? error_mark : warning_mark, icon_size);
    QPainter painter(&pixmap);
    painter.drawPixmap(pixmap.width() - mark.width(), pixmap.height() - mark.height(), mark);
    // Painting has to end before the pixmap is copied into the icon.
    painter.end();
    return QIcon(pixmap);
}

// Sets the node first and then its whole subtree, one dataChanged per node in an RpqModel. With an
// invalid index, that model refuses the root itself but still passes the value on to all top-level
// rows and below.
void setActiveTree(QAbstractItemModel* model, const QModelIndex& index, bool value) {
    model->setData(index, value, Qt::EditRole);
    const int rows = model->rowCount(index);
    for (int row = 0; row < rows; ++row) {
        const QModelIndex child = model->index(row, 0, index);
        if (child.isValid()) setActiveTree(model, child, value);
    }
}

RpqModel::RpqModel(QObject* parent) : QAbstractItemModel(parent), root_(std::make_unique<RpqNode>()) {
    iconTable();
    reading.language = GetQuorvex()->GetAusgabeSprache();
    connect(this, &QAbstractItemModel::rowsInserted, this, &RpqModel::slotRowsChanged);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &RpqModel::slotRowsChanged);
}

// The nodes go first: a node refers to its file, never the other way round.
RpqModel::~RpqModel() {
    root_.reset();
    files_.clear();
}

// Never null for indexes of this model: the invalid one yields the root, which lets rowCount and
// index treat top-level rows like any others.
RpqNode* RpqModel::nodeOf(const QModelIndex& index) const {
    return index.isValid() ? static_cast<RpqNode*>(index.internalPointer()) : root_.get();
}

// The root and detached nodes have no parent and so give the invalid index, the counterpart of
// nodeOf.
QModelIndex RpqModel::indexOf(RpqNode* node) const {
    if (!node || !node->parent) return {};
    const int row = node->row();
    return row < 0 ? QModelIndex() : createIndex(row, 0, node);
}

QModelIndex RpqModel::index(int row, int column, const QModelIndex& parent) const {
    if (!hasIndex(row, column, parent)) return {};
    RpqNode* node = nodeOf(parent);
    return createIndex(row, column, node->children[row].get());
}

QModelIndex RpqModel::parent(const QModelIndex& index) const {
    if (!index.isValid()) return {};
    RpqNode* up = nodeOf(index)->parent;
    return !up || up == root_.get() ? QModelIndex() : indexOf(up);
}

int RpqModel::rowCount(const QModelIndex& parent) const {
    if (parent.column() > 0) return 0;
    return static_cast<int>(nodeOf(parent)->children.size());
}

int RpqModel::columnCount(const QModelIndex&) const {
    return 1;
}

QVariant RpqModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const RpqNode* node = nodeOf(index);
    if (role == Qt::DisplayRole) return node->displayText();
    if (role == Qt::DecorationRole) return rpqNodeIcon(node, node->is(RpqFlag::active));
    return {};
}

bool RpqModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole) return false;
    RpqNode* node = nodeOf(index);
    node->flags = value.toBool() ? node->flags | RpqFlag::active : node->flags & ~RpqFlag::active;
    emit dataChanged(index, index);
    return true;
}

bool RpqModel::isActive(const QModelIndex& index) const {
    return isActive(nodeOf(index));
}

bool RpqModel::isActive(const RpqNode* node) {
    return node->is(RpqFlag::active);
}

void RpqModel::setActive(const QModelIndex& index, bool active) {
    if (index.isValid()) setData(index, active, Qt::EditRole);
}

// Counts the ancestors that have an index: 0 for a top-level node, 1 for a module in a top-level
// chapter group. An invalid index also gives 0.
int RpqModel::depth(const QModelIndex& index) const {
    int count = 0;
    for (QModelIndex up = parent(index); up.isValid(); up = parent(up)) ++count;
    return count;
}

// Opens the file only to prove that it can be read and closes it at once. The model keeps
// ownership; the returned pointer stays valid while others are added, since the list holds
// pointers, and ends with removeFile or clear. Returns null if opening fails.
RpqFile* RpqModel::addFile(const QString& path) {
    auto file = std::make_unique<RpqFile>(path);
    if (!file->open()) {
        qDebug().noquote() << QStringLiteral("Open RpqFile failed: %1").arg(file->path);
        return nullptr;
    }
    file->close();
    files_.push_back(std::move(file));
    return files_.back().get();
}

void RpqModel::clear() {
    beginResetModel();
    root_->children.clear();
    // These are plain pointers to nodes that have just been destroyed.
    root_->pictures.clear();
    files_.clear();
    // The first pages the files set go with them.
    reading.pageOffsetCount = 0;
    // A reset sends no row signals, so the lists are dropped by hand, and before endResetModel,
    // when views start asking again.
    dropCaches();
    endResetModel();
}

// Nodes that refer to the file must be gone before this call, because it destroys the file. An
// unknown pointer is merely compared, not followed, and gives false.
bool RpqModel::removeFile(RpqFile* file) {
    const auto found =
        std::find_if(files_.begin(), files_.end(), [file](const auto& each) { return each.get() == file; });
    if (found == files_.end()) return false;
    reading.pageOffsetCount -= file->pageOffsetItems;
    files_.erase(found);
    return true;
}

std::int64_t RpqModel::totalSize() const {
    std::int64_t total = 0;
    for (const auto& file : files_) total += file->size;
    return total;
}

// A module reaches from its position to that of the next module in the same file, the last one to
// the end of the file. Positions 0, 400 and 1000 in a file of 1500 bytes give 400, 600 and 500.
// The result follows the order of moduleList, not the order in the file.
std::vector<std::int64_t> RpqModel::moduleBytes() const {
    const std::vector<RpqNode*>& modules = moduleList();
    std::vector<std::size_t> inFileOrder(modules.size());
    for (std::size_t at = 0; at < modules.size(); ++at) inFileOrder[at] = at;
    // Sorting by file merely groups the modules; which file comes first has no effect on the
    // sizes.
    const auto key = [&](std::size_t at) { return std::pair(modules[at]->file, modules[at]->position); };
    std::sort(inFileOrder.begin(), inFileOrder.end(), [&](std::size_t a, std::size_t b) { return key(a) < key(b); });
    std::vector<std::int64_t> bytes(modules.size());
    for (std::size_t k = 0; k < inFileOrder.size(); ++k) {
        const RpqNode& module = *modules[inFileOrder[k]];
        const RpqNode* next = k + 1 < inFileOrder.size() ? modules[inFileOrder[k + 1]] : nullptr;
        const std::int64_t end = next && next->file == module.file ? next->position
                                 : module.file                     ? module.file->size
                                                                   : totalSize();
        bytes[inFileOrder[k]] = end - module.position;
    }
    return bytes;
}

// Rounds to one decimal: 1 of 3 becomes 333.3, then 333, then 33.3. The total must not be 0.
double RpqModel::sharePercent(std::int64_t bytes, std::int64_t total) {
    return std::round(double(bytes) * 1000.0 / double(total)) / 10.0;
}

// An empty list means not built yet. The reference shows the current tree only until the next
// change of rows, so callers shouldn't hold on to the pointers in it.
const std::vector<RpqNode*>& RpqModel::flatNodes() const {
    if (flat_.empty()) flat_ = rpqFlatten(root_.get());
    return flat_;
}

const std::vector<RpqNode*>& RpqModel::moduleList() const {
    if (modules_.empty()) {
        for (RpqNode* node : flatNodes())
            if (node->is(RpqFlag::module | RpqFlag::contents)) modules_.push_back(node);
    }
    return modules_;
}

void RpqModel::dropCaches() {
    flat_.clear();
    modules_.clear();
}

void RpqModel::slotRowsChanged() {
    dropCaches();
}

// Marks the node as a picture and lists it at its top-level ancestor. A node that is itself
// top-level, or the root, gets the flag and size but enters no list. A negative position or one
// past the end appends.
void RpqModel::registerPicture(RpqNode* node, int width, int height, int position) {
    node->width = width;
    node->height = height;
    node->flags |= RpqFlag::picture;
    if (!node->parent || !node->parent->parent) return;
    RpqNode* top = node->topLevel();
    if (position < 0 || position > static_cast<int>(top->pictures.size())) {
        top->pictures.push_back(node);
    } else {
        top->pictures.insert(top->pictures.begin() + position, node);
    }
}

// Hands the subtree to the caller; dropping the result destroys it. The node must have a parent,
// so the root can't be taken.
std::unique_ptr<RpqNode> RpqModel::takeNode(RpqNode* node) {
    RpqNode* up = node->parent;
    const int row = node->row();
    // Index and row are worked out while the node is still in place. The end call emits
    // rowsRemoved, which drops the flat lists.
    beginRemoveRows(indexOf(up), row, row);
    std::unique_ptr<RpqNode> taken = up->takeChild(row);
    endRemoveRows();
    return taken;
}
