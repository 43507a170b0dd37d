#pragma once
// The shared state behind a project file and the objects of its groups and tasks.

#include <QDomDocument>
#include <QDomElement>
#include <QDomText>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>

#include "platform/file_stamp.h"
#include "project_messages.h"
#include "qvx/h/project_dialog.h"
#include "qvx/h/tasks.h"

struct QVX_H_ProjectTaskData;
struct QVX_H_ProjectTaskGroupData;

struct QVX_H_ProjectFileData {
    int id_counter = 0;  ///< the highest group or task id handed out or met
    /// Set when the file did not parse, to the file its name reached then: the document holds what the parser made of
    /// it and is never written over that file.
    QString unparsed_file;
    QString program_name;
    QString program_version;
    QString file_name;
    /// The file `file_name` reached as it was read, named or saved, its links followed then: a save writes there,
    /// also where a link in the name leads elsewhere since. Empty where the name reached no file.
    QString read_file;
    /// The file as it stood when the project was read from it, or when the project last wrote it: a save refuses to
    /// write over it once another program has written it, or put another file in its place, since. None where the
    /// name reached no file then, or was changed since.
    std::optional<qvx::h::platform::FileStamp> read_stamp;
    QDomDocument document;
    QDomElement info, accesses, qdbase, groups;
    QDomText current_access_date;
    /// Count the changes of dialog pages' entries (added, removed or given a new value) and of dialogs' pages (added,
    /// renamed or removed) made through handles whose elements lie in this file's document, so that a handle knows
    /// when another one changed what it keeps a list of.
    std::uint64_t entry_changes = 0;
    std::uint64_t page_changes = 0;
    /// Counts a task or group brought into the document from another file's, or from none. The changes made to
    /// its pages while it lay elsewhere were counted there, so the handles that listed them while it lay here
    /// before must make their lists again.
    void countArrival() {
        ++entry_changes;
        ++page_changes;
    }
    // The live objects by id. The maps do not own them: an expired entry is no object.
    std::map<int, std::weak_ptr<QVX_H_ProjectTaskData>> task_registry;
    std::map<int, std::weak_ptr<QVX_H_ProjectTaskGroupData>> group_registry;

    /// The id above every id handed out or met; none when no id is left above them.
    std::optional<int> nextId() {
        if (id_counter == std::numeric_limits<int>::max())
            return std::nullopt;
        return ++id_counter;
    }
    void meetId(int id) { id_counter = std::max(id_counter, id); }
    std::shared_ptr<QVX_H_ProjectTaskData> liveTask(int id) const;
    std::shared_ptr<QVX_H_ProjectTaskGroupData> liveGroup(int id) const;
};

struct QVX_H_ProjectTaskGroupData {
    std::weak_ptr<QVX_H_ProjectFileData> file;
    QDomElement element;
    QDomElement tasks;
    int id = 0;
    QVX_H_Task internal_id = 0;

    std::shared_ptr<QVX_H_ProjectFileData> liveFile() const { return file.lock(); }
    /// The object for a group element of `file`: the live one of its id, else a new one, registered.
    static std::shared_ptr<QVX_H_ProjectTaskGroupData> forElement(const std::shared_ptr<QVX_H_ProjectFileData>& file,
                                                                  const QDomElement& element);
    /// Reads id, kind and tasks element from `element`.
    void bind(const QDomElement& group_element);
    /// The tasks element; one is appended to a group element that lacks it (a file edited by hand), so that
    /// tasks placed there reach the document.
    QDomElement& tasksElement();
};

struct QVX_H_ProjectTaskData {
    std::weak_ptr<QVX_H_ProjectFileData> file;
    std::shared_ptr<QVX_H_ProjectTaskGroupData> group;
    QDomElement element;
    int id = 0;
    QVX_H_Task internal_id = 0;
    /// A dialog handed out, with the count of dialog changes then.
    struct HandedDialog {
        QVX_H_ProjectDialog dialog;
        std::uint64_t dialog_changes = 0;
    };
    /// The dialogs handed out by name, so that every handle of one shares its index of page names: a program that
    /// asks for the dialog at each page it reads or writes otherwise looked through the whole task each time.
    std::map<QString, HandedDialog> dialogs_handed;

    std::shared_ptr<QVX_H_ProjectFileData> liveFile() const { return file.lock(); }
    /// The object for a task element of `group`: the live one of its id, else a new one, registered; a group
    /// of no live file gives a detached object of id 0.
    static std::shared_ptr<QVX_H_ProjectTaskData> forElement(const std::shared_ptr<QVX_H_ProjectTaskGroupData>& group,
                                                             const QDomElement& element);
    void attach(const std::shared_ptr<QVX_H_ProjectFileData>& to, const std::shared_ptr<QVX_H_ProjectTaskData>& self);
};

namespace qvx::h::project {

/// The element and attribute names of the format.
namespace tag {
inline const QString project = QStringLiteral("project");
inline const QString info = QStringLiteral("info");
inline const QString accesses = QStringLiteral("accesses");
inline const QString access = QStringLiteral("access");
inline const QString qdbase = QStringLiteral("qdbase");
inline const QString groups = QStringLiteral("groups");
inline const QString group = QStringLiteral("group");
inline const QString tasks = QStringLiteral("tasks");
inline const QString task = QStringLiteral("task");
inline const QString name = QStringLiteral("name");
inline const QString function = QStringLiteral("function");
inline const QString file = QStringLiteral("file");
inline const QString dlgdata = QStringLiteral("dlgdata");
inline const QString page = QStringLiteral("page");
inline const QString entry = QStringLiteral("entry");
inline const QString date = QStringLiteral("date");
inline const QString id = QStringLiteral("id");
inline const QString internal_id = QStringLiteral("internal_id");
inline const QString open = QStringLiteral("open");
inline const QString state = QStringLiteral("state");
inline const QString save = QStringLiteral("save");
}  // namespace tag

/// The first direct child element of that name; null when there is none.
QDomElement firstChild(const QDomElement& parent, const QString& name);
/// The data of the element's first text node; empty when it has none.
QString elementText(const QDomElement& element);
/// Sets the data of the element's first text node, making one when it has none; a null element is left.
void setElementText(QDomElement element, const QString& text);
/// A new element `name` with one text node holding `text`, appended to `parent`.
QDomElement appendTextElement(QDomElement parent, const QString& name, const QString& text);
/// The integer of an attribute; 0 when it is missing or no number.
int intAttribute(const QDomElement& element, const QString& name);
/// The "open" attribute: true when missing or empty, else whether it begins with "1".
bool openAttribute(const QDomElement& element);
void setOpenAttribute(QDomElement element, bool open);
/// Whether `node` lies in its document's tree.
bool inDocument(const QDomNode& node);
/// Whether `node` lies in the tree of `document`.
bool inDocumentOf(const QDomNode& node, const QDomDocument& document);
QString now();
/// The user name of the environment, else "unknown user".
QString userName();

}  // namespace qvx::h::project

namespace qvx::h::project {

/// Takes a task out of its file's registry and its group's tasks element; it keeps its element and group.
void removeTask(const std::shared_ptr<QVX_H_ProjectTaskData>& task);
/// Raises the file's id counter to every group and task id of its document, and gives a new id to each group or
/// task whose id another of its kind holds before it, or that is not above 0; a task given one also gets a data
/// file of its own. Says which in a message.
void giveEveryIdOnce(QVX_H_ProjectFileData& data);
/// `wanted` as the data file of the task of `id` when no task of the document uses that file, else a new one that no
/// task names and the project's folder does not hold.
QString dataFileNoTaskUses(const QVX_H_ProjectFileData& data, const QString& wanted, int id);
/// The "file" element of a task element, appended when it has none.
QDomElement madeFileElement(QDomElement task);
/// The data file of task `id` whose entry names none: the project's base name and the id, "pier_007.dat".
QString defaultDataFile(const QVX_H_ProjectFileData& file, int id);
/// Says that no id is left for a new group or task.
void reportNoIdLeft();
/// Names a listed group or task that has none ("" or "[-]") after its kind in the task table.
void nameAfterKind(const QVX_H_ProjectTaskGroupData& group);
void nameAfterKind(const QVX_H_ProjectTaskData& task);

}  // namespace qvx::h::project
