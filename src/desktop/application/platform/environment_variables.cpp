// The process environment for the 16-bit text helpers.

#include <qvx/qt/wide_string.h>

#include <QString>
#include <cstdlib>
#include <map>
#include <string>

#include "strings/units.h"

namespace {

QString text_of(const qvx_qt_wchar* units) {
    const qvx::qt::strings::Text text = qvx::qt::strings::view(units);
    return QString::fromUtf16(text.data(), static_cast<int>(text.size()));
}

}  // namespace

const qvx_qt_wchar* qvx_qt_getenv(const qvx_qt_wchar* name) {
    // The values handed out, one per name, so that a pointer stays valid until that name is read again.
    static std::map<std::string, QString> values;
    const std::string key = text_of(name).toStdString();
    const char* value = std::getenv(key.c_str());
    if (value == nullptr) {
        return nullptr;
    }
    QString& kept = values[key];
    kept = QString::fromUtf8(value);
    return kept.utf16();
}

int qvx_qt_putenv(const qvx_qt_wchar* assignment) {
    const QString text = text_of(assignment);
    const int equals = text.indexOf('=');
    if (equals <= 0) {
        return -1;
    }
    const std::string name = text.left(equals).toStdString();
    const std::string value = text.mid(equals + 1).toStdString();
    const int result = value.empty() ? ::unsetenv(name.c_str()) : ::setenv(name.c_str(), value.c_str(), 1);
    return result == 0 ? 0 : -1;
}
