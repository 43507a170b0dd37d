#include <qvx/qt/splitter.h>

QVX_QT_Splitter::QVX_QT_Splitter(QWidget* parent, const char* name) : QSplitter(parent) {
    setObjectName(QString::fromUtf8(name));
}

QVX_QT_Splitter::QVX_QT_Splitter(Qt::Orientation orientation, QWidget* parent, const char* name)
    : QSplitter(orientation, parent) {
    setObjectName(QString::fromUtf8(name));
}
