// The head and tail texts of the lists: text files of the data folder, printed line by line as text or drawn
// into the picture.

#include <QFileInfo>

#include "document/kolt_doc.h"
#include "plugin/kolt_globals.h"
#include "print/page_geometry.h"
#include "print/print_calls.h"
#include "qvx/qt/plain_file.h"
#include "reader/line_reader.h"
#include "reader/record_fields.h"
#include "reader/unread_list.h"

namespace {

constexpr int textFileWord = 235;
constexpr int notFoundWord = 225;
/// The message naming a text file read as UTF-16 that it can hardly be.
constexpr int unlikelyUtf16Text = 169;

/// Whether `name`, taken in the data folder, climbs out of it: a ".." between its separators ("/" or "\\"). The
/// language file naming it may be another user's, found beside a list, and the report shows what it prints.
bool leavesTheDataFolder(QString name) {
    return name.replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/')).contains(QStringLiteral(".."));
}

/// Names the text file `path`, which `reader` read as UTF-16 that it can hardly be, with the start of what it prints:
/// "Kopf" NUL "weg" printed a line of CJK signs at the list's head without a word.
void nameUnlikelyUtf16(const QString& path, kolt::LineReader reader) {
    const QString first = reader.physicalLine().value_or(QString());
    qvx_t_userDialogs().message(koltMessage(unlikelyUtf16Text, path, kolt::fields::shownCut(first)),
                                QVX_T_UserDialogs::Ok);
}

}  // namespace

void CKoltDoc::PrintTextFile(bool graphic, const QString& name) {
    if (name.isEmpty() || name == QLatin1String("-"))
        return;
    const QString path = QVX_KoltGlobals::instance()->localDataFolder + name;
    std::optional<kolt::LineReader> reader;
    QVX_QT_Unopened met = QVX_QT_Unopened::missing;
    const bool looked = !leavesTheDataFolder(name);
    if (looked)
        reader = kolt::LineReader::open(path, kolt::TextMode::unicode, &met);
    if (!reader) {
        // A name under which something stands that is no file to read, or a file too large to be read, is named as
        // what stands there.
        if (looked && (met != QVX_QT_Unopened::missing || QFileInfo(path).isFile()))
            kolt::showListNotRead(path, met);
        else
            kolt::fields::showMessage(textFileWord,
                                      QStringLiteral(": ") + path + QLatin1Char(' ') + koltString(notFoundWord));
        return;
    }
    if (reader->unlikelyUtf16())
        nameUnlikelyUtf16(path, *reader);
    bool lastEmpty = false;
    while (std::optional<QString> line = reader->physicalLine()) {
        kolt::fields::nameLineCutAtCarriageReturn(reader->textAfterCarriageReturn(), reader->physicalLineNumber(),
                                                  path);
        PrintTextLine(graphic, *line);
        lastEmpty = line->isEmpty();
    }
    if (!lastEmpty)
        PrintTextLine(graphic, QString());
}

void CKoltDoc::PrintTextLine(bool graphic, const QString& line) {
    if (!graphic) {
        kolt::prtText(0, line);
        kolt::endLine();
        return;
    }
    PageGeometry& page = koltPage();
    SetTextAlignment(1, 1);
    page.g_CurrentY -= page.g_LineHeight;
    page.g_PictureY -= page.g_LineHeight;
    m_TextBuffer = line;
    DrawText(0, page.g_CurrentY);
}
