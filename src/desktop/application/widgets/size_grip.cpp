/*
 * A QSizeGrip whose object name is set from UTF-8 text.
 */
#include <qvx/qt/size_grip.h>

QVX_QT_SizeGrip::QVX_QT_SizeGrip(QWidget* parent, const char* name) : QSizeGrip(parent) {
    setObjectName(QString::fromUtf8(name));
}
