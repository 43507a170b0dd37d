/*
 * Reads a graphic file and a project file from the clipboard's own format, split at the first line
 * feed, with any plain text as supplement.
 */
#include "qvx/t/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

bool RpqPasteFromClipboard(QString& graphicFile, QString& projectFile, QString& supplement) {
    // The clipboard needs a QGuiApplication; without one the function returns false.
    const QClipboard* clipboard =
        qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    if (!data || !data->hasFormat(QString::fromLatin1(qvx_t_rpq_clipboard_format))) {
        return false;
    }
    const QString content = QString::fromLocal8Bit(data->data(QString::fromLatin1(qvx_t_rpq_clipboard_format)));
    const int lineFeed = content.indexOf(QLatin1Char('\n'));
    if (lineFeed < 0) {
        return false;
    }
    graphicFile = content.left(lineFeed);
    projectFile = content.mid(lineFeed + 1);
    // Without plain text the caller's supplement keeps its value.
    if (data->hasText()) {
        supplement = data->text();
    }
    return true;
}
