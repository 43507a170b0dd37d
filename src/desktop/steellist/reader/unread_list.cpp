#include "reader/unread_list.h"

#include <QFile>
#include <QFileInfo>
#include <utility>

#include "qvx/qt/plain_file.h"
#include "qvx/t/user_dialogs.h"
#include "reader/line_reader.h"
#include "reader/record_fields.h"
#include "reader/tokens.h"
#include "settings/string_table.h"

namespace kolt {
namespace {

// The texts that tell what the open met under a list's name, in the words of the text lists.
constexpr std::pair<QVX_QT_Unopened, int> unopenedTexts[] = {
    {QVX_QT_Unopened::folder, 170},
    {QVX_QT_Unopened::notPlain, 171},
    {QVX_QT_Unopened::socket, 172},
    {QVX_QT_Unopened::unreadable, 173},
};
/// The text that tells of a file too large to be read.
constexpr int tooLargeText = 512;
/// The text that tells of a file that failed as it was read.
constexpr int readFailedText = 514;

/// Says that the file `path` was not read, in the text `text`, beneath its name.
void showNotRead(const QString& path, const QString& text) {
    qvx_t_userDialogs().message(controlsAsBlanks(path) + QLatin1Char('\n') + text, QVX_T_UserDialogs::Ok);
}

}  // namespace

std::optional<QVX_QT_Unopened> listUnopenedAs(const QString& path) {
    QFile file;
    QVX_QT_Unopened met = QVX_QT_Unopened::missing;
    if (qvx_qt_openPlainFileItsNameLeadsTo(file, path, QString(), &met))
        return std::nullopt;
    return met;
}

void showListNotRead(const QString& path, QVX_QT_Unopened met) {
    // A file that opened and was not read is there: it was, or grew while it was read, too large to be read, or its
    // reading failed, as on a failing disk or a share gone.
    if (const QFileInfo info(path); met == QVX_QT_Unopened::missing && info.isFile()) {
        showNotRead(path, info.size() > largestTextFileBytes ? koltString(tooLargeText).arg(largestTextFileBytes >> 20)
                                                             : koltString(readFailedText));
        return;
    }
    for (const auto& [unopened, text] : unopenedTexts) {
        if (unopened == met) {
            showNotRead(path, koltString(text));
            return;
        }
    }
    fields::showMessage(fields::fileNotFound, QStringLiteral(": ") + path);
}

}  // namespace kolt
