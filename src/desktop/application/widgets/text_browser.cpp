#include <qvx/qt/text_browser.h>

#include <QDir>
#include <QFileInfo>
#include <QTextCodec>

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

bool is_whole_utf8(const QByteArray& bytes) {
    QTextCodec::ConverterState state;
    QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), static_cast<int>(bytes.size()), &state);
    return state.invalidChars == 0 && state.remainingChars == 0;
}

}  // namespace

QString qvx_qt_pageText(const QByteArray& bytes, QTextCodec* otherwise) {
    QTextCodec* codec = QTextCodec::codecForHtml(bytes, nullptr);
    if (codec == nullptr) {
        codec = is_whole_utf8(bytes)   ? QTextCodec::codecForName("UTF-8")
                : otherwise != nullptr ? otherwise
                                       : QTextCodec::codecForName("ISO-8859-1");
    }
    return codec->toUnicode(bytes);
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
