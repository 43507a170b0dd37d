/*
 * A right-aligned spin box that writes its value as one XML part and reads it back under the same
 * part name.
 */
#include <qvx/qt/spin_box.h>
#include <qvx/qt/xml_string.h>

QVX_QT_SpinBox::QVX_QT_SpinBox(QWidget* parent, const char* name) : QSpinBox(parent) {
    setObjectName(QString::fromUtf8(name));
    setAlignment(Qt::AlignRight);
}

QString QVX_QT_SpinBox::writeXMLstring() const {
    return qvx_qt_writeXMLpart(QString::number(value()), partName(*this, "spinbox"));
}

void QVX_QT_SpinBox::readXMLstring(const QString& text) {
    const std::optional<int> stored = readNumberPart(text, partName(*this, "spinbox"));
    // setValue would clamp a number outside the range; the check keeps the present value instead.
    if (stored && *stored >= minimum() && *stored <= maximum()) {
        setValue(*stored);
    }
}

QVX_QT_StatefulControl::StateKind QVX_QT_SpinBox::stateKind() const {
    return StateKind::ownedElsewhere;
}
