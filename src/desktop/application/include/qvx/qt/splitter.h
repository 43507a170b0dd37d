#pragma once
// A QSplitter with an object name, which keys its stored positions.

#include <QSplitter>

class QVX_QT_Splitter : public QSplitter {
    Q_OBJECT

  public:
    QVX_QT_Splitter(QWidget* parent, const char* name);
    QVX_QT_Splitter(Qt::Orientation orientation, QWidget* parent, const char* name);

    /// What the shown widgets ask for, and the handles between them, so that a window sized by it gives
    /// every widget its wish.
    QSize sizeHint() const override;
};
