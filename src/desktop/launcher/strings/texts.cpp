#include <qvx/t/texts.h>

#include <qvx/t/string.h>

#include <qvx/qt/file_names.h>
#include <qvx/qt/wide_string.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QThread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    // The entry is held open as it is looked at, so that what another program puts under its name meanwhile (a
    // folder, a link to some other file) is not changed in its place.
    const int entry = ::open(QFile::encodeName(qvx_qt_qstring(file)).constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (entry < 0) return false;
    struct stat status {};
    bool changed = false;
    if (::fstat(entry, &status) == 0 && S_ISREG(status.st_mode)) {
        constexpr mode_t writing = S_IWUSR | S_IWGRP | S_IWOTH;
        const mode_t mode = (attributes & QVX_T_ReadOnlyAttribute) ? status.st_mode & ~writing : status.st_mode | S_IWUSR;
        // An entry held for its place alone is changed through the name the system gives it.
        const QByteArray held = "/proc/self/fd/" + QByteArray::number(entry);
        changed = ::chmod(held.constData(), mode & 07777) == 0;
    }
    ::close(entry);
    return changed;
}

bool qvx_t_isReadOnly(const QString& file) {
    const QFileInfo info(file);
    return info.exists() && !info.permission(QFile::WriteOwner);
}
