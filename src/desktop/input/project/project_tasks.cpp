// The task handle: names, state word, save position, data file and copies of a task of a project file.

#include <QDir>
#include <QFileInfo>

#include "project_data.h"
#include "qvx/h/project_file.h"

using namespace qvx::h::project;

namespace {

// The low eight bits of the state word hold the state, the bits above them the flags: 0x203 is
// state 3 with flag 0x200.
constexpr int state_byte = 0xFF;
const QString default_save_position = QStringLiteral("xml");

}  // namespace

// Copies of a handle share one data object, so a change through one shows in the others. Null data
// is allowed: getters then give 0, false or empty values, and setters do nothing.
QVX_H_ProjectTask::QVX_H_ProjectTask(std::shared_ptr<QVX_H_ProjectTaskData> data) : d(std::move(data)) {}

int QVX_H_ProjectTask::id() const {
    return d ? d->id : 0;
}

int QVX_H_ProjectTask::groupId() const {
    return d && d->group ? d->group->id : 0;
}

QVX_H_Task QVX_H_ProjectTask::internalID() const {
    if (!d)
        return 0;
    // 0 stands for "not set". The kind is then worked out from the function name at each call and
    // not kept, so it follows a changed name.
    return d->internal_id != 0 ? d->internal_id : qvx_h_getTaskIdFromName(getFunction());
}

void QVX_H_ProjectTask::setInternalID(QVX_H_Task kind) {
    if (d)
        d->internal_id = kind;
}

QString QVX_H_ProjectTask::getName() const {
    return d ? elementText(firstChild(d->element, tag::name)) : QString();
}

void QVX_H_ProjectTask::setName(const QString& name) {
    // A name that is not accepted leaves the old one in place, without telling the caller.
    if (d && acceptedName(name))
        setElementText(firstChild(d->element, tag::name), name);
}

QString QVX_H_ProjectTask::getFunction() const {
    return d ? elementText(firstChild(d->element, tag::function)) : QString();
}

bool QVX_H_ProjectTask::isOpen() const {
    return d && openAttribute(firstChild(d->element, tag::function));
}

void QVX_H_ProjectTask::setOpen(bool open) {
    if (d)
        setOpenAttribute(firstChild(d->element, tag::function), open);
}

namespace {

int stateWord(const QDomElement& task) {
    return intAttribute(firstChild(task, tag::function), tag::state);
}

void storeStateWord(const QDomElement& task, int word) {
    QDomElement function = firstChild(task, tag::function);
    if (function.isNull())
        return;
    // A word of 0 is stored as no attribute at all.
    if (word != 0)
        function.setAttribute(tag::state, word);
    else
        function.removeAttribute(tag::state);
}

}  // namespace

int QVX_H_ProjectTask::getState() const {
    return d ? stateWord(d->element) & state_byte : 0;
}

int QVX_H_ProjectTask::getStateFlags() const {
    return d ? stateWord(d->element) & ~state_byte : 0;
}

// State 0 drops the flags along with the state. Any other state keeps them: on the word 0x203,
// setState(5) stores 0x205, while setState(0) removes the attribute.
void QVX_H_ProjectTask::setState(int state) {
    if (d)
        storeStateWord(d->element, state != 0 ? state | getStateFlags() : 0);
}

void QVX_H_ProjectTask::addStateFlags(int flags) {
    // The flags already set are merged in by setState: adding 0x100 to 0x203 passes 0x103, and
    // 0x303 is stored.
    setState(flags | getState());
}

// The flags belong to callers elsewhere, and this is their way to clear flags under a state.
void QVX_H_ProjectTask::removeStateFlags(int flags) {
    if (d)
        storeStateWord(d->element, getState() & ~flags);
}

QString QVX_H_ProjectTask::getSavePosition() const {
    if (!d)
        return {};
    const QString position = firstChild(d->element, tag::function).attribute(tag::save);
    // A missing function element, a missing attribute and an empty one all read as the default.
    return position.isEmpty() ? default_save_position : position;
}

void QVX_H_ProjectTask::setSavePosition(const QString& position) {
    if (!d)
        return;
    QDomElement function = firstChild(d->element, tag::function);
    // The default is stored as no attribute, which getSavePosition reads back as the same value.
    if (position == default_save_position)
        function.removeAttribute(tag::save);
    else if (!function.isNull())
        function.setAttribute(tag::save, position);
}

namespace {

/// The task's "file" element; made (appended) when missing, asked to and the task is of a live file.
QDomElement fileElement(const QVX_H_ProjectTaskData& task, bool make) {
    return make && task.liveFile() ? madeFileElement(task.element) : firstChild(task.element, tag::file);
}

/// The folder of the project file in native separators; empty for a project not yet saved, which has none.
QString projectFolder(const QVX_H_ProjectFileData& file) {
    if (file.file_name.isEmpty())
        return {};
    return QDir::toNativeSeparators(QFileInfo(file.file_name).absolutePath());
}

}  // namespace

namespace qvx::h::project {

// Returns the element already there on later calls, so a task does not gain a second one here. A
// null task gives a null element.
QDomElement madeFileElement(QDomElement task) {
    QDomElement file = firstChild(task, tag::file);
    if (file.isNull() && !task.isNull()) {
        file = task.ownerDocument().createElement(tag::file);
        task.appendChild(file);
    }
    return file;
}

QString defaultDataFile(const QVX_H_ProjectFileData& file, int id) {
    // Only the last suffix is cut and the id is padded to three digits: "plan.v2.xyz" with id 7
    // gives "plan.v2_007.dat". Longer ids keep all their digits.
    return QFileInfo(file.file_name).completeBaseName() + QString::asprintf("_%03d.dat", id);
}

}  // namespace qvx::h::project

QString QVX_H_ProjectTask::getFile() const {
    if (!d)
        return {};
    const QString name = fileElement(*d, false).attribute(tag::name);
    if (!name.isEmpty())
        return name;
    // The default name is derived, not stored, so it changes when the project gets another file
    // name.
    const auto file = d->liveFile();
    return file ? defaultDataFile(*file, d->id) : QString("");
}

void QVX_H_ProjectTask::setFile(const QString& name) {
    if (d)
        fileElement(*d, true).setAttribute(tag::name, name);
}

// The path may end in the default name and is not checked for existence; isFileAvailable looks at
// the disk, and accepts a stored name only.
QString QVX_H_ProjectTask::getFileWithPath() const {
    const QString name = getFile();
    const auto file = d ? d->liveFile() : nullptr;
    const QString folder = file ? projectFolder(*file) : QString();
    if (name.isEmpty() || folder.isEmpty())
        return QString("");
    return folder + QDir::separator() + name;
}

bool QVX_H_ProjectTask::isFileAvailable() const {
    const auto file = d ? d->liveFile() : nullptr;
    if (!file)
        return false;
    const QString name = fileElement(*d, false).attribute(tag::name);
    const QString folder = projectFolder(*file);
    // A folder of that name holds no data.
    return !name.isEmpty() && !folder.isEmpty() && QFileInfo(folder + QDir::separator() + name).isFile();
}

QString QVX_H_ProjectTask::getFileContent() const {
    return d ? elementText(fileElement(*d, false)) : QString("");
}

void QVX_H_ProjectTask::setFileContent(const QString& content) {
    if (d)
        setElementText(fileElement(*d, true), content);
}

QDateTime QVX_H_ProjectTask::getFileDate() const {
    if (!d)
        return {};
    // A missing or unreadable date gives an invalid QDateTime.
    return QDateTime::fromString(fileElement(*d, true).attribute(tag::date), Qt::ISODate);
}

void QVX_H_ProjectTask::setFileDate(const QDateTime& date) {
    // This format has no milliseconds, so a date read back can differ from the one passed in by a
    // fraction of a second.
    if (d)
        fileElement(*d, true).setAttribute(tag::date, date.toString(Qt::ISODate));
}

namespace {

int siblingTaskId(const QVX_H_ProjectTaskData& task, const QDomNode& sibling) {
    // Only the directly adjacent node counts: an XML comment between two tasks gives 0, as the end
    // of the list does.
    if (sibling.isNull() || !sibling.isElement() || !task.group)
        return 0;
    return QVX_H_ProjectTaskData::forElement(task.group, sibling.toElement())->id;
}

}  // namespace

int QVX_H_ProjectTask::nextSiblingId() const {
    return d ? siblingTaskId(*d, d->element.nextSibling()) : 0;
}

int QVX_H_ProjectTask::prevSiblingId() const {
    return d ? siblingTaskId(*d, d->element.previousSibling()) : 0;
}

QVX_H_ProjectTask QVX_H_ProjectTask::clone() const {
    if (!d || !d->liveFile())
        return {};
    auto copy = std::make_shared<QVX_H_ProjectTaskData>();
    copy->group = d->group;
    // The deep copy has no parent, so edits to it stay out of the project until replace() brings
    // them in, and its sibling ids are 0. The id is kept because replace() demands equal ids.
    copy->element = d->element.cloneNode(true).toElement();
    copy->id = d->id;
    copy->internal_id = d->internal_id;
    return QVX_H_ProjectTask(copy);
}

bool QVX_H_ProjectTask::replace(QVX_H_ProjectTask& other) {
    if (!d || !other.d || d == other.d || d->id != other.d->id)
        return false;
    // Importing makes a deep copy owned by this document, so `other` keeps its own element and
    // later edits to it do not show here.
    const QDomElement copy = d->element.ownerDocument().importNode(other.d->element, true).toElement();
    // An element no longer in the document has no place to fill; then just the handle's data takes
    // the copy.
    if (inDocument(d->element))
        d->element.parentNode().replaceChild(copy, d->element);
    // Without this, handles sharing the data would go on editing the element just taken out.
    d->element = copy;
    return true;
}
