#include <qvx/t/texts.h>

#include <qvx/t/string.h>

#include <qvx/qt/file_names.h>
#include <qvx/qt/wide_string.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QThread>

namespace {

bool has_extension(const QVX_T_String& name, std::initializer_list<const char*> extensions) {
    const QString suffix = QFileInfo(name.GetQString()).suffix();
    return std::any_of(extensions.begin(), extensions.end(),
                       [&](const char* each) { return suffix.compare(QLatin1String(each), Qt::CaseInsensitive) == 0; });
}

}  // namespace

QString DatumStr() {
    return QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
}

QString ZeitStr() {
    return QLocale().toString(QTime::currentTime(), QLocale::ShortFormat);
}

QString LongNumberStr(std::uint64_t number) {
    QString digits = QString::number(number);
    for (int position = digits.size() - 3; position > 0; position -= 3) digits.insert(position, QLatin1Char('.'));
    return digits;
}

void qvx_t_sleep(int milliseconds) {
    if (milliseconds > 0) QThread::msleep(static_cast<unsigned long>(milliseconds));
}

QString GetFileDateStr(const QString& file) {
    return QFileInfo::exists(file) ? qvx_qt_fileDateStr(file) : QString();
}

QString GetFileTimeStr(const QString& file) {
    return QFileInfo::exists(file) ? qvx_qt_fileTimeStr(file) : QString();
}

bool IsPdfHlpFile(const QVX_T_String& name) {
    return has_extension(name, {"pdf"});
}

bool IsChmHlpFile(const QVX_T_String& name) {
    return has_extension(name, {"chm"});
}

bool IsHtmlFile(const QVX_T_String& name) {
    return has_extension(name, {"htm", "html"});
}

bool qvx_t_setFileAttributes(const unsigned short* file, unsigned int attributes) {
    const QString name = qvx_qt_qstring(file);
    if (!QFileInfo::exists(name)) return false;
    QFile::Permissions permissions = QFile::permissions(name);
    constexpr QFile::Permissions writing = QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther;
    if (attributes & QVX_T_ReadOnlyAttribute)
        permissions &= ~writing;
    else
        permissions |= QFile::WriteOwner | QFile::WriteUser;
    return QFile::setPermissions(name, permissions);
}

bool qvx_t_isReadOnly(const QString& file) {
    const QFileInfo info(file);
    return info.exists() && !info.permission(QFile::WriteOwner);
}
