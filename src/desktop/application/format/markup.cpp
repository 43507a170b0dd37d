#include <qvx/qt/formatting.h>
#include <qvx/qt/message_box.h>

#include <QFileInfo>
#include <algorithm>

#include "qvx/q/utf8.h"

namespace {

constexpr int english = 1;

// The variant stands beside the file, in its own folder (or resource folder): never in the current folder,
// which follows the open document.
QString variant(const QString& fileName, const QString& language) {
    const QFileInfo info(fileName);
    const qsizetype folder_end = fileName.lastIndexOf('/') + 1;
    return fileName.left(folder_end) + QString("%1_%2.%3").arg(info.completeBaseName(), language, info.suffix());
}

// A folder, or a file its reader may not read, is no variant: the file it stands beside is taken instead.
bool is_readable_file(const QString& name) {
    const QFileInfo info(name);
    return info.isFile() && info.isReadable();
}

}  // namespace

QString qvx_qt_getFileNameWithLang(const QString& fileName, int language) {
    const QString own = variant(fileName, QString::number(language));
    if (is_readable_file(own)) {
        return own;
    }
    if (language != english) {
        const QString english_variant = variant(fileName, "1");
        if (is_readable_file(english_variant)) {
            return english_variant;
        }
    }
    return fileName;
}

int qvx_qt_wholeCharacterCut(const QString& text, int at) {
    at = std::clamp(at, 0, static_cast<int>(text.size()));
    // Never between the halves of a code point, whose UTF-8 form would not be that of the whole text.
    if (at > 0 && at < text.size() && text[at].isLowSurrogate() && text[at - 1].isHighSurrogate())
        --at;
    const QByteArray bytes = text.toUtf8();
    const std::size_t byte = static_cast<std::size_t>(QStringView(text).left(at).toUtf8().size());
    const std::size_t cut = qvx::q::whole_character_cut(std::string_view(bytes.constData(), bytes.size()), byte);
    return static_cast<int>(QString::fromUtf8(bytes.constData(), static_cast<int>(cut)).size());
}

QString qvx_qt_htmlGreek(const QString& text) {
    return "<font style=\"font-family: symbol\" size=\"+1\">" + text + "</font>";
}

QString qvx_qt_htmlSub(const QString& text) {
    return "<font size=\"+2\"><sub>" + text + "</sub></font>";
}

QString qvx_qt_htmlSup(const QString& text) {
    return "<font size=\"+2\"><sup>" + text + "</sup></font>";
}

void qvx_qt_warningReadWriteXML(const QString& detail, QWidget* parent) {
    QString text = QObject::tr("Some data could not be saved. Please inform the support with this project file.");
    if (!detail.isEmpty()) {
        text += "\n" + detail;
    }
    QVX_QT_MessageBox::warning(parent, "Warning", text, QString(), QString(), QString(), 0, -1);
}

bool qvx_connect(const QObject* sender, const char* signal, const QObject* receiver, const char* method,
                 Qt::ConnectionType type) {
    return static_cast<bool>(QObject::connect(sender, signal, receiver, method, type));
}
