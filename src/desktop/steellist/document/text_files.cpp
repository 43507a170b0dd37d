// The text files that the module writes beside a steel list and in the temporary folder.

#include "document/text_files.h"

#include <fcntl.h>
#include <stdio.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <exception>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>

#include "document/kolt_doc.h"
#include "qvx/os/paths.h"
#include "qvx/os/shared_folder_file.h"
#include "qvx/qt/file_names.h"
#include "qvx/qt/save_file.h"
#include "reader/record_fields.h"
#include "settings/string_table.h"

namespace {

constexpr int fileProblem = 226;
constexpr int errorWord = 227;
constexpr int noTempFolder = 236;
// Leaves room for the dot and the random part of a name moved aside within the 255 bytes of a file name.
constexpr int longestNamePartBytes = 200;
constexpr int asideAttempts = 100;

/// Why a file beside the list that leads to the list itself is not written, in the words of the system's reasons;
/// and one beside a project total that leads to its database or summary file.
constexpr int steelListItselfText = 159;
constexpr int totalledFileText = 160;
constexpr int storedFileText = 161;
constexpr int linkToNothingText = 162;
constexpr int writtenBesideText = 163;

const QByteArray utf8Mark = QByteArrayLiteral("\xEF\xBB\xBF");

/// `line` with the diameter signs as the drawing program's "%c".
QString withDiameterCodes(QString line) {
    return line.replace(QChar(0x00D8), QLatin1String("%c")).replace(QChar(0x00F8), QLatin1String("%c"));
}

/// `line` with the single-byte diameter signs as "%%c".
QByteArray withDiameterCodes(QByteArray line) {
    return line.replace('\xD8', "%%c").replace('\xF8', "%%c");
}

/// `name` cut to at most `bytes` bytes as the file system takes it, never within a character.
QString withinBytes(QString name, int bytes) {
    while (QFile::encodeName(name).size() > bytes)
        name.chop(name.size() > 1 && name.at(name.size() - 1).isLowSurrogate() ? 2 : 1);
    return name;
}

/// Renames whatever stands under `path` to a new hidden name beside it, by one rename, and answers that name; empty
/// where nothing is there or it cannot be moved.
QString movedAside(const QString& path) {
    const QFileInfo file(path);
    const QByteArray from = QFile::encodeName(path);
    for (int attempt = 0; attempt < asideAttempts; ++attempt) {
        const QString aside =
            file.dir().filePath(QLatin1Char('.') + withinBytes(file.fileName(), longestNamePartBytes) + QLatin1Char('.') +
                                QString::number(QRandomGenerator::global()->generate(), 36));
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, QFile::encodeName(aside).constData(), RENAME_NOREPLACE) ==
            0)
            return aside;
        if (errno != EEXIST)
            return {};
    }
    return {};
}

/// Which entries a delete leaves: in the shared temporary folder, those of other users are theirs.
enum class Owners { any, onlyOwn };

bool isAnotherUsersEntry(const QString& path) {
    return qvx::os::is_another_users_entry(QFile::encodeName(path).toStdString());
}

/// Deletes the file `path`, unless what stands under its name is no regular file: a named pipe, a socket or a
/// folder holds nothing of an earlier list and is kept, as a file that cannot be replaced is, and with `onlyOwn`
/// so is another user's entry. What stands there is moved aside first and looked at there, so that what another
/// program puts under the name meanwhile is never what is deleted. What is kept goes back under its name; where
/// another program has put something new there since, it stays beside that under its hidden name rather than
/// replace it.
void removeRegularFile(const QString& path, Owners owners = Owners::any) {
    const QString aside = movedAside(path);
    if (aside.isEmpty())
        return;
    const bool kept = owners == Owners::onlyOwn && isAnotherUsersEntry(aside);
    if (!kept && !qvx_qt_isThereButNoRegularFile(aside)) {
        QFile::remove(aside);
        return;
    }
    ::renameat2(AT_FDCWD, QFile::encodeName(aside).constData(), AT_FDCWD, QFile::encodeName(path).constData(),
                RENAME_NOREPLACE);
}

void reportFailure(const QString& path, const QString& reason, Owners owners = Owners::any) {
    showFileProblem(path, reason);
    removeRegularFile(path, owners);
}

/// Why a copy in the temporary folder is not under its own name: another user's entry stands there.
QString writtenBesideReason(const QString& written) {
    return koltMessage(writtenBesideText, written);
}

/// Whether `file` is a link that leads to a steel list, a project database or a summary file, which a file
/// written beside a list would replace for good.
bool leadsToAStoredFile(const QString& file) {
    const QFileInfo info(file);
    if (!info.isSymLink())
        return false;
    const QString suffix = QFileInfo(info.canonicalFilePath()).suffix().toLower();
    return suffix == QLatin1String("klt") || suffix == QLatin1String("mdb") || suffix == QLatin1String("sum");
}

/// The lines as they are written, each ended by a LF: the first always, later ones only when not empty unless
/// `empty` keeps them.
template <typename Line, typename Convert>
QByteArray joinedLines(const std::vector<Line>& lines, Convert convert,
                       EmptyLines empty = EmptyLines::skippedAfterFirst) {
    QByteArray content;
    for (std::size_t at = 0; at < lines.size(); ++at) {
        if (at > 0 && lines[at].isEmpty() && empty == EmptyLines::skippedAfterFirst)
            continue;
        content += convert(lines[at]);
        content += '\n';
    }
    return content;
}

}  // namespace

void showFileProblem(const QString& path, const QString& reason) {
    kolt::fields::showMessage(fileProblem, ": " + path + ", " + koltString(errorWord) + ": " + reason);
}

QString linkToNothingReason() {
    return koltString(linkToNothingText);
}

QString koltTempFolder() {
    const std::filesystem::path named = qvx::os::named_temporary_folder();
    if (!named.empty()) {
        const QString folder = QString::fromStdString(named.string());
        return folder.endsWith(QLatin1Char('/')) && folder.size() > 1 ? folder.chopped(1) : folder;
    }
    // The list files have fixed names, so they go where no other user writes.
    try {
        return QString::fromStdString(qvx::os::private_folder().string());
    } catch (const std::exception&) {
        return {};
    }
}

bool CKoltDoc::isFileRead(const QString& file) const {
    const auto isFile = [&file](const QString& other) { return !other.isEmpty() && qvx_qt_isSameFile(file, other); };
    return isFile(m_strListFile) || std::any_of(m_TotalDatabases.begin(), m_TotalDatabases.end(), isFile);
}

bool CKoltDoc::writesOverSteelList(const QString& file) const {
    return isFileRead(file) || leadsToAStoredFile(file) || qvx_qt_isLinkToNothing(file);
}

QString CKoltDoc::whyNotWritten(const QString& file) const {
    if (!isFileRead(file))
        return qvx_qt_isLinkToNothing(file) ? linkToNothingReason() : koltString(storedFileText);
    return koltString(m_ProjectTotal ? totalledFileText : steelListItselfText);
}

void CKoltDoc::RemoveFileBeside(const QString& file) const {
    if (!writesOverSteelList(file))
        removeRegularFile(file);
}

void CKoltDoc::WriteTextLines(const QString& file, int enabled, const std::vector<QString>& lines, int convert) {
    if (enabled == 0 || lines.empty()) {
        RemoveFileBeside(file);
        return;
    }
    if (writesOverSteelList(file)) {
        showFileProblem(file, whyNotWritten(file));
        return;
    }
    const QByteArray content = joinedLines(lines, [convert](const QString& line) {
        return (convert == 1 ? withDiameterCodes(line) : line).toUtf8();
    });
    if (const auto failure = qvx_qt_saveWhole(file, utf8Mark + content))
        reportFailure(file, *failure);
}

void CKoltDoc::WriteTempTextLines(const QString& file, int enabled, const std::vector<QString>& lines) {
    if (enabled == 0 || lines.empty()) {
        RemoveTempFile(file);
        return;
    }
    // Another user's entry is left as it is, whatever it leads to; this user's own is checked as a file beside
    // the list is.
    if (!isAnotherUsersEntry(file) && writesOverSteelList(file)) {
        showFileProblem(file, whyNotWritten(file));
        return;
    }
    const QByteArray content =
        utf8Mark + joinedLines(lines, [](const QString& line) { return withDiameterCodes(line).toUtf8(); });
    const std::filesystem::path target = QFile::encodeName(file).toStdString();
    try {
        const std::filesystem::path written = qvx::os::replace_own_or_write_beside(
            target, std::string_view(content.constData(), std::size_t(content.size())), {.keep_target_mode = true});
        if (written != target)
            showFileProblem(file, writtenBesideReason(QFile::decodeName(QByteArray::fromStdString(written.string()))));
    } catch (const std::system_error& failure) {
        reportFailure(file, QString::fromLocal8Bit(failure.code().message().c_str()), Owners::onlyOwn);
    }
}

void CKoltDoc::RemoveTempFile(const QString& file) const {
    if (!writesOverSteelList(file))
        removeRegularFile(file, Owners::onlyOwn);
}

void CKoltDoc::WriteByteLines(const QString& file, int enabled, const std::vector<QByteArray>& lines, int convert,
                              EmptyLines empty) {
    if (enabled == 0 || lines.empty()) {
        RemoveFileBeside(file);
        return;
    }
    if (writesOverSteelList(file)) {
        showFileProblem(file, whyNotWritten(file));
        return;
    }
    const QByteArray content = joinedLines(
        lines, [convert](const QByteArray& line) { return convert == 1 ? withDiameterCodes(line) : line; }, empty);
    if (const auto failure = qvx_qt_saveWhole(file, content))
        reportFailure(file, *failure);
}

void CKoltDoc::DeleteTempTextFiles(int mask) {
    const QString folder = koltTempFolder();
    if (folder.isEmpty()) {
        // Said once for a list, not again when it closes.
        if (!std::exchange(m_TempFolderMissingTold, true))
            kolt::fields::showMessage(noTempFolder);
        return;
    }
    if (mask & 1)
        RemoveTempFile(folder + QStringLiteral("/kolt.tx0"));
    if (mask & 2)
        RemoveTempFile(folder + QStringLiteral("/kolt.tx1"));
}
