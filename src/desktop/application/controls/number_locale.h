#pragma once
// The locale in which the number edits judge what the user types: that of value(), which reads "." as the
// decimal point and takes no group separators.

#include <QLocale>

namespace qvx::qt {

inline QLocale plain_number_locale() {
    QLocale locale = QLocale::c();
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return locale;
}

}  // namespace qvx::qt
