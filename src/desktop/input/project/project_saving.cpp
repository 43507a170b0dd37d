// Writing a project document and its templates. A document goes to a temporary file beside the target that
// replaces it only once it is whole, so a failed write keeps the old file.

#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>
#include <QStringList>
#include <QTextStream>

#include "project_data.h"
#include "project_messages.h"
#include "project_reading.h"
#include "qvx/h/project_file.h"
#include "qvx/qt/file_names.h"
#include "qvx/qt/message_box.h"

using namespace qvx::h::project;

namespace {

constexpr int indentation = 1;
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

/// Writes `document` in the encoding its declaration names (UTF-8 when it names none), as a parser reads it back:
/// a file declared ISO-8859-1 stays so. Characters that encoding lacks become character references.
bool writeDocument(const QDomDocument& document, const QString& target) {
    // Written out, such a character makes a file that no XML parser reads.
    if (const QString place = unholdablePlace(document); !place.isEmpty()) {
        showProjectError(translated("Error to write file: ") + target + '\n' +
                         translated("%1 holds a character XML cannot hold.").arg(place));
        return false;
    }
    QSaveFile file(target);
    if (file.open(QIODevice::WriteOnly)) {
        QTextStream stream(&file);
        document.save(stream, indentation, QDomNode::EncodingFromDocument);
        stream.flush();
        if (stream.status() == QTextStream::Ok && file.commit())
            return true;
    }
    showProjectError(translated("Error to write file: ") + target);
    return false;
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

}  // namespace

QString translated(const char* text) {
    return QCoreApplication::translate("QVX_H_ProjectFile", text);
}

void showProjectError(const QString& text) {
    QVX_QT_MessageBox::critical(nullptr, translated("Critical Project File Error"), text, QString());
}

bool QVX_H_ProjectFile::save() {
    return !d->file_name.isNull() && saveAs(d->file_name);
}

bool QVX_H_ProjectFile::saveAs(const QString& path) {
    const QString target = QDir::toNativeSeparators(qvx_qt_fullPath(path));
    // What the parser made of a damaged file is not the project: it never replaces that file.
    if (!d->unparsed_file.isEmpty() && qvx_qt_compareFileName(target, d->unparsed_file)) {
        showProjectError(translated("Error to write file: ") + target);
        return false;
    }
    if (!d->current_access_date.isNull())
        d->current_access_date.setData(now());
    if (!writeDocument(d->document, target))
        return false;
    d->file_name = target;
    return true;
}

bool QVX_H_ProjectFile::saveAsTemplate(const QString& path, int flags) {
    const QString target = QDir::toNativeSeparators(qvx_qt_fullPath(path));
    if (qvx_qt_compareFileName(target, d->file_name) ||
        (!d->unparsed_file.isEmpty() && qvx_qt_compareFileName(target, d->unparsed_file)))
        return false;
    QDomDocument copy = d->document.cloneNode(true).toDocument();
    trimForTemplate(copy, flags);
    return writeDocument(copy, target);
}
