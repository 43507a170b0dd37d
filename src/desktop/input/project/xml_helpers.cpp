// Small steps on the elements of a project document that every part of it shares.

#include <QDateTime>
#include <QProcessEnvironment>

#include "project_data.h"
#include "project_messages.h"
#include "project_reading.h"
#include "qvx/h/constants.h"

namespace qvx::h::project {

QDomElement firstChild(const QDomElement& parent, const QString& name) {
    return parent.isNull() ? QDomElement() : parent.firstChildElement(name);
}

namespace {

QDomText firstTextNode(const QDomElement& element) {
    for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isText())
            return child.toText();
    }
    return {};
}

/// The document node at the top of the tree that holds `node`; null where the tree has none, as a removed one.
QDomNode treeDocument(const QDomNode& node) {
    QDomNode up = node;
    while (!up.isNull() && !up.isDocument())
        up = up.parentNode();
    return up;
}

}  // namespace

QString elementText(const QDomElement& element) {
    return firstTextNode(element).data();
}

void setElementText(QDomElement element, const QString& text) {
    if (element.isNull())
        return;
    QDomText node = firstTextNode(element);
    if (node.isNull())
        element.appendChild(element.ownerDocument().createTextNode(text));
    else
        node.setData(text);
}

QDomElement appendTextElement(QDomElement parent, const QString& name, const QString& text) {
    QDomDocument document = parent.ownerDocument();
    QDomElement element = document.createElement(name);
    element.appendChild(document.createTextNode(text));
    parent.appendChild(element);
    return element;
}

int intAttribute(const QDomElement& element, const QString& name) {
    return element.attribute(name).toInt();
}

bool openAttribute(const QDomElement& element) {
    const QString open = element.attribute(tag::open);
    return open.isEmpty() || open.startsWith('1');
}

void setOpenAttribute(QDomElement element, bool open) {
    if (element.isNull())
        return;
    if (open)
        element.removeAttribute(tag::open);
    else
        element.setAttribute(tag::open, QStringLiteral("0"));
}

namespace {

/// Whether XML can hold every character of `text`; where it cannot, says that the text is not taken.
bool holdable(const QString& text) {
    if (xmlCanHold(text))
        return true;
    QString shown;
    for (const QChar character : text)
        shown += xmlCanHold(QStringView(&character, 1)) || character.isSurrogate() ? character : QChar(0xFFFD);
    showProjectError(translated("The text \"%1\" holds a character a project file cannot hold; "
                                "it is not taken.")
                         .arg(shown));
    return false;
}

}  // namespace

bool acceptedText(const QString& text) {
    // A text of blanks alone is written, but read back as none: the reader drops such text between elements, and
    // keeps it only as an entry's or a name.
    if (!text.isEmpty() && text.trimmed().isEmpty()) {
        showProjectError(translated("The text \"%1\" holds only blanks, which a project file reads back as no "
                                    "text; it is not taken.")
                             .arg(text));
        return false;
    }
    return holdable(text);
}

bool acceptedName(const QString& name) {
    return holdable(name);
}

bool inDocument(const QDomNode& node) {
    return !treeDocument(node).isNull();
}

bool inDocumentOf(const QDomNode& node, const QDomDocument& document) {
    const QDomNode tree = treeDocument(node);
    return !tree.isNull() && tree == document;
}

QString now() {
    return QDateTime::currentDateTime().toString(Qt::ISODate);
}

QString userName() {
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* variable : {"USERNAME", "LOGNAME", "USER"}) {
        if (environment.contains(QString::fromLatin1(variable)))
            return environment.value(QString::fromLatin1(variable));
    }
    return QStringLiteral("unknown user");
}

}  // namespace qvx::h::project

QString qvx_h_genXmlText(const QString& text) {
    return text.isEmpty() ? qvx::h::project_text::no_group_name : text;
}

QString qvx_h_getXmlText(const QString& text) {
    return text == qvx::h::project_text::no_group_name ? QString("") : text;
}
