// The texts of blanks alone that the parser drops, given back to the elements whose text is a value.

#include <QXmlStreamReader>
#include <map>
#include <vector>

#include "project_data.h"
#include "project_reading.h"

namespace qvx::h::project {

namespace {

/// Whether the text of an element of that name is a value that blanks alone may make: an entry's or a name.
bool keepsBlanks(QStringView name) {
    return name == tag::entry || name == tag::name;
}

/// The text of blanks alone of each element that keeps it and holds nothing else, by the element's place in
/// document order (the document's element 0).
std::map<int, QString> blankTextsByPlace(const QString& text) {
    struct Open {
        int place;
        bool keeps;
        bool only_text = true;
        QString text{};
    };
    std::map<int, QString> found;
    std::vector<Open> open;
    int place = -1;
    for (QXmlStreamReader reader(text); !reader.atEnd() && !reader.hasError();) {
        switch (reader.readNext()) {
            case QXmlStreamReader::StartElement:
                if (!open.empty())
                    open.back().only_text = false;
                open.push_back({++place, keepsBlanks(reader.qualifiedName())});
                break;
            case QXmlStreamReader::Characters:
                if (!open.empty())
                    open.back().text += reader.text();
                break;
            case QXmlStreamReader::EndElement:
                if (!open.empty()) {
                    const Open& closed = open.back();
                    if (closed.keeps && closed.only_text && !closed.text.isEmpty() && closed.text.trimmed().isEmpty())
                        found.emplace(closed.place, closed.text);
                    open.pop_back();
                }
                break;
            default:
                break;
        }
    }
    return found;
}

/// The element after `element` in document order; a null element after the last.
QDomElement nextElement(QDomElement element) {
    if (const QDomElement child = element.firstChildElement(); !child.isNull())
        return child;
    for (; !element.isNull(); element = element.parentNode().toElement()) {
        if (const QDomElement sibling = element.nextSiblingElement(); !sibling.isNull())
            return sibling;
    }
    return {};
}

}  // namespace

void keepBlankTexts(QDomDocument& document, const QString& text) {
    const std::map<int, QString> blanks = blankTextsByPlace(text);
    if (blanks.empty())
        return;
    int place = 0;
    for (QDomElement element = document.documentElement(); !element.isNull(); element = nextElement(element), ++place) {
        const auto found = blanks.find(place);
        if (found != blanks.end() && !element.hasChildNodes())
            element.appendChild(document.createTextNode(found->second));
    }
}

}  // namespace qvx::h::project
