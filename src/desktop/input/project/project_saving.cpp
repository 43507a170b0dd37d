// Writing a project document and its templates. A document goes to a temporary file beside the target that
// replaces it only once it is whole, so a failed write keeps the old file.

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QStringList>
#include <QTextCodec>

#include "project_data.h"
#include "project_messages.h"
#include "project_reading.h"
#include "qvx/h/project_file.h"
#include "qvx/qt/file_names.h"
#include "qvx/qt/message_box.h"
#include "qvx/qt/placed_file.h"
#include "qvx/qt/save_file.h"

using namespace qvx::h::project;
using qvx::h::platform::FileStamp;

namespace {

constexpr int indentation = 1;
/// The declaration is a document's first markup, well within its first characters.
constexpr int declaration_length = 256;
const QString kept_page = QStringLiteral("0/99");

/// Whether XML can hold the name and the value of `node` and, for an element, its attributes.
bool holdsOnlyXml(const QDomNode& node) {
    if (!xmlCanHold(node.nodeName()) || !xmlCanHold(node.nodeValue()))
        return false;
    const QDomNamedNodeMap attributes = node.attributes();
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomNode attribute = attributes.item(i);
        if (!xmlCanHold(attribute.nodeName()) || !xmlCanHold(attribute.nodeValue()))
            return false;
    }
    return true;
}

/// The next node in document order, without going deeper for each level (a walk that recursed could run out of
/// stack on a deep document).
QDomNode nextInDocument(QDomNode node) {
    if (!node.firstChild().isNull())
        return node.firstChild();
    while (!node.isNull() && node.nextSibling().isNull())
        node = node.parentNode();
    return node.isNull() ? node : node.nextSibling();
}

/// Where the first element stands whose name, attributes or text XML cannot hold, as the path of element names
/// from the root ("project/groups/group/tasks/task/name"); empty when there is none.
QString unholdablePlace(const QDomDocument& document) {
    for (QDomNode node = document.firstChild(); !node.isNull(); node = nextInDocument(node)) {
        if (holdsOnlyXml(node))
            continue;
        QStringList path;
        for (QDomNode up = node; !up.isNull() && !up.isDocument(); up = up.parentNode()) {
            if (up.isElement())
                path.prepend(up.nodeName());
        }
        return path.join('/');
    }
    return {};
}

/// `text` with each pair of references to the halves of a UTF-16 pair made one reference to its character.
QString joinedSurrogateReferences(const QString& text) {
    static const QRegularExpression pair(QStringLiteral("&#x(d[89ab][0-9a-f]{2});&#x(d[c-f][0-9a-f]{2});"),
                                         QRegularExpression::CaseInsensitiveOption);
    QString joined;
    qsizetype copied = 0;
    for (auto match = pair.globalMatch(text); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        const char32_t code = QChar::surrogateToUcs4(char16_t(found.captured(1).toUInt(nullptr, 16)),
                                                     char16_t(found.captured(2).toUInt(nullptr, 16)));
        joined += text.mid(copied, found.capturedStart() - copied);
        joined += QStringLiteral("&#x") + QString::number(quint32(code), 16).toUpper() + QLatin1Char(';');
        copied = found.capturedEnd();
    }
    return copied == 0 ? text : joined + text.mid(copied);
}

/// The file's bytes of `document` in the encoding its declaration names (UTF-8 when it names none or one this
/// system does not know); characters that encoding lacks are character references. QDom refers to each half of
/// the UTF-16 pair of a character beyond U+FFFF, which no parser reads, so such a pair is joined here.
QByteArray documentBytes(const QDomDocument& document) {
    const QString text = joinedSurrogateReferences(document.toString(indentation));
    QTextCodec* codec = QTextCodec::codecForName(declaredEncoding(text.left(declaration_length).toLatin1()));
    return codec ? codec->fromUnicode(text) : text.toUtf8();
}

/// Answers whether the file that writing `target` reached is no longer the one `data` was read from or last
/// wrote, and says so: another program has written it, or put another file in its place, since, and those changes
/// would be lost. A file removed since holds nothing to lose.
bool changedSinceRead(const QVX_H_ProjectFileData& data, const QString& target, const QString& reached) {
    if (!data.read_stamp)
        return false;
    const std::optional<FileStamp> standing = FileStamp::ofFile(reached);
    if (!standing || *standing == *data.read_stamp)
        return false;
    showProjectError(translated("Error to write file: ") + target + '\n' +
                     translated("Another program has changed the file since it was read. It is not written over, "
                                "so that those changes are kept."));
    return true;
}

/// The stamp of the file a save put in place, to tell a later change by another program from this one. Where
/// another file stands under its name already, a stamp that no file matches.
std::optional<FileStamp> stampOfWritten(const std::optional<QVX_QT_PlacedFile>& placed) {
    if (!placed)
        return std::nullopt;
    const std::optional<FileStamp> standing = FileStamp::ofFile(placed->path);
    if (standing && (standing->device != placed->device || standing->inode != placed->inode))
        return FileStamp{placed->device, placed->inode, -1, 0};
    return standing;
}

/// How a write treats a file changed since the project read it.
enum class OverChanges { refused, written };

/// Writes `document` in the encoding its declaration names, as a parser reads it back: a file declared
/// ISO-8859-1 stays so. Keeps in `data`, where given, the stamp of the file written; with changes refused, never over
/// a file that another program changed since `data` read or wrote it.
bool writeDocument(const QDomDocument& document, const QString& target, QVX_H_ProjectFileData* data = nullptr,
                   OverChanges changes = OverChanges::written) {
    // Written out, such a character makes a file that no XML parser reads.
    if (const QString place = unholdablePlace(document); !place.isEmpty()) {
        showProjectError(translated("Error to write file: ") + target + '\n' +
                         translated("%1 holds a character XML cannot hold.").arg(place));
        return false;
    }
    bool changed = false;
    const auto refused = [&](const QString& reached) {
        changed = changes == OverChanges::refused && data && changedSinceRead(*data, target, reached);
        return changed;
    };
    std::optional<QVX_QT_PlacedFile> placed;
    // A change that another program makes after the file was looked at is seen as the new file is put in place.
    const std::optional<QString> failure = qvx_qt_saveWholeUnlessRefused(
        target, documentBytes(document), refused, &placed,
        changes == OverChanges::refused ? QVX_QT_ChangedMeanwhile::asked_again : QVX_QT_ChangedMeanwhile::written_over);
    if (failure && !changed)
        showProjectError(translated("Error to write file: ") + target);
    if (!failure && data)
        data->read_stamp = stampOfWritten(placed);
    return !failure;
}

/// Whether `target` names `file`: by its name, or by any other name of the same file, as a link, a second hard
/// link, a folder bound elsewhere or a spelling such as "sub/../p.quorvex" give.
bool reachesFile(const QString& target, const QString& file) {
    if (file.isEmpty())
        return false;
    return qvx_qt_compareFileName(target, file, qvx_qt_as_written) ||
           qvx_qt_isSameFile(target, file, qvx_qt_as_written);
}

/// The last direct child of the root with that name, as loading takes the sections.
QDomElement section(const QDomDocument& document, const QString& name) {
    return document.documentElement().lastChildElement(name);
}

void removeAll(const QDomNodeList& list, const std::function<bool(const QDomElement&)>& removed) {
    for (int i = list.size() - 1; i >= 0; --i) {
        QDomElement element = list.at(i).toElement();
        if (removed(element))
            element.parentNode().removeChild(element);
    }
}

void trimForTemplate(QDomDocument& copy, int flags) {
    setElementText(firstChild(section(copy, tag::info), QStringLiteral("firstaccess")), now());
    const QDomNodeList accesses = section(copy, tag::accesses).elementsByTagName(tag::access);
    const int last = accesses.size() - 1;
    for (int i = last - 1; i >= 0; --i) {
        QDomNode access = accesses.at(i);
        access.parentNode().removeChild(access);
    }
    if (last >= 0)
        setElementText(firstChild(accesses.at(0).toElement(), tag::date), now());
    const QDomElement qdbase = section(copy, tag::qdbase);
    if (flags & 1)
        removeAll(qdbase.elementsByTagName(tag::page),
                  [](const QDomElement& page) { return page.attribute(tag::name) != kept_page; });
    const QDomNodeList pages = qdbase.elementsByTagName(tag::page);
    for (int i = 0; i < pages.size(); ++i) {
        QDomNode page = pages.at(i);
        if (page.toElement().attribute(tag::name) != kept_page)
            continue;
        while (!page.firstChild().isNull() && !page.firstChild().nextSibling().isNull())
            page.removeChild(page.lastChild());
    }
}

/// Writes the project of `data` into `target`, dated now; never over a file that did not parse, whose document is
/// what the parser made of it, not the project.
bool writeProject(QVX_H_ProjectFileData& data, const QString& target, OverChanges changes) {
    if (reachesFile(target, data.unparsed_file)) {
        showProjectError(translated("Error to write file: ") + target);
        return false;
    }
    if (!data.current_access_date.isNull())
        data.current_access_date.setData(now());
    return writeDocument(data.document, target, &data, changes);
}

}  // namespace

QString translated(const char* text) {
    return QCoreApplication::translate("QVX_H_ProjectFile", text);
}

void showProjectError(const QString& text) {
    QVX_QT_MessageBox::critical(nullptr, translated("Critical Project File Error"), text, QString());
}

// Into the file the project was read from, also where a link in its name leads to another file since.
bool QVX_H_ProjectFile::save() {
    if (d->file_name.isNull())
        return false;
    return writeProject(*d, d->read_file.isEmpty() ? d->file_name : d->read_file, OverChanges::refused);
}

bool QVX_H_ProjectFile::saveAs(const QString& path) {
    const QString target = QDir::toNativeSeparators(qvx_qt_fullPath(path, qvx_qt_backslashOf(path)));
    if (!writeProject(*d, target, OverChanges::written))
        return false;
    d->file_name = target;
    d->read_file = qvx_qt_fileOwnLinksReach(target);
    return true;
}

bool QVX_H_ProjectFile::saveAsTemplate(const QString& path, int flags) {
    const QString target = QDir::toNativeSeparators(qvx_qt_fullPath(path, qvx_qt_backslashOf(path)));
    if (reachesFile(target, d->file_name) || reachesFile(target, d->read_file) || reachesFile(target, d->unparsed_file))
        return false;
    QDomDocument copy = d->document.cloneNode(true).toDocument();
    trimForTemplate(copy, flags);
    return writeDocument(copy, target);
}
