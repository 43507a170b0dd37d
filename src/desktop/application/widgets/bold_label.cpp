/*
 * Builds a label whose own font is made bold, keeping its family and size.
 */
#include <qvx/qt/bold_label.h>

QVX_QT_BoldLabel::QVX_QT_BoldLabel(const QString& text, QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QLabel(text, parent, flags) {
    setObjectName(QString::fromUtf8(name));
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
}
