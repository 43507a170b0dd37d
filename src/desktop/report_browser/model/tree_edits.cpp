// Changes of the report tree by the user: removing entries, inserting pictures, texts and the table of
// contents, appending a pasted graphic file and moving entries, each announced to the views.

#include <algorithm>
#include <cmath>
#include <utility>

#include "pgrview/rpq_model.h"
#include "qvx/q/qt_text.h"
#include "qvx/qt/error_messages.h"
#include "qvx/qt/file_names.h"

namespace {

constexpr int picture_object_code = 29;
constexpr int text_object_code = 31;
constexpr int first_text_code = 2;
constexpr int further_text_code = 48;
constexpr int further_text_high = 4;

int millimetres(int pixels, int dotsPerMetre) {
    return dotsPerMetre > 0 ? static_cast<int>(std::lround(pixels * 1000.0 / dotsPerMetre)) : pixels;
}

/// The nodes below `root` that were read from `file`.
std::vector<RpqNode*> nodesOf(RpqNode* root, const RpqFile* file) {
    std::vector<RpqNode*> nodes = rpqFlatten(root);
    std::erase_if(nodes, [file](RpqNode* node) { return node->file != file; });
    return nodes;
}

bool holdsAnyModuleOf(RpqNode* root, const RpqFile* file) {
    const std::vector<RpqNode*> nodes = nodesOf(root, file);
    return std::any_of(nodes.begin(), nodes.end(), [](RpqNode* node) { return node->is(RpqFlag::module); });
}

bool holdsPicture(RpqNode* node) {
    const std::vector<RpqNode*> below = rpqFlatten(node);
    return std::any_of(below.begin(), below.end(), [](RpqNode* each) { return each->is(RpqFlag::picture); });
}

}  // namespace

bool RpqModel::isRemovable(const QModelIndex& index) const {
    if (!index.isValid()) return false;
    const RpqNode* node = nodeOf(index);
    if (node->is(RpqFlag::contents) || node->is(RpqFlag::userText)) return true;
    if (node->is(RpqFlag::userPicture) && node->is(RpqFlag::image)) return true;
    return node->is(RpqFlag::module) && node->file && (node->file->flags & RpqFile::TemporaryCopy);
}

void RpqModel::rebuildPictures(RpqNode* top) {
    if (!top || top == root_.get()) return;
    top->pictures.clear();
    for (RpqNode* node : rpqFlatten(top))
        if (node->is(RpqFlag::picture)) top->pictures.push_back(node);
}

void RpqModel::removeEntry(const QModelIndex& index, bool onlyRemovable) {
    if (!index.isValid() || (onlyRemovable && !isRemovable(index))) return;
    RpqNode* node = nodeOf(index);
    RpqNode* module = node->module();
    RpqNode* top = node->parent == root_.get() ? nullptr : node->topLevel();
    const bool hadPictures = node->is(RpqFlag::picture) || node->is(RpqFlag::module) || holdsPicture(node);
    RpqFile* file = node->file;
    takeNode(node);
    if (top) rebuildPictures(top);
    std::erase(root_->pictures, node);
    dropCaches();
    if (file) dropPastedFileWithoutModule(file);
    if (hadPictures) emit signalResetProxy();
    emit signalModelChanged(module == node ? nullptr : module);
}

void RpqModel::dropTopLevelNodesOf(const RpqFile* file) {
    for (auto row = static_cast<int>(root_->children.size()) - 1; row >= 0; --row) {
        RpqNode* top = root_->children[row].get();
        if (top->file != file) continue;
        std::erase(root_->pictures, top);
        root_->takeChild(row);
    }
    dropCaches();
}

bool RpqModel::dropPastedFileWithoutModule(RpqFile* file) {
    if (!(file->flags & RpqFile::TemporaryCopy) || holdsAnyModuleOf(root_.get(), file)) return false;
    // A chapter group of the graphic that nothing was moved into would stay as an entry nobody can remove.
    for (auto row = static_cast<int>(root_->children.size()) - 1; row >= 0; --row) {
        RpqNode* top = root_->children[row].get();
        if (top->file == file && top->children.empty()) takeNode(top);
    }
    dropCaches();
    // The graphic's file is one of the report's, which "Save as" offers, only while an entry of it is.
    if (!nodesOf(root_.get(), file).empty()) return false;
    if (!file->givenTitle.isEmpty() && reading.reportTitle == file->givenTitle) passOnGivenTitle(file);
    return removeFile(file);
}

void RpqModel::passOnGivenTitle(RpqFile* file) {
    // Another copy of the same graphic, still in the report by any name, gives the report that title too.
    const auto copy = std::find_if(files_.begin(), files_.end(), [file](const auto& other) {
        return other.get() != file && (other->flags & RpqFile::TemporaryCopy) && other->isFile(file->path);
    });
    if (copy != files_.end())
        (*copy)->givenTitle = file->givenTitle;
    else
        reading.reportTitle.clear();
}

RpqNode* RpqModel::insertPicture(const QModelIndex& at, const QString& text, const QImage& image, bool fromFile) {
    if (!at.isValid()) return nullptr;
    RpqNode* target = nodeOf(at);
    if (target->is(RpqFlag::chapterGroup)) return nullptr;
    RpqNode* parent = target->is(RpqFlag::module) ? target : target->parent;
    const int row = target->is(RpqFlag::module) ? 0 : target->row() + 1;
    auto node = std::make_unique<RpqNode>();
    node->flags |= RpqFlag::page | RpqFlag::image | RpqFlag::userPicture |
                   (fromFile ? RpqFlag::fromImageFile : RpqFlag::fromClipboard);
    if (fromFile) node->name = text;
    node->setDisplayText(text);
    node->image = std::make_unique<QImage>(image);
    node->width = millimetres(image.width(), image.dotsPerMeterX());
    node->height = millimetres(image.height(), image.dotsPerMeterY());
    node->flags |= RpqFlag::picture;
    node->lines = std::make_unique<RpqLineList>();
    node->lines->appendObject(node.get(), picture_object_code);
    node->lines->closeBlock(0);
    RpqNode* inserted = node.get();
    insertRows(parent, row, row, [&] { parent->insertChild(std::move(node), row); });
    rebuildPictures(inserted->topLevel());
    dropCaches();
    emit signalResetProxy();
    emit signalModelChanged(target->is(RpqFlag::module) ? target : target->module());
    return inserted;
}

RpqNode* RpqModel::insertText(const QModelIndex& at, const QStringList& lines, bool after) {
    if (lines.isEmpty() || !at.isValid()) return nullptr;
    RpqNode* target = nodeOf(at);
    const bool intoModule = target->is(RpqFlag::module);
    RpqNode* parent = intoModule ? target : target->parent;
    const int row = intoModule ? 0 : target->row() + (after ? 1 : 0);
    auto node = std::make_unique<RpqNode>();
    node->flags |= RpqFlag::userText;
    node->name = lines.front();
    node->setDisplayText(lines.front());
    node->lines = std::make_unique<RpqLineList>();
    node->lines->appendObject(node.get(), text_object_code);
    for (int at = 0; at < lines.size(); ++at) {
        RpqLine line;
        line.code = at == 0 ? first_text_code : further_text_code;
        line.high = at == 0 ? 0 : further_text_high;
        line.text = lines[at];
        node->lines->appendText(std::move(line));
    }
    RpqNode* inserted = node.get();
    insertRows(parent, row, row, [&] { parent->insertChild(std::move(node), row); });
    emit signalModelChanged(intoModule ? target : target->module());
    return inserted;
}

RpqNode* RpqModel::insertTableOfContents() {
    if (reading.reportTitle.isEmpty()) {
        QString text;
        reading.reportTitle = qvx_lib_qconvtext(reading.language * 10 + 1, "10Z", &text) && !text.trimmed().isEmpty()
                                  ? text.trimmed()
                                  : tr("Table of Contents");
    }
    RpqNode* node = nullptr;
    insertRows(root_.get(), 0, 0, [&] {
        node = root_->newChild(0);
        node->flags |= RpqFlag::module | RpqFlag::contents;
        node->name = reading.reportTitle;
        node->setDisplayText(reading.reportTitle);
    });
    emit signalModelChanged(node);
    return node;
}

RpqModel::PastedGraphic RpqModel::appendPastedFile(const QString& path) {
    if (moduleList().empty()) return PastedGraphic::noModule;
    RpqFile* file = addFile(path);
    if (!file) return PastedGraphic::unopened;
    file->flags |= RpqFile::TemporaryCopy;
    // The modules a file holds are known only once it is read: the views are reset around the reading.
    bool read = false;
    bool whole = true;
    const RpqReadState before = reading;
    resetAround([&] {
        int index = -1;
        // Half a graphic is not the graphic: a file read only in part leaves nothing of it in the report. Only
        // reading it whole tells, also into a report read for its module tree only.
        const bool treeOnly = std::exchange(reading.treeOnly, false);
        read = readFile(file, index, &whole);
        reading.treeOnly = treeOnly;
        if (!whole) dropTopLevelNodesOf(file);
    });
    // A file that gave no module, though it opened and ended without error, is no file of the report: nor does
    // the report take its title or encoding.
    const bool kept = !dropPastedFileWithoutModule(file);
    if (!kept) reading = before;
    else if (before.reportTitle.isEmpty()) file->givenTitle = reading.reportTitle;
    emit signalResetProxy();
    emit signalModelChanged(nullptr);
    if (!read) return PastedGraphic::unopened;
    if (!whole) return PastedGraphic::damaged;
    return kept ? PastedGraphic::appended : PastedGraphic::empty;
}

std::vector<QModelIndex> RpqModel::allIndexesInOrder() const {
    std::vector<QModelIndex> indexes;
    for (RpqNode* node : flatNodes()) indexes.push_back(indexOf(node));
    return indexes;
}

void RpqModel::slotDroped(QModelIndex dragIndex, QModelIndex dropIndex, bool before) {
    if (!dragIndex.isValid() || !dropIndex.isValid()) return;
    const int dragDepth = depth(dragIndex);
    const int dropDepth = depth(dropIndex);
    QModelIndex target = dropIndex;
    for (int step = dropDepth; step > dragDepth && parent(target).isValid(); --step) target = parent(target);
    if (dropDepth < dragDepth && before) {
        const std::vector<QModelIndex> all = allIndexesInOrder();
        const auto found = std::find(all.begin(), all.end(), target);
        if (found != all.end() && found != all.begin()) {
            slotDroped(dragIndex, *std::prev(found), false);
            return;
        }
    } else if (dropDepth < dragDepth) {
        for (int step = dropDepth; step < dragDepth && index(0, 0, target).isValid(); ++step)
            target = index(0, 0, target);
    }
    RpqNode* dragged = nodeOf(dragIndex);
    RpqNode* goal = nodeOf(target);
    for (RpqNode* up = goal; up; up = up->parent)
        if (up == dragged) return;
    RpqNode* oldTop = dragged->topLevel();
    std::unique_ptr<RpqNode> taken = takeNode(dragged);
    RpqNode* goalParent = goal->parent;
    const int row = goal->row() + (before ? 0 : 1);
    insertRows(goalParent, row, row, [&] { goalParent->insertChild(std::move(taken), row); });
    if (dragged->is(RpqFlag::picture) || holdsPicture(dragged)) {
        rebuildPictures(oldTop);
        rebuildPictures(dragged->topLevel());
        emit signalResetProxy();
    }
    RpqNode* module = dragged->module();
    emit signalModelChanged(module && module == goal->module() ? module : nullptr);
    emit signalSetCurrent(indexOf(dragged));
}

namespace {

/// The outermost entries below `node` read from `file`, or with `others` from any other file: modules and their
/// pages. The user's own entries, read from no file, go with the entry they are in.
std::vector<RpqNode*> entriesBelow(RpqNode* node, const RpqFile* file, bool others) {
    std::vector<RpqNode*> entries;
    for (const auto& child : node->children) {
        if (child->file && (child->file == file) != others) {
            entries.push_back(child.get());
        } else {
            const std::vector<RpqNode*> below = entriesBelow(child.get(), file, others);
            entries.insert(entries.end(), below.begin(), below.end());
        }
    }
    return entries;
}

/// The modules of `file` in the top-level rows `first` to `last` (excluded) of `root`, in order.
std::vector<RpqNode*> modulesIn(RpqNode* root, int first, int last, const RpqFile* file) {
    std::vector<RpqNode*> modules;
    for (int row = first; row < last; ++row) {
        RpqNode* top = root->children[row].get();
        std::vector<RpqNode*> nodes = rpqFlatten(top);
        nodes.insert(nodes.begin(), top);
        for (RpqNode* node : nodes)
            if (node->is(RpqFlag::module) && node->file == file) modules.push_back(node);
    }
    return modules;
}

/// The module of `modules` read from the directory entry `sequence`, or the last one when the file no longer
/// has that entry; null when there is none.
RpqNode* moduleOfEntry(const std::vector<RpqNode*>& modules, int sequence) {
    const auto found = std::find_if(modules.begin(), modules.end(),
                                    [sequence](const RpqNode* module) { return module->sequence == sequence; });
    return found != modules.end() ? *found : modules.empty() ? nullptr : modules.back();
}

/// A page of another file moved into a module of the file read again, with the place it had there: the
/// module's entry in the file and its row in that module.
struct MovedPage {
    std::unique_ptr<RpqNode> page;
    int module = 0;
    int row = 0;
};

/// The row of `module` at which `entry`, somewhere below it, has its place: its own row, or the row after the
/// entry it is in.
int placeIn(const RpqNode* module, RpqNode* entry) {
    RpqNode* place = entry;
    while (place->parent && place->parent != module) place = place->parent;
    return place->row() + (place == entry ? 0 : 1);
}

/// What was taken out of the top-level rows of a file before it is read again.
struct MovedEntries {
    /// Entries of other files in the file's rows that are in none of its modules, modules above all.
    std::vector<std::unique_ptr<RpqNode>> after;
    /// Pages of other files in the file's modules.
    std::vector<MovedPage> pages;
    /// The other files' rows that held entries of the file.
    std::vector<RpqNode*> otherRows;
};

/// Takes the entries of other files out of the file's own `rows`, and drops the file's entries from the rows of
/// other files among `rows`.
MovedEntries takeMovedEntries(RpqNode* root, const std::vector<int>& rows, const RpqFile* file) {
    MovedEntries moved;
    for (const int row : rows) {
        RpqNode* top = root->children[row].get();
        const bool own = top->file == file;
        if (!own) moved.otherRows.push_back(top);
        for (RpqNode* entry : entriesBelow(top, file, own)) {
            RpqNode* module = entry->module();
            const bool inModule = module && module != entry && module->file == file;
            const int place = inModule ? placeIn(module, entry) : 0;
            const int sequence = inModule ? module->sequence : 0;
            std::unique_ptr<RpqNode> taken = entry->parent->takeChild(entry->row());
            if (!own) continue;
            if (inModule)
                moved.pages.push_back({std::move(taken), sequence, place});
            else
                moved.after.push_back(std::move(taken));
        }
    }
    return moved;
}

}  // namespace

bool RpqModel::rereadFile(const QString& path) {
    const auto found = std::find_if(files_.begin(), files_.end(), [&](const auto& file) {
        return qvx_qt_compareFileName(file->path, path, qvx_qt_as_written);
    });
    return found != files_.end() && rereadFile(found->get());
}

bool RpqModel::rereadFile(RpqFile* file) {
    // The user removed the modules of a pasted graphic that has none; a file of the report that gave none when
    // it was read may give them now.
    if ((file->flags & RpqFile::TemporaryCopy) && !holdsAnyModuleOf(root_.get(), file)) return false;
    // The file's own top-level rows go, and the new ones take the place of the first. Entries may have been
    // dragged between the files' rows: modules of other files moved into the file's rows stay, after the new
    // ones, and their pages stay in the module read again in the same place; the file's entries moved into rows
    // of other files go from there, as they are read again.
    std::vector<int> rows;
    for (int row = 0; row < static_cast<int>(root_->children.size()); ++row) {
        RpqNode* top = root_->children[row].get();
        if (top->file == file || !entriesBelow(top, file, false).empty()) rows.push_back(row);
    }
    const auto firstOwn = std::find_if(rows.begin(), rows.end(),
                                       [&](int row) { return root_->children[row]->file == file; });
    bool result = false;
    // What the file held before goes with its rows: the items it holds now are counted as it is read.
    reading.pageOffsetCount -= std::exchange(file->pageOffsetItems, 0);
    const RpqReadState before = reading;
    std::vector<RpqFile*> others;
    resetAround([&] {
        MovedEntries moved = takeMovedEntries(root_.get(), rows, file);
        for (RpqNode* top : moved.otherRows) {
            rebuildPictures(top);
            if (top->file) others.push_back(top->file);
        }
        for (auto row = rows.rbegin(); row != rows.rend(); ++row)
            if (root_->children[*row]->file == file) root_->takeChild(*row);
        const int first = firstOwn != rows.end() ? *firstOwn : rows.empty() ? -1 : rows.front();
        int at = first;
        // The module list read for the file's messages must not hold the entries just taken.
        dropCaches();
        result = readFile(file, at);
        const std::vector<RpqNode*> modules = modulesIn(root_.get(), first, at, file);
        for (MovedPage& page : moved.pages) {
            // A module read as a tree entry only has no pages until it is loaded, which a page in it would stop.
            RpqNode* module = moduleOfEntry(modules, page.module);
            if (!module || (reading.treeOnly && module->children.empty())) {
                moved.after.push_back(std::move(page.page));
                continue;
            }
            module->insertChild(std::move(page.page), std::min(page.row, static_cast<int>(module->children.size())));
            rebuildPictures(module->topLevel());
        }
        for (std::unique_ptr<RpqNode>& entry : moved.after)
            rebuildPictures(root_->insertChild(std::move(entry), at++));
    });
    // Its modules are gone with the file they came from, which is named, as on opening.
    if (!result) qvx_qt_errorMessage(file->path + QStringLiteral("\n\n") + tr("Open file for reading failed."));
    // A pasted graphic that gave no module leaves the reading state as it was, and goes unless an entry of it
    // is left elsewhere.
    if ((file->flags & RpqFile::TemporaryCopy) && !holdsAnyModuleOf(root_.get(), file)) reading = before;
    dropPastedFileWithoutModule(file);
    // A pasted graphic's chapter that held only modules of this file is empty now: it goes, and the graphic's
    // file with it when nothing else of it is left.
    std::sort(others.begin(), others.end());
    others.erase(std::unique(others.begin(), others.end()), others.end());
    for (RpqFile* other : others) dropPastedFileWithoutModule(other);
    emit signalModelChanged(nullptr);
    return result;
}
