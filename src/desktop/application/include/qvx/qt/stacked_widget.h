#pragma once
// A QStackedWidget whose pages are also addressed by ids, with a flip between the pages 0 and 1.

#include <QMap>
#include <QStackedWidget>

class QVX_QT_StackedWidget : public QStackedWidget {
    Q_OBJECT

  public:
    QVX_QT_StackedWidget(QWidget* parent, const char* name);

    /// Records `widget` under `id` (replacing an earlier page of that id in the record) and inserts it at
    /// position `id`, or at the end when there is no such position. Answers the position.
    int addWidget(QWidget* widget, int id);
    /// Shows the page recorded under `id`; nothing changes when there is none.
    void setCurrentID(int id);

  public slots:
    /// Flips between the pages 0 and 1.
    void change();

  private:
    QMap<int, QWidget*> pages_;
};
