/*
 * A QSplitter that widens its size hint, along its orientation, by the handles between its shown
 * widgets.
 */
#include <qvx/qt/splitter.h>

#include <algorithm>

QVX_QT_Splitter::QVX_QT_Splitter(QWidget* parent, const char* name) : QSplitter(parent) {
    setObjectName(QString::fromUtf8(name));
}

QVX_QT_Splitter::QVX_QT_Splitter(Qt::Orientation orientation, QWidget* parent, const char* name)
    : QSplitter(orientation, parent) {
    setObjectName(QString::fromUtf8(name));
}

QSize QVX_QT_Splitter::sizeHint() const {
    QSize hint = QSplitter::sizeHint();
    int shown = 0;
    for (int i = 0; i < count(); ++i) {
        // isHidden, unlike isVisible, also counts widgets whose window is not yet on screen.
        shown += widget(i)->isHidden() ? 0 : 1;
    }
    const int handles = std::max(shown - 1, 0) * handleWidth();
    (orientation() == Qt::Horizontal ? hint.rwidth() : hint.rheight()) += handles;
    return hint;
}
