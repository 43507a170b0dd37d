/*
 * A tab widget that saves the index of its current page as one XML part and restores it.
 */
#include <qvx/qt/tab_widget.h>
#include <qvx/qt/xml_string.h>

QVX_QT_TabWidget::QVX_QT_TabWidget(QWidget* parent, const char* name) : QTabWidget(parent) {
    setObjectName(QString::fromUtf8(name));
}

QString QVX_QT_TabWidget::writeXMLstring() const {
    return qvx_qt_writeXMLpart(QString::number(currentIndex()), partName(*this, "tab"));
}

void QVX_QT_TabWidget::readXMLstring(const QString& text) {
    if (const std::optional<int> page = readNumberPart(text, partName(*this, "tab"))) {
        // QTabWidget ignores an index that has no page, such as the -1 written for an empty
        // widget.
        setCurrentIndex(*page);
    }
}

QVX_QT_StatefulControl::StateKind QVX_QT_TabWidget::stateKind() const {
    return StateKind::ownedElsewhere;
}
