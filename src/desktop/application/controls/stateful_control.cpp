/*
 * Shared helpers of the controls that keep their state as text: they name a part, read a number
 * from it and test text against a validator.
 */
#include <qvx/qt/stateful_control.h>
#include <qvx/qt/xml_string.h>

#include <QLineEdit>
#include <QObject>
#include <QValidator>

QVX_QT_StatefulControl::~QVX_QT_StatefulControl() = default;

QString QVX_QT_StatefulControl::partName(const QObject& control, const char* kind_word) {
    // A control named "width" with the word "spinbox" gives "width_spinbox".
    return QStringLiteral("%1_%2").arg(control.objectName(), QString::fromLatin1(kind_word));
}

std::optional<int> QVX_QT_StatefulControl::readNumberPart(const QString& text, const QString& partname) {
    bool converted = false;
    const int number = qvx_qt_readXMLpart(text, 0, partname).toInt(&converted, 10);
    return converted ? std::optional<int>(number) : std::nullopt;
}

bool QVX_QT_StatefulControl::refusedByValidator(const QLineEdit& edit, QString text) {
    int position = 0;
    // An Intermediate result is not refused, nor is text without a validator.
    return edit.validator() != nullptr && edit.validator()->validate(text, position) == QValidator::Invalid;
}
