#pragma once
// A QStackedWidget whose pages are also addressed by ids, with a flip between the pages 0 and 1.

#include <QMap>
#include <QPointer>
#include <QStackedWidget>

class QVX_QT_StackedWidget : public QStackedWidget {
    Q_OBJECT

  public:
    QVX_QT_StackedWidget(QWidget* parent, const char* name);

    /// Records `widget` under `id` (replacing an earlier page of that id in the record) and inserts it at
    /// position `id`, or at the end when there is no such position. Answers the position.
    int addWidget(QWidget* widget, int id);
    /// Shows the page recorded under `id`; nothing changes when there is none or it has been deleted.
    void setCurrentID(int id);

  public slots:
    /// Flips between the pages 0 and 1.
    void change();

  private:
    // Guarded: an owner may delete a page, and a later page may then take its place in memory.
    QMap<int, QPointer<QWidget>> pages_;
};
