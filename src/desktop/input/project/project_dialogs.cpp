// The dialog data of tasks: dialogs, their pages and the pages' entries.

#include <algorithm>
#include <optional>
#include <set>
#include <unordered_map>

#include "project_data.h"
#include "qvx/h/constants.h"
#include "qvx/h/project_dialog.h"
#include "qvx/h/project_file.h"
#include "qvx/h/project_task.h"

using namespace qvx::h::project;

namespace {

/// Where the last entry was found, for every page of the process: dialogs read their entries in the order
/// they wrote them, so the next one is found at once.
int last_entry_position = 0;

/// Counts the dialogs renamed or removed through any handle, so that a task knows when a dialog it handed out may
/// no longer be the first of its name. One count for the process, as renames are few.
std::uint64_t dialog_changes = 0;

/// A count of the changes of one kind, entries or pages, that handles compare to learn whether the list they keep
/// still shows the document. The changes through a handle whose element lies in its file's document are counted in
/// the file, so that one file's changes leave the lists of another's handles standing; the changes through the
/// others are counted once for the process, and those handles keep no list. An element leaves its file's document
/// with its task deleted, replaced or moved into another file: the handles made before and after a move belong to
/// two files and see one another's changes through the count of the process.
struct ChangeCount {
    std::uint64_t QVX_H_ProjectFileData::*in_file;
    std::uint64_t outside = 0;
};
ChangeCount entry_changes{&QVX_H_ProjectFileData::entry_changes};
ChangeCount page_changes{&QVX_H_ProjectFileData::page_changes};

/// The counts a handle saw when it made its list.
struct CountsSeen {
    std::uint64_t in_file = 0;
    std::uint64_t outside = 0;
    bool operator==(const CountsSeen&) const = default;
};

/// The counts for a handle of `file` on `element`; none where the element lies outside the document of the file,
/// or the file is closed, so that the handle keeps no list.
std::optional<CountsSeen> countsFor(const ChangeCount& count, const std::weak_ptr<QVX_H_ProjectFileData>& file,
                                    const QDomNode& element) {
    const auto live = file.lock();
    if (!live || !inDocumentOf(element, live->document))
        return std::nullopt;
    return CountsSeen{(*live).*count.in_file, count.outside};
}

/// Counts a change made through a handle of `file` on `element`.
void countChange(ChangeCount& count, const std::weak_ptr<QVX_H_ProjectFileData>& file, const QDomNode& element) {
    if (const auto live = file.lock(); live && inDocumentOf(element, live->document))
        ++((*live).*count.in_file);
    else
        ++count.outside;
}

/// What a handle knows of its list: whether it still shows the document, and how to keep that true.
class ListState {
  public:
    explicit ListState(ChangeCount& count) : count_(count) {}

    /// Whether no change was counted since the list was made, and the handle may keep one.
    bool current(const std::weak_ptr<QVX_H_ProjectFileData>& file, const QDomNode& element) const {
        return seen_ && seen_ == countsFor(count_, file, element);
    }
    /// The list was made just now.
    void made(const std::weak_ptr<QVX_H_ProjectFileData>& file, const QDomNode& element) {
        seen_ = countsFor(count_, file, element);
    }
    /// Counts a change that the handle made; `shown` tells whether its list shows it.
    void changed(const std::weak_ptr<QVX_H_ProjectFileData>& file, const QDomNode& element, bool shown) {
        const bool was_current = current(file, element);
        countChange(count_, file, element);
        if (shown && was_current)
            made(file, element);
        else
            seen_.reset();
    }
    /// The handle's element is another one now: its list is to be made again.
    void forget() { seen_.reset(); }

  private:
    ChangeCount& count_;
    std::optional<CountsSeen> seen_;  // none while the list is to be made again
};

/// The descendants of `parent` named `tag` whose "name" attribute satisfies `wanted`, in document order.
template <typename Wanted>
std::vector<QDomElement> namedDescendants(const QDomElement& parent, const QString& tag, Wanted&& wanted) {
    std::vector<QDomElement> found;
    const QDomNodeList list = parent.elementsByTagName(tag);
    for (int i = 0; i < list.size(); ++i) {
        const QDomElement element = list.at(i).toElement();
        if (wanted(element.attribute(tag::name)))
            found.push_back(element);
    }
    return found;
}

QDomElement firstNamed(const QDomElement& parent, const QString& tag, const QString& name) {
    const auto found = namedDescendants(parent, tag, [&](const QString& candidate) { return candidate == name; });
    return found.empty() ? QDomElement() : found.front();
}

/// Whether `node` lies inside `ancestor`.
bool isWithin(const QDomNode& node, const QDomElement& ancestor) {
    for (QDomNode parent = node.parentNode(); !parent.isNull(); parent = parent.parentNode())
        if (parent == ancestor)
            return true;
    return false;
}

void removeElements(const std::vector<QDomElement>& elements) {
    for (auto element = elements.rbegin(); element != elements.rend(); ++element)
        element->parentNode().removeChild(*element);
}

/// A new element `tag` named `name`, appended to `parent`; nothing unless the file lives.
QDomElement appendNamed(QDomElement parent, const QString& tag, const QString& name,
                        const std::weak_ptr<QVX_H_ProjectFileData>& file) {
    if (parent.isNull() || file.expired())
        return {};
    QDomElement element = parent.ownerDocument().createElement(tag);
    element.setAttribute(tag::name, name);
    parent.appendChild(element);
    return element;
}

/// The element in `now` that stands where `element` stood in `before`: a descendant of the same tag and name with
/// as many of that name in front of it. Null where `now` holds fewer of the name.
QDomElement samePlace(const QDomElement& element, const QDomElement& before, const QDomElement& now) {
    const QString name = element.attribute(tag::name);
    const auto named = [&](const QString& candidate) { return candidate == name; };
    const auto was = namedDescendants(before, element.tagName(), named);
    const auto place = std::find(was.begin(), was.end(), element);
    if (place == was.end())
        return {};
    const auto is = namedDescendants(now, element.tagName(), named);
    const auto index = static_cast<std::size_t>(place - was.begin());
    return index < is.size() ? is[index] : QDomElement();
}

/// The task element that a dialog handle's element was found in. An undo puts a copy of a task's element, or of its
/// group's, in the document in its place, and the live task takes the copy: the handle then finds its element again
/// in the copy, as the task does, rather than read and write the element that left the document.
struct TaskPlace {
    std::weak_ptr<QVX_H_ProjectTaskData> task;
    QDomElement task_element;

    /// Whether the handle has its element: true where the task's element is the one it was found in, else where
    /// `take(copy)` finds and takes the handle's element in the task's new one. A handle whose element the copy
    /// lacks looks again at its next call, as a later redo may bring it back.
    template <typename Take>
    bool follow(Take&& take) {
        const auto live = task.lock();
        if (!live || live->element == task_element)
            return true;
        if (!take(live->element))
            return false;
        task_element = live->element;
        return true;
    }
};

}  // namespace

// Dialogs.

struct QVX_H_ProjectDialog::Record {
    std::weak_ptr<QVX_H_ProjectFileData> file;
    QDomElement element;
    /// The pages of each name, in document order: a program that reads or writes one page at a time looked for
    /// each through the whole dialog, entries included. Made again where another handle changed the pages.
    std::unordered_map<QString, std::vector<QDomElement>> pages_of_name;
    ListState state{page_changes};
    TaskPlace place;

    bool current() const { return state.current(file, element); }

    /// Whether the dialog still has an element, found again where an undo put a copy of its task back.
    bool located() {
        return place.follow([&](const QDomElement& copy) {
            const QDomElement found = samePlace(element, place.task_element, copy);
            if (found.isNull())
                return false;
            element = found;
            pages_of_name.clear();
            state.forget();
            return true;
        });
    }

    /// Whether `page` is still one of this dialog's pages and named `name`: a page that another program nested in
    /// an entry goes with the entry, which counts no page change.
    bool holds(const QDomElement& page, const QString& name) const {
        return page.attribute(tag::name) == name && isWithin(page, element);
    }

    /// The first page of that name, or a null element.
    QDomElement first(const QString& name) {
        if (!current())
            refresh();
        if (const QDomElement page = indexed(name); page.isNull() || holds(page, name))
            return page;
        refresh();
        return indexed(name);
    }

    /// The first page of that name as the index has it.
    QDomElement indexed(const QString& name) const {
        const auto named = pages_of_name.find(name);
        return named == pages_of_name.end() ? QDomElement() : named->second.front();
    }

    void refresh() {
        pages_of_name.clear();
        for (QDomElement& page : namedDescendants(element, tag::page, [](const QString&) { return true; }))
            pages_of_name[page.attribute(tag::name)].push_back(std::move(page));
        state.made(file, element);
    }

    /// Counts a change of the pages that this handle made; `shown` tells whether `pages_of_name` shows it.
    void countChange(bool shown) { state.changed(file, element, shown); }

    /// A page appended to the dialog, the last in document order.
    QDomElement added(QDomElement page) {
        if (page.isNull())
            return page;
        const bool wasCurrent = current();
        if (wasCurrent)
            pages_of_name[page.attribute(tag::name)].push_back(page);
        countChange(wasCurrent);
        return page;
    }

    /// Takes the first page of that name out of the document and of the index.
    void removeFirst(const QString& name) {
        QDomElement page = first(name);
        if (page.isNull())
            return;
        // Pages inside the removed one go with it.
        const bool heldPages = !page.elementsByTagName(tag::page).isEmpty();
        page.parentNode().removeChild(page);
        std::vector<QDomElement>& named = pages_of_name[name];
        named.erase(named.begin());
        if (named.empty())
            pages_of_name.erase(name);
        countChange(!heldPages);
    }
};

QVX_H_ProjectDialog::QVX_H_ProjectDialog(std::weak_ptr<QVX_H_ProjectFileData> file, QDomElement element)
    : record_(std::make_shared<Record>()) {
    record_->file = std::move(file);
    record_->element = std::move(element);
}

// Tasks' dialogs.

QVX_H_ProjectDialog QVX_H_ProjectTask::getDialog(const QString& name) const {
    if (!d)
        return {};
    // One handed out is still the first of its name while no dialog was renamed or removed, unless it went with
    // an entry that another program had put it in, or the task was deleted or moved into another file since.
    if (const auto handed = d->dialogs_handed.find(name); handed != d->dialogs_handed.end()) {
        const QVX_H_ProjectDialog::Record& record = *handed->second.dialog.record_;
        if (handed->second.dialog_changes == dialog_changes && record.element.attribute(tag::name) == name &&
            isWithin(record.element, d->element) && record.file.lock() == d->liveFile())
            return handed->second.dialog;
    }
    QDomElement dialog = firstNamed(d->element, tag::dlgdata, name);
    if (dialog.isNull())
        dialog = appendNamed(d->element, tag::dlgdata, name, d->file);
    QVX_H_ProjectDialog made(d->file, dialog);
    made.record_->place = {d, d->element};
    if (!dialog.isNull())
        d->dialogs_handed[name] = {made, dialog_changes};
    return made;
}

void QVX_H_ProjectTask::deleteDialog(const QString& name) {
    if (!d)
        return;
    if (QDomElement dialog = firstNamed(d->element, tag::dlgdata, name); !dialog.isNull()) {
        dialog.parentNode().removeChild(dialog);
        ++dialog_changes;
    }
}

QString QVX_H_ProjectDialog::getName() const {
    return getAttribut(tag::name);
}

void QVX_H_ProjectDialog::setName(const QString& name) {
    setAttribut(tag::name, name);
}

QString QVX_H_ProjectDialog::getAttribut(const QString& name) const {
    return live() ? record_->element.attribute(name) : qvx::h::project_text::unassigned;
}

void QVX_H_ProjectDialog::setAttribut(const QString& name, const QString& value) {
    if (!live() || record_->element.isNull())
        return;
    record_->element.setAttribute(name, value);
    // A new name may make another dialog the first of the old one, or this the first of the new one.
    if (name == tag::name)
        ++dialog_changes;
}

bool QVX_H_ProjectDialog::live() const {
    return record_ && record_->located();
}

QVX_H_ProjectDialogPage QVX_H_ProjectDialog::getDialogPage(const QString& name) const {
    if (!live())
        return {};
    QDomElement page = record_->first(name);
    if (page.isNull())
        page = record_->added(appendNamed(record_->element, tag::page, name, record_->file));
    return pageHandle(page);
}

QVX_H_ProjectDialogPage QVX_H_ProjectDialog::addDialogPage(const QString& name) const {
    if (!live())
        return {};
    return pageHandle(record_->added(appendNamed(record_->element, tag::page, name, record_->file)));
}

void QVX_H_ProjectDialog::getDialogPagesLike(const QString& prefix, std::vector<QVX_H_ProjectDialogPage>& pages) const {
    pages.clear();
    if (!live())
        return;
    for (const QDomElement& page :
         namedDescendants(record_->element, tag::page, [&](const QString& name) { return name.startsWith(prefix); }))
        pages.push_back(pageHandle(page));
}

void QVX_H_ProjectDialog::deletePage(const QString& name) {
    if (!live())
        return;
    record_->removeFirst(name);
}

void QVX_H_ProjectDialog::deletePages() {
    deletePagesLike(QString());
}

void QVX_H_ProjectDialog::deletePagesLike(const QString& prefix) {
    deletePagesWhere([&](const QString& name) { return name.startsWith(prefix); });
}

void QVX_H_ProjectDialog::deletePagesWhere(const std::function<bool(const QString& name)>& doomed) {
    if (!live())
        return;
    removeElements(namedDescendants(record_->element, tag::page, doomed));
    record_->countChange(false);
}

// Pages.

struct QVX_H_ProjectDialogPage::Record {
    /// An entry element with its name and its text as stored. A read compares names and takes a value that lie
    /// side by side in memory instead of reaching into the elements of the whole page, whose nodes a large
    /// document spreads over many megabytes. Every change of a page's entries goes through a handle, which
    /// counts it, so that the lists of the other handles are made again.
    struct Entry {
        QDomElement element;
        QString name;
        QString text;
        bool removed = false;  // deleted since the list was made; it keeps its place, so that the others keep theirs
    };

    std::weak_ptr<QVX_H_ProjectFileData> file;
    QDomElement element;
    std::vector<Entry> entries;  // as found by the last refresh
    /// The places in `entries` of the live entries of each name: a dialog reads and writes every value of a page,
    /// and a search through the list for each took the square of the page's entries. A set, so that deleting the
    /// entries of one name one by one does not move the places left each time.
    std::unordered_map<QString, std::set<std::size_t>> places_of_name;
    ListState state{entry_changes};
    /// For a page of a task's dialog: the task and the dialog element it was found in.
    TaskPlace place;
    QDomElement dialog_element;

    /// Whether the page still has an element, found again where an undo put a copy of its task back.
    bool located() {
        return place.follow([&](const QDomElement& copy) {
            const QDomElement dialog = samePlace(dialog_element, place.task_element, copy);
            const QDomElement found = dialog.isNull() ? QDomElement() : samePlace(element, dialog_element, dialog);
            if (found.isNull())
                return false;
            element = found;
            dialog_element = dialog;
            entries.clear();
            places_of_name.clear();
            state.forget();
            return true;
        });
    }

    /// Whether `entries` still shows the page: no handle changed an entry since it was made.
    bool current() const { return state.current(file, element); }

    const std::vector<Entry>& currentEntries() {
        if (!current()) {
            entries.clear();
            places_of_name.clear();
            for (QDomElement& entry : namedDescendants(element, tag::entry, [](const QString&) { return true; }))
                append(std::move(entry));
            state.made(file, element);
        }
        return entries;
    }

    void append(QDomElement entry) {
        const QString name = entry.attribute(tag::name);
        const QString text = elementText(entry);
        places_of_name[name].insert(places_of_name[name].end(), entries.size());
        // Copies made here, not shared with the document, so that the names and texts of a list lie together.
        entries.push_back(
            {std::move(entry), QString(name.constData(), name.size()), QString(text.constData(), text.size())});
    }

    /// Takes the entry at `place` out of the document and of the list; false where the list no longer shows the
    /// page, as where another program's file held entries inside it, which went with it.
    bool remove(std::size_t place) {
        Entry& entry = entries[place];
        const bool held_entries = !entry.element.elementsByTagName(tag::entry).isEmpty();
        entry.element.parentNode().removeChild(entry.element);
        const auto named = places_of_name.find(entry.name);
        named->second.erase(place);
        if (named->second.empty())
            places_of_name.erase(named);
        entry = Entry{{}, {}, {}, true};
        return !held_entries;
    }

    /// Counts a change of the page's entries that this handle made; `shown` tells whether `entries` shows it.
    void countChange(bool shown) { state.changed(file, element, shown); }

    /// The first entry of that name from `start` on, by its place in the list.
    std::optional<std::size_t> find(const QString& name, std::size_t start) {
        currentEntries();
        const auto named = places_of_name.find(name);
        if (named == places_of_name.end())
            return std::nullopt;
        const auto place = named->second.lower_bound(start);
        return place == named->second.end() ? std::nullopt : std::optional(*place);
    }
};

QVX_H_ProjectDialogPage QVX_H_ProjectDialog::pageHandle(QDomElement page) const {
    QVX_H_ProjectDialogPage made(record_->file, std::move(page));
    made.record_->place = record_->place;
    made.record_->dialog_element = record_->element;
    return made;
}

QVX_H_ProjectDialogPage::QVX_H_ProjectDialogPage(std::weak_ptr<QVX_H_ProjectFileData> file, QDomElement element)
    : record_(std::make_shared<Record>()) {
    record_->file = std::move(file);
    record_->element = std::move(element);
}

bool QVX_H_ProjectDialogPage::live() const {
    return record_ && record_->located();
}

QString QVX_H_ProjectDialogPage::getName() const {
    return getAttribut(tag::name);
}

QString QVX_H_ProjectDialogPage::getAttribut(const QString& name) const {
    return live() ? record_->element.attribute(name) : qvx::h::project_text::unassigned;
}

void QVX_H_ProjectDialogPage::setAttribut(const QString& name, const QString& value) {
    if (!live() || record_->element.isNull())
        return;
    record_->element.setAttribute(name, value);
    // A new name moves the page in the dialogs' name indexes.
    if (name == tag::name)
        countChange(page_changes, record_->file, record_->element);
}

QString QVX_H_ProjectDialogPage::getEntry(const QString& name, const QString& default_value) const {
    if (!live())
        return qvx::h::project_text::unassigned;
    const auto start = static_cast<std::size_t>(std::max(last_entry_position, 0));
    std::optional<std::size_t> found = record_->find(name, start);
    if (!found && start > 0) {
        last_entry_position = 0;
        found = record_->find(name, 0);
    }
    if (!found)
        return qvx_h_getXmlText(default_value);
    last_entry_position = static_cast<int>(*found);
    return qvx_h_getXmlText(record_->entries[*found].text);
}

void QVX_H_ProjectDialogPage::setEntry(const QString& name, const QString& value) {
    if (!live())
        return;
    if (const auto found = record_->find(name, 0)) {
        Record::Entry& entry = record_->entries[*found];
        entry.text = qvx_h_genXmlText(value);
        setElementText(entry.element, entry.text);
        record_->countChange(true);
    } else {
        addEntry(name, value);
    }
}

void QVX_H_ProjectDialogPage::addEntry(const QString& name, const QString& value) {
    if (!live())
        return;
    QDomElement entry = appendNamed(record_->element, tag::entry, name, record_->file);
    if (entry.isNull())
        return;
    entry.appendChild(entry.ownerDocument().createTextNode(qvx_h_genXmlText(value)));
    // An entry added at the end keeps a current list in document order, so it is appended rather than re-read.
    const bool current = record_->current();
    if (current)
        record_->append(entry);
    record_->countChange(current);
}

void QVX_H_ProjectDialogPage::getEntrysLike(const QString& prefix, std::vector<QString>& values) const {
    if (!live())
        return;
    for (const Record::Entry& entry : record_->currentEntries()) {
        if (!entry.removed && entry.name.startsWith(prefix))
            values.push_back(qvx_h_getXmlText(entry.text));
    }
}

void QVX_H_ProjectDialogPage::deleteEntry(const QString& name) {
    if (!live())
        return;
    if (const auto found = record_->find(name, 0)) {
        record_->countChange(record_->remove(*found));
    }
}
