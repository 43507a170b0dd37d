// The ids of the groups and tasks of a loaded document: each held once and above 0, and new ones above them all.

#include <QDir>
#include <QFileInfo>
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

/// A group or task that got a new id.
struct Renumbered {
    QDomElement element;
    int old_id;
    int new_id;
};

/// The elements of one kind: those that keep their ids, and those that got new ones.
struct Ids {
    std::vector<QDomElement> kept;
    std::vector<Renumbered> renumbered;
};

/// Gives a new id to each element of `elements` whose id is not above 0 or held by an element before it.
Ids giveEachIdOnce(QVX_H_ProjectFileData& data, const std::vector<QDomElement>& elements) {
    Ids ids;
    std::set<int> held;
    std::vector<QDomElement> repeated;
    for (const QDomElement& element : elements) {
        const int id = intAttribute(idElement(element), tag::id);
        if (id > 0 && held.insert(id).second)
            ids.kept.push_back(element);
        else
            repeated.push_back(element);
    }
    for (const QDomElement& element : repeated) {
        QDomElement carrier = idElement(element);
        const int fresh = freshId(data, held);
        held.insert(fresh);
        ids.renumbered.push_back({element, intAttribute(carrier, tag::id), fresh});
        carrier.setAttribute(tag::id, fresh);
    }
    return ids;
}

QString nameOf(const QDomElement& element) {
    return '"' + elementText(firstChild(element, tag::name)) + '"';
}

QString namedFile(const QDomElement& task) {
    return firstChild(task, tag::file).attribute(tag::name);
}

/// Hands out data files so that no two tasks share one: saving one task's data would overwrite the other's.
class DataFiles {
  public:
    /// `claims` are the files the tasks' entries name or, for a task that keeps its id and names none, the default
    /// of its id; a new file is none of them.
    DataFiles(const QVX_H_ProjectFileData& data, const QStringList& claims)
        : data_(data), folder_(QFileInfo(data.file_name).absoluteDir()) {
        for (const QString& claim : claims)
            avoided_.insert(sameFile(claim));
    }

    /// Takes `claim` for a task when no task before it took that file; else answers a new file for the task of
    /// `id` (`fresh`).
    QString take(const QString& claim, int id) {
        if (!claim.isEmpty() && taken_.insert(sameFile(claim)).second)
            return claim;
        return fresh(id);
    }

    /// Whether a task claims the file `name`.
    bool claimed(const QString& name) const { return avoided_.contains(sameFile(name)); }

    /// Whether the project's folder holds `name`, be it only a link that leads nowhere: a task's data written there
    /// would overwrite a file or land where the link leads.
    bool onDisk(const QString& name) const {
        const QFileInfo file(folder_.filePath(name));
        return file.exists() || file.isSymLink();
    }

    /// A new file for the task of `id`, which no task names and the project's folder does not hold: the default of
    /// the id, else that name with a number behind it ("pier_004_2.dat").
    QString fresh(int id) {
        const QString base = defaultDataFile(data_, id);
        QString file = base;
        for (int number = 2; claimed(file) || onDisk(file); ++number)
            file = QFileInfo(base).completeBaseName() + QStringLiteral("_%1.dat").arg(number);
        avoided_.insert(sameFile(file));
        taken_.insert(sameFile(file));
        return file;
    }

  private:
    /// The form in which two names of one data file compare equal: the file that opening the name in the project's
    /// folder reaches, so that "./x.dat", "../pier/x.dat" and a link to x.dat are x.dat.
    QString sameFile(const QString& name) const {
        const QFileInfo file(folder_.absolutePath() + QLatin1Char('/') + name);
        const QString reached = file.canonicalFilePath();
        return reached.isEmpty() ? QDir::cleanPath(file.absoluteFilePath()) : reached;
    }

    const QVX_H_ProjectFileData& data_;
    QDir folder_;
    std::set<QString> avoided_;
    std::set<QString> taken_;
};

/// Lines for the message of a load: one for each task that got a new id, "name" (old id -> new id, data file), and
/// one for each that got only a new data file, "name" (old file -> new file).
struct TaskLines {
    QStringList new_ids;
    QStringList new_files;
};

/// Gives each task an id and a data file that no other task holds. A task that keeps its id keeps the file its entry
/// names, or the default of its id, unless a task before it uses that file; a task that gets a new id keeps the
/// file its entry names unless another task uses it. Tasks that keep their ids take their files first.
TaskLines giveEachTaskIdAndFileOnce(QVX_H_ProjectFileData& data, const std::vector<QDomElement>& tasks) {
    const Ids ids = giveEachIdOnce(data, tasks);
    std::vector<QString> kept_claims;
    for (const QDomElement& task : ids.kept) {
        const QString named = namedFile(task);
        kept_claims.push_back(named.isEmpty() ? defaultDataFile(data, intAttribute(idElement(task), tag::id)) : named);
    }
    QStringList claims(kept_claims.begin(), kept_claims.end());
    for (const Renumbered& task : ids.renumbered)
        claims << namedFile(task.element);

    DataFiles files(data, claims);
    TaskLines lines;
    for (std::size_t i = 0; i < ids.kept.size(); ++i) {
        const QDomElement& task = ids.kept[i];
        const QString file = files.take(kept_claims[i], intAttribute(idElement(task), tag::id));
        if (file == kept_claims[i])
            continue;
        madeFileElement(task).setAttribute(tag::name, file);
        lines.new_files << QStringLiteral("%1 (%2 -> %3)").arg(nameOf(task), kept_claims[i], file);
    }
    for (const Renumbered& task : ids.renumbered) {
        const QString file = files.take(namedFile(task.element), task.new_id);
        madeFileElement(task.element).setAttribute(tag::name, file);
        lines.new_ids << QStringLiteral("%1 (%2 -> %3, %4)")
                             .arg(nameOf(task.element), QString::number(task.old_id), QString::number(task.new_id),
                                  file);
    }
    return lines;
}

QStringList groupLines(const std::vector<Renumbered>& renumbered) {
    QStringList lines;
    for (const Renumbered& group : renumbered)
        lines << QStringLiteral("%1 (%2 -> %3)")
                     .arg(nameOf(group.element), QString::number(group.old_id), QString::number(group.new_id));
    return lines;
}

}  // namespace

namespace qvx::h::project {

void reportNoIdLeft() {
    showProjectError(translated("No id is left for a new group or task: the project holds the id 2147483647."));
}

QString dataFileNoTaskUses(const QVX_H_ProjectFileData& data, const QString& wanted, int id) {
    QStringList claims;
    for (const QDomElement& task : elementsOf(data.groups, tag::task)) {
        const QString named = namedFile(task);
        claims << (named.isEmpty() ? defaultDataFile(data, intAttribute(idElement(task), tag::id)) : named);
    }
    DataFiles files(data, claims);
    return wanted.isEmpty() || files.claimed(wanted) ? files.fresh(id) : wanted;
}

void giveEveryIdOnce(QVX_H_ProjectFileData& data) {
    const std::vector<QDomElement> groups = elementsOf(data.groups, tag::group);
    const std::vector<QDomElement> tasks = elementsOf(data.groups, tag::task);
    for (const std::vector<QDomElement>* elements : {&groups, &tasks}) {
        for (const QDomElement& element : *elements)
            data.meetId(intAttribute(idElement(element), tag::id));
    }
    const QStringList changed_groups = groupLines(giveEachIdOnce(data, groups).renumbered);
    const TaskLines changed_tasks = giveEachTaskIdAndFileOnce(data, tasks);
    QStringList text;
    if (!changed_groups.isEmpty())
        text << translated("Groups whose id another group holds, or that have none, got new ids:") << changed_groups;
    if (!changed_tasks.new_ids.isEmpty())
        text << translated(
                    "Tasks whose id another task holds, or that have none, got new ids and data files of their own:")
             << changed_tasks.new_ids;
    if (!changed_tasks.new_files.isEmpty())
        text << translated("Tasks whose data file another task uses got data files of their own:")
             << changed_tasks.new_files;
    if (!text.isEmpty())
        showProjectError(data.file_name + QStringLiteral("\n") + text.join('\n'));
}

}  // namespace qvx::h::project
