// The ids of the groups and tasks of a loaded document: each held once and above 0, and new ones above them all.

#include <QStringList>
#include <set>

#include "project_data.h"
#include "project_messages.h"

using namespace qvx::h::project;

namespace {

/// The element of a group or task that carries its id: the group's "name", the task's "function".
QDomElement idElement(const QDomElement& element) {
    return firstChild(element, element.tagName() == tag::task ? tag::function : tag::name);
}

std::vector<QDomElement> elementsOf(const QDomElement& groups, const QString& tag) {
    std::vector<QDomElement> elements;
    const QDomNodeList list = groups.elementsByTagName(tag);
    for (int i = 0; i < list.size(); ++i)
        elements.push_back(list.at(i).toElement());
    return elements;
}

/// A new id for an element whose id another holds or that has none: above every id when one is left, else the
/// lowest that nothing holds, so that the file is read whatever its ids.
int freshId(QVX_H_ProjectFileData& data, const std::set<int>& held) {
    if (const std::optional<int> id = data.nextId())
        return *id;
    int id = 1;
    while (held.contains(id))
        ++id;
    return id;
}

/// The data file a task uses: the one its entry names, else the default of its id.
QString dataFile(const QVX_H_ProjectFileData& data, const QDomElement& task, int id) {
    const QString named = firstChild(task, tag::file).attribute(tag::name);
    return named.isEmpty() ? defaultDataFile(data, id) : named;
}

/// Gives a new id to each element of `elements` whose id is not above 0 or held by an element before it; answers
/// a line for each, "name" (old id -> new id, data file). Tasks that get one also get a data file of their own, written
/// into their entry, unless the one their entry names is no other task's.
QStringList giveEachIdOnce(QVX_H_ProjectFileData& data, const std::vector<QDomElement>& elements) {
    const bool tasks = !elements.empty() && elements.front().tagName() == tag::task;
    std::set<int> held;
    std::vector<QDomElement> renumbered;
    std::set<QString> files;
    for (const QDomElement& element : elements) {
        const int id = intAttribute(idElement(element), tag::id);
        if (id > 0 && held.insert(id).second) {
            if (tasks)
                files.insert(dataFile(data, element, id));
        } else {
            renumbered.push_back(element);
        }
    }
    QStringList changed;
    for (const QDomElement& element : renumbered) {
        QDomElement carrier = idElement(element);
        const int id = intAttribute(carrier, tag::id);
        const int fresh = freshId(data, held);
        held.insert(fresh);
        carrier.setAttribute(tag::id, fresh);
        QString line =
            QStringLiteral("\"%1\" (%2 -> %3")
                .arg(elementText(firstChild(element, tag::name)), QString::number(id), QString::number(fresh));
        if (tasks) {
            QString file = firstChild(element, tag::file).attribute(tag::name);
            if (file.isEmpty() || files.contains(file)) {
                file = defaultDataFile(data, fresh);
                madeFileElement(element).setAttribute(tag::name, file);
            }
            files.insert(file);
            line += QStringLiteral(", ") + file;
        }
        changed << line + ')';
    }
    return changed;
}

}  // namespace

namespace qvx::h::project {

void reportNoIdLeft() {
    showProjectError(translated("No id is left for a new group or task: the project holds the id 2147483647."));
}

void giveEveryIdOnce(QVX_H_ProjectFileData& data) {
    const std::vector<QDomElement> groups = elementsOf(data.groups, tag::group);
    const std::vector<QDomElement> tasks = elementsOf(data.groups, tag::task);
    for (const std::vector<QDomElement>* elements : {&groups, &tasks}) {
        for (const QDomElement& element : *elements)
            data.meetId(intAttribute(idElement(element), tag::id));
    }
    const QStringList changed_groups = giveEachIdOnce(data, groups);
    const QStringList changed_tasks = giveEachIdOnce(data, tasks);
    QStringList text;
    if (!changed_groups.isEmpty())
        text << translated("Groups whose id another group holds, or that have none, got new ids:") << changed_groups;
    if (!changed_tasks.isEmpty())
        text << translated(
                    "Tasks whose id another task holds, or that have none, got new ids and data files of their own:")
             << changed_tasks;
    if (!text.isEmpty())
        showProjectError(data.file_name + QStringLiteral("\n") + text.join('\n'));
}

}  // namespace qvx::h::project
