#include "logs/log_text_browser.h"

#include <QDir>
#include <QFileInfo>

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

}  // namespace

myTextBrowser::myTextBrowser(QWidget* parent) : QTextBrowser(parent), kept_(palette()) {
    setPalette(unfocused());
}

QVariant myTextBrowser::loadResource(int type, const QUrl& name) {
    const QString file = local_file(name, searchPaths());
    if (file.isEmpty())
        return QTextBrowser::loadResource(type, name);
    QFile opened;
    if (!qvx::qt::platform::open_plain_for_reading(opened, file))
        return QVariant();
    return opened.readAll();
}

void myTextBrowser::focusInEvent(QFocusEvent* event) {
    setPalette(kept_);
    QTextBrowser::focusInEvent(event);
}

void myTextBrowser::focusOutEvent(QFocusEvent* event) {
    setPalette(unfocused());
    QTextBrowser::focusOutEvent(event);
}

QPalette myTextBrowser::unfocused() const {
    QPalette marked = kept_;
    marked.setColor(QPalette::Highlight, Qt::yellow);
    marked.setColor(QPalette::HighlightedText, Qt::black);
    return marked;
}
