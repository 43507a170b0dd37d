#pragma once
// The picture tree of a report: under the root the top-level nodes that hold pictures, under each of them all
// its pictures in one flat list. It addresses the same nodes as the full tree, so indexes map unchanged.

#include <QAbstractProxyModel>

class RpqModel;
class RpqNode;

class RpqProxy : public QAbstractProxyModel {
    Q_OBJECT

  public:
    explicit RpqProxy(RpqModel* model, QObject* parent = nullptr);

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    /// Only Qt::EditRole: activation in the picture tree.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QModelIndex mapToSource(const QModelIndex& index) const override;
    QModelIndex mapFromSource(const QModelIndex& index) const override;

    /// The index of a node in the picture tree; invalid for the root and for a node not in it.
    QModelIndex indexOf(RpqNode* node) const;
    bool isActive(const QModelIndex& index) const;
    static bool isActive(const RpqNode* node);

    /// The top-level nodes that hold pictures, listed on first use.
    const std::vector<RpqNode*>& pictureModules() const;
    /// Whether that list has been made and is not empty.
    bool hasPictures() const;
    /// Drops the list, announcing a reset; whether there was one.
    bool resetPictures();

  private:
    RpqNode* nodeOf(const QModelIndex& index) const;
    int rowOf(RpqNode* node) const;

    RpqNode* root_;
};
