#pragma once
// A QListWidget with an object name, and its item, which knows its list as this class.

#include <QListWidget>

class QVX_QT_ListWidget : public QListWidget {
    Q_OBJECT

  public:
    QVX_QT_ListWidget(QWidget* parent, const char* name);

    using QListWidget::edit;

  protected:
    /// A held Space or Select switches a check box once: the repeats of the key are taken and do nothing.
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
};

class QVX_QT_ListWidgetItem : public QListWidgetItem {
  public:
    explicit QVX_QT_ListWidgetItem(QVX_QT_ListWidget* list = nullptr, int type = Type);
    QVX_QT_ListWidgetItem(const QString& text, QVX_QT_ListWidget* list = nullptr, int type = Type);
    QVX_QT_ListWidgetItem(const QIcon& icon, const QString& text, QVX_QT_ListWidget* list = nullptr, int type = Type);
    QVX_QT_ListWidgetItem(const QVX_QT_ListWidgetItem& other) = default;

    /// The item's list; null when it is in none or in a list of another class.
    QVX_QT_ListWidget* listWidget() const;
};
