#include <qvx/t/resources.h>

#include <qvx/qt/application_interface.h>
#include <qvx/qt/translations.h>
#include <qvx/qt/wide_string.h>

#include <QSettings>

#include <memory>

namespace {

std::unique_ptr<QSettings> profile() {
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                       QStringLiteral("Quorvex/" QVX_RELEASE_YEAR_TEXT), QStringLiteral("quorvex"));
}

QString profile_key(const char* section, const char* key) {
    return QString::fromLatin1(section) + QLatin1Char('/') + QString::fromLatin1(key);
}

}  // namespace

void* LoadResDll(const QVX_T_String& name, int language) {
    if (language == QVX_QT_LanguageEnglish || name.IsEmpty()) return nullptr;
    const QString base = name.GetQString();
    const QString file = base.contains(QLatin1String("_x64")) ? base + QLatin1Char('_') + QString::number(language) + ".so"
                                                             : base + ".so";
    return qvx_t_LoadResDll(file, language);
}

void* LoadResDll(const char* baseName) {
    return LoadResDll(QVX_T_String(baseName), QVX_QT_ApplicationInterface::getGeneralLanguage());
}

QVX_T_String GetQuorvexProfileString(const char* section, const char* key, const unsigned short* defaultText) {
    const QVariant value = profile()->value(profile_key(section, key));
    return value.isValid() ? QVX_T_String(value.toString()) : QVX_T_String(defaultText);
}

bool WriteQuorvexProfileString(const char* section, const char* key, const unsigned short* text) {
    profile()->setValue(profile_key(section, key), qvx_qt_qstring(text));
    return true;
}
