#include <qvx/t/resources.h>

#include <qvx/qt/application_interface.h>
#include <qvx/qt/save_file.h>
#include <qvx/qt/settings.h>
#include <qvx/qt/translations.h>
#include <qvx/qt/wide_string.h>

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QIODevice>
#include <QSettings>
#include <QStringList>

#include <memory>

namespace {

// The profile is a plain INI file in UTF-8 whose values stand as they are (no quotes, no escapes), so that
// other programs and scripts read the same texts. A value is one line: line breaks are stored as blanks.
// A line ends at CR LF, LF or a CR alone (a profile edited elsewhere), and is read whole, zero bytes and all: a value
// cut at its first one would be written back cut. The decoding drops a byte order mark before the first line.
QStringList plain_ini_lines(QIODevice& device) {
    const QByteArray bytes = device.readAll();
    QString text = QString::fromUtf8(bytes.constData(), bytes.size());
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text.split(QLatin1Char('\n'));
}

bool read_plain_ini(QIODevice& device, QSettings::SettingsMap& values) {
    QString section;
    for (const QString& line : plain_ini_lines(device)) {
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2);
            continue;
        }
        const int equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0 || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#'))) continue;
        const QString key = line.left(equals).trimmed();
        values.insert(section.isEmpty() ? key : section + QLatin1Char('/') + key, line.mid(equals + 1));
    }
    return true;
}

bool write_plain_ini(QIODevice& device, const QSettings::SettingsMap& values) {
    // A profile of another kind (a named pipe, a device) holds no settings and would be replaced by the file.
    const auto* file = qobject_cast<const QFileDevice*>(&device);
    if (file != nullptr && qvx_qt_isThereButNoRegularFile(file->fileName())) return false;
    QMap<QString, QStringList> sections;
    for (auto entry = values.begin(); entry != values.end(); ++entry) {
        const int slash = entry.key().lastIndexOf(QLatin1Char('/'));
        QString value = entry.value().toString();
        value.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        sections[slash < 0 ? QString() : entry.key().left(slash)] << entry.key().mid(slash + 1) + '=' + value;
    }
    QByteArray text;
    for (auto section = sections.begin(); section != sections.end(); ++section) {
        if (!section.key().isEmpty()) text += '[' + section.key().toUtf8() + "]\n";
        for (const QString& line : section.value()) text += line.toUtf8() + '\n';
        text += '\n';
    }
    return device.write(text) == text.size() && qvx_qt_writeOut(device);
}

std::unique_ptr<QSettings> profile() {
    static const QSettings::Format plain_ini = QSettings::registerFormat(QStringLiteral("ini"), read_plain_ini,
                                                                         write_plain_ini);
    const QString organisation = QStringLiteral("Quorvex/" QVX_RELEASE_YEAR_TEXT);
    const QString program = QStringLiteral("quorvex");
    return std::make_unique<QSettings>(
        qvx_qt_settingsFilesReady(plain_ini, QSettings::UserScope, organisation, program), QSettings::UserScope,
        organisation, program);
}

QString profile_key(const char* section, const QString& key) {
    return QString::fromLatin1(section) + QLatin1Char('/') + key;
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
    const QVariant value = profile()->value(profile_key(section, QString::fromLatin1(key)));
    return value.isValid() ? QVX_T_String(value.toString()) : QVX_T_String(defaultText);
}

bool WriteQuorvexProfileString(const char* section, const char* key, const unsigned short* text) {
    return WriteQuorvexProfileStrings(section, {{QString::fromLatin1(key), qvx_qt_qstring(text)}});
}

bool WriteQuorvexProfileStrings(const char* section, const std::vector<std::pair<QString, QString>>& values) {
    const std::unique_ptr<QSettings> settings = profile();
    for (const auto& value : values)
        settings->setValue(profile_key(section, value.first), value.second);
    settings->sync();
    return settings->status() == QSettings::NoError;
}

QuorvexProfileUpdate UpdateQuorvexProfileSection(const char* section, std::chrono::milliseconds patience,
                                                 const std::function<bool()>& update) {
    const QString file = profile()->fileName();
    QDir().mkpath(QFileInfo(file).absolutePath());
    return qvx_t_updateLocked(file, QLatin1Char('.') + QString::fromLatin1(section), patience, update);
}
