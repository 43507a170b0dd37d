#include <qvx/qt/text_browser.h>
#include <qvx/qt/utf8_text.h>

#include <QDir>
#include <QFileInfo>
#include <QTextCodec>
#include <optional>

#include "platform/private_file.h"

namespace {

// The local file that a text browser searching `paths` reads for the resolved `name`, empty for one that is no local
// file: a relative name is looked for along the paths first, as the text browser does.
QString local_file(const QUrl& name, const QStringList& paths) {
    const QString scheme = name.scheme();
    if (!scheme.isEmpty() && scheme != QLatin1String("file"))
        return QString();
    const QString file = scheme.isEmpty() ? name.path() : name.toLocalFile();
    if (file.isEmpty() || QFileInfo(file).isAbsolute())
        return file;
    for (const QString& path : paths) {
        const QString found = QDir(path).filePath(file);
        if (QFileInfo(found).isReadable())
            return found;
    }
    return file;
}

// Latin-1 as pages mean it: its bytes 0x80 to 0x9F are control characters that no page shows, and pages that name
// Latin-1, or name nothing and are written in it, hold there the quotes, dashes and euro sign of windows-1252,
// which is Latin-1 in every other byte.
QTextCodec* as_pages_mean_it(QTextCodec* codec) {
    constexpr int latin1 = 4;
    return codec->mibEnum() == latin1 ? QTextCodec::codecForName("windows-1252") : codec;
}

}  // namespace

QString qvx_qt_pageText(const QByteArray& bytes, QTextCodec* otherwise) {
    if (QTextCodec* named = QTextCodec::codecForHtml(bytes, nullptr))
        return as_pages_mean_it(named)->toUnicode(bytes);
    if (const std::optional<QVX_QT_Utf8Text> utf8 = qvx_qt_utf8Text(bytes))
        return utf8->cut == 0 ? utf8->text : utf8->text + QChar(QChar::ReplacementCharacter);
    QTextCodec* codec = otherwise != nullptr ? otherwise : QTextCodec::codecForName("ISO-8859-1");
    return as_pages_mean_it(codec)->toUnicode(bytes);
}

QVX_QT_TextBrowser::QVX_QT_TextBrowser(QWidget* parent, const char* name) : QTextBrowser(parent) {
    setObjectName(QString::fromUtf8(name));
}

QVariant QVX_QT_TextBrowser::loadResource(int type, const QUrl& name) {
    const QString file = local_file(name, searchPaths());
    if (file.isEmpty())
        return QTextBrowser::loadResource(type, name);
    QFile opened;
    // An empty resource, not none: the document would open a picture or style sheet answered with none by itself.
    if (!qvx::qt::platform::open_plain_for_reading(opened, file))
        return QByteArray("");
    if (type == QTextDocument::HtmlResource)
        return qvx_qt_pageText(opened.readAll());
    return opened.readAll();
}
