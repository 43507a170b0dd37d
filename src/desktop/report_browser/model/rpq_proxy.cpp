/*
 * Presents the report's pictures as a two-level tree: top-level entries that hold pictures, and
 * under each one the nodes of its own pictures list. Indexes carry pointers to the report tree's
 * own nodes, so the proxy keeps no copies, and rows are positions in those lists rather than in
 * the tree. The upper list is stored in the shared root node, filled on first demand by
 * pictureModules() and emptied by resetPictures() inside a model reset.
 */
#include "pgrview/rpq_proxy.h"

#include <algorithm>

#include "pgrview/rpq_model.h"

namespace {

bool entriesHavePicture(RpqNode* start) {
    for (RpqNode* node = start->firstEntry(); node; node = node->nextEntry())
        if (node->is(RpqFlag::picture)) return true;
    return false;
}

bool holdsPictures(RpqNode* top) {
    if (top->is(RpqFlag::module)) return entriesHavePicture(top);
    if (!top->is(RpqFlag::chapterGroup)) return false;
    // A child without children is passed over, so a chapter group counts only if a non-empty child
    // has a picture entry.
    return std::any_of(top->children.begin(), top->children.end(),
                       [](const auto& child) { return !child->children.empty() && entriesHavePicture(child.get()); });
}

int positionIn(const std::vector<RpqNode*>& list, RpqNode* node) {
    const auto found = std::find(list.begin(), list.end(), node);
    return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

}  // namespace

RpqProxy::RpqProxy(RpqModel* model, QObject* parent) : QAbstractProxyModel(parent), root_(model->root()) {
    setSourceModel(model);
}

RpqNode* RpqProxy::nodeOf(const QModelIndex& index) const {
    return index.isValid() ? static_cast<RpqNode*>(index.internalPointer()) : root_;
}

int RpqProxy::rowOf(RpqNode* node) const {
    if (node == root_) return 0;
    if (node->parent == root_) return positionIn(root_->pictures, node);
    RpqNode* top = node->topLevel();
    // A nested picture's row is its place in its top-level entry's list, however deep it sits in
    // the tree. A node missing from the list gives -1, which indexOf() turns into an invalid
    // index.
    return positionIn(top->pictures.empty() ? root_->pictures : top->pictures, node);
}

QModelIndex RpqProxy::indexOf(RpqNode* node) const {
    if (!node || node == root_) return {};
    const int row = rowOf(node);
    return row < 0 ? QModelIndex() : createIndex(row, 0, node);
}

QModelIndex RpqProxy::index(int row, int column, const QModelIndex& parent) const {
    if (!hasIndex(row, column, parent)) return {};
    RpqNode* node = nodeOf(parent);
    const std::vector<RpqNode*>& list = node == root_ ? pictureModules() : node->pictures;
    return row < static_cast<int>(list.size()) ? createIndex(row, column, list[row]) : QModelIndex();
}

QModelIndex RpqProxy::parent(const QModelIndex& index) const {
    RpqNode* node = nodeOf(index);
    if (!index.isValid() || !node || node == root_ || node->parent == root_) return {};
    return indexOf(node->topLevel());
}

int RpqProxy::rowCount(const QModelIndex& parent) const {
    if (parent.column() > 0) return 0;
    RpqNode* node = nodeOf(parent);
    if (node == root_) return static_cast<int>(pictureModules().size());
    // Only the top-level nodes of the picture tree show their pictures.
    return node->parent == root_ ? static_cast<int>(node->pictures.size()) : 0;
}

int RpqProxy::columnCount(const QModelIndex&) const {
    return 1;
}

QVariant RpqProxy::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const RpqNode* node = nodeOf(index);
    if (role == Qt::DisplayRole) return node->displayText();
    if (role == Qt::DecorationRole) return rpqNodeIcon(node, node->is(RpqFlag::pictureActive));
    return {};
}

bool RpqProxy::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole) return false;
    RpqNode* node = nodeOf(index);
    node->flags = value.toBool() ? node->flags | RpqFlag::pictureActive : node->flags & ~RpqFlag::pictureActive;
    // No roles are named, so views refresh them all, including the icon data() chooses by this
    // flag.
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags RpqProxy::flags(const QModelIndex& index) const {
    Qt::ItemFlags result = QAbstractProxyModel::flags(index);
    if (index.isValid()) result |= Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    return result;
}

QModelIndex RpqProxy::mapToSource(const QModelIndex& index) const {
    return index;
}

QModelIndex RpqProxy::mapFromSource(const QModelIndex& index) const {
    return index;
}

bool RpqProxy::isActive(const QModelIndex& index) const {
    return isActive(nodeOf(index));
}

bool RpqProxy::isActive(const RpqNode* node) {
    return node->is(RpqFlag::pictureActive);
}

const std::vector<RpqNode*>& RpqProxy::pictureModules() const {
    // An empty list also means "not built yet": a report without pictures is scanned again at each
    // call, while a filled list is returned as it stands.
    if (root_->pictures.empty()) {
        for (const auto& child : root_->children)
            if (holdsPictures(child.get())) root_->pictures.push_back(child.get());
    }
    return root_->pictures;
}

bool RpqProxy::hasPictures() const {
    // Looks only at the list already built, so the answer is false until pictureModules() has
    // filled it.
    return !root_->pictures.empty();
}

bool RpqProxy::resetPictures() {
    // With nothing listed no reset is signalled. Otherwise only the root's list is emptied; the
    // entries keep theirs.
    if (root_->pictures.empty()) return false;
    beginResetModel();
    root_->pictures.clear();
    endResetModel();
    return true;
}
