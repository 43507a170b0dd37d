#pragma once
// The pieces of a tree dialog: the tree entry of a section and the scroll area that holds its page.

#include <qvx/qt/tree_widget_item.h>

#include <QPointer>
#include <QScrollArea>
#include <QWidget>

/// The tree entry of one section; it points to the section's scroll area and page and owns neither. A page or area
/// that the program deletes reads as null from then on.
class CategoryTreeItem : public QVX_QT_TreeWidgetItem {
  public:
    static constexpr int category_type = UserType + 111;

    CategoryTreeItem(QVX_QT_TreeWidgetItem* caption, const QString& text, int position, QWidget* area, QWidget* page);

    /// The page stack's position of the section when it was added.
    int position() const { return position_; }
    QWidget* area() const { return area_; }
    QWidget* page() const { return page_; }

  private:
    int position_;
    QPointer<QWidget> area_;
    QPointer<QWidget> page_;
};

/// The scroll area of one section.
class TestScrollArea : public QScrollArea {
    Q_OBJECT

  public:
    TestScrollArea();

  public slots:
    /// Scrolls until `widget` is visible, with no margin.
    void scrollArea(QWidget* widget);
};
