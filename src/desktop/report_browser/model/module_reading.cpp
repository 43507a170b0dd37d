// Reading a module's records into pages, lines and pictures.

#include <QCoreApplication>
#include <algorithm>
#include <cstdint>

#include "module_reader.h"
#include "qvx/qt/error_messages.h"
#include "qvx/report/c_api.h"
#include "qvx/t/utf16_cut.h"

namespace {

constexpr int kind_clear = 1;
constexpr int kind_picture_start = 'H';
constexpr int kind_picture_end = 'c';
constexpr int kind_module_header = 'n';
constexpr int kind_caption_part = 'g';
constexpr int kind_caption = 'h';
constexpr int kind_cell_definition = 'r';
constexpr int kind_cell_category = 's';
constexpr int largest_kind = 255;
/// Records from this kind on are the report's own, below it drawing primitives.
constexpr int first_report_kind = 100;
/// The room of the browser's primitive buffers.
constexpr int primitive_room = 256;

/// The largest picture side in mm, far beyond any sheet: a larger one is damage, and sums of sizes stay ints.
constexpr std::int64_t largest_picture_mm = 1'000'000;
/// The widest cell: no line holds more characters, so a wider cell is damage.
constexpr int widest_cell = 4096;

/// The control values of cell definitions.
constexpr int cell_row_span = 2;
// A record with this control changes the running category for the definitions that follow and adds
// no cell, provided it holds a second integer.
constexpr int cell_category = 3;
constexpr int cell_spanned_category = 5;

// The model's texts, translated under the context "RpqModel", which the catalogue's tools read from here.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(RpqModel)
};

/// A primitive read whole: the head, its integers and points. It keeps only the values the record holds, not the
/// room they were read into, as a picture keeps its primitives while the report is open.
RpqPrimitive readPrimitive(int workstation) {
    // The record gives its own counts: head[3] integers and head[1] points of three floats each.
    // Both are clamped to the buffers before copying, so a count of 300 points copies 256, which
    // is 768 floats, and a negative count copies nothing.
    int head[6] = {};
    std::vector<int> integers(primitive_room);
    std::vector<float> points(primitive_room * 3);
    gks_metafile_read_primitive(workstation, primitive_room, primitive_room, head, integers.data(), points.data());
    RpqPrimitive primitive;
    primitive.kind = head[0];
    primitive.value = head[5];
    primitive.integers.assign(integers.begin(), integers.begin() + std::clamp(head[3], 0, primitive_room));
    primitive.points.assign(points.begin(), points.begin() + std::clamp(head[1], 0, primitive_room) * 3);
    return primitive;
}

/// The text of a caption primitive: the low byte of each integer, decoded as report text.
QString captionText(const RpqPrimitive& primitive) {
    // The bytes are gathered before decoding, as one character may take several of them. An
    // integer of 0x141 contributes 0x41.
    QByteArray bytes;
    for (const int each : primitive.integers) bytes.append(static_cast<char>(each & 0xFF));
    return rpqWithoutTrailingBlanks(rpqDecodeText(bytes.constData(), bytes.size()));
}

}  // namespace

QString rpqWithoutTrailingBlanks(QString text) {
    while (text.endsWith(QLatin1Char(' '))) text.chop(1);
    return text;
}

QString rpqLeftWhole(const QString& text, int limit) {
    return text.left(static_cast<int>(qvx_t_wholeUtf16Units(text, limit)));
}

int rpqWholeStart(const QString& text, int column) {
    return static_cast<int>(qvx_t_wholeUtf16Start(text, column));
}

QString rpqMidWhole(const QString& text, int first, int end) {
    // Both `first` and `end` are columns of the full text. Cutting the end first leaves the
    // columns before it unchanged, so the start found in the full text still fits. A negative
    // `end` means up to the end of the text.
    return rpqLeftWhole(text, end < 0 ? text.size() : end).mid(rpqWholeStart(text, first));
}

void rpqReportModuleError(const RpqNode* module) {
    const QString path = module->file ? module->file->path : QString();
    qvx_qt_errorMessage(Texts::tr("Error in Module %1").arg(module->displayText()) + QStringLiteral("\n\n") +
                        Texts::tr("Unexpected error while reading file: %1").arg(path));
}

// The model and the picture counter are held by reference, so both must outlive the reader.
// Readers given the same counter number their pictures on from each other.
RpqModuleReader::RpqModuleReader(RpqModel& model, RpqNode* module, int& pictureCounter)
    : model(model), module(module), pictureCounter(pictureCounter) {}

int RpqModuleReader::workstation() const {
    return module->file ? module->file->workstation() : 0;
}

int RpqModuleReader::read() {
    if (!gks_metafile_setpos(workstation(), module->position)) return 0;
    list = nullptr;
    if (model.reading.names.empty()) model.setLanguage(model.reading.language);
    RpqReadState& state = model.reading;
    // The value the bar already shows is added to each later one, so the bar goes on from there. A
    // negative value counts as 0.
    const int progressBase = state.progress ? std::max(state.progress->value(), 0) : 0;
    if (state.progress) state.progress->setMaximum(state.endBlock - state.startBlock);

    int count = 0;
    int headers = 0;
    while (!finished) {
        const int kind = rpqPeekKind(workstation());
        // Clears are counted twice: `clears` numbers the pictures while reading, `count` becomes
        // the result. Three clears followed by the end of the file return 3 + 99999 = 100002. The
        // record itself is skipped further down, as `readRecord` does not take it.
        if (kind == kind_clear) {
            flushInputTable();
            ++clears;
            ++count;
        } else if (kind == kind_module_header) {
            flushInputTable();
            // The first header is the module's own. A second one starts the next module and is
            // left unread.
            if (++headers > 1) break;
        }
        // The position must be taken before the record is read, because `newPage` stores it as the
        // place where its node starts.
        gks_metafile_getpos(workstation(), &itemPosition);
        if (state.progress) {
            int block = 0, offset = 0;
            gks_metafile_getpos_ex(workstation(), &block, &offset);
            state.progress->setValue(block + progressBase - state.startBlock);
        }
        if (kind == 0) {
            flushInputTable();
            count += endOfFile;
            break;
        }
        // Damage ends the loop like any other end, so pending messages and pages are still
        // finished below. The result then lacks the 99999, as the end of the file was not reached.
        if (kind < 0 || kind > largest_kind) {
            flushInputTable();
            rpqReportModuleError(module);
            damaged = true;
            break;
        }
        // A false result means the record is still unread. Without the skip the loop would peek at
        // the same record forever.
        if (!readRecord(kind)) {
            gks_metafile_skip_item(workstation());
            flushMessagesAfterPage();
        }
    }
    // Messages come first because they may still create an "Errors/Warnings" page, which has to
    // exist before the pages are finished.
    finishMessages();
    finishPages();
    // The flag lives in the model's shared reading state, so it must not carry over into the next
    // read.
    state.utf8 = false;
    return count;
}

bool RpqModuleReader::readRecord(int kind) {
    switch (kind) {
    case kind_picture_start:
        readPicture();
        if (endsAfterPicture) {
            // The picture's end record is taken along only when it really comes next. A clear, a
            // header or the end of the file that stopped the picture stays unread.
            if (rpqPeekKind(workstation()) == kind_picture_end) gks_metafile_skip_item(workstation());
            finished = true;
        }
        return true;
    case kind_picture_end:
        // `readPicture` leaves the end record for this case. Returning false makes `read` skip it
        // and then flush the waiting messages, which puts the messages met inside a picture on
        // that picture's lines.
        flushInputTable();
        clearTableState();
        return false;
    case RpqKind::heading:
        RpqControlItems(*this).run();
        // The run may have opened several pages or none, so the current page is looked up again as
        // the last node below the module.
        page = module->children.empty() ? nullptr : module->lastDescendant();
        return true;
    case RpqKind::text:
        readTextLine();
        flushMessagesAfterPage();
        return true;
    case kind_cell_definition:
        readCellDefinition();
        return true;
    case kind_cell_category:
        readCellCategory();
        return true;
    case RpqKind::pendingInput:
    case RpqKind::pendingText:
        readPendingInput();
        return true;
    default:
        return false;
    }
}

void RpqModuleReader::flushMessagesAfterPage() {
    // Messages wait while no page is open, and also directly after an input start line. Whatever
    // still waits at the end of the module is placed by `finishMessages`.
    if (!pendingMessages.empty() && page && list && lastCode != RpqCode::inputStart) appendMessagesTo(list);
}

void RpqModuleReader::appendMessagesTo(RpqLineList* target) {
    for (RpqLine& line : pendingMessages) target->appendText(std::move(line));
    // The lines were moved from, so they must go before the next flush, which would append them
    // again as empty shells.
    pendingMessages.clear();
}

void RpqModuleReader::finishMessages() {
    if (pendingMessages.empty()) return;
    if (!page || !list) {
        closeBlock(1);
        newGeneratedPage(Texts::tr("Errors/Warnings"), RpqPageCode::generated);
    }
    appendMessagesTo(list);
}

void RpqModuleReader::clearTableState() {
    currentRow.reset();
    lastRow.reset();
    rowSpans.reset();
    // This plain pointer leads into one of the rows released above and would dangle if it stayed.
    // The index may keep its value, as `currentCell` checks the pointer first.
    currentCellRow = nullptr;
    category = 0;
    // Rows made from now on carry a new table number, which keeps them apart from those of the
    // previous table.
    ++table;
}

RpqNode* RpqModuleReader::newPage(const QString& text, unsigned flags, int code, int pageLevel) {
    // A heading block that no line of the last page followed heads the new page instead.
    if (list) list->headingFromNext.reset();
    RpqNode* parent = module;
    // The walk follows the last child at each step and stops early where there is none. With level
    // 2 and a last child that has no children, the page goes directly below that child, so a level
    // that is too deep does no harm.
    for (int step = 0; step < pageLevel && !parent->children.empty(); ++step) parent = parent->children.back().get();
    RpqNode* node = parent->newChild();
    node->flags |= RpqFlag::page | flags;
    node->file = module->file;
    node->position = itemPosition;
    // The pending size is used up here, so it applies to the first page after its record and not
    // to later ones.
    rpqTakePendingPageSize(node);
    node->name = text;
    node->setDisplayText(text);
    node->lines = std::make_unique<RpqLineList>();
    if (code != 0) node->lines->appendObject(node, code);
    // `page` and `list` point into nodes owned by the tree and must be replaced or cleared before
    // such a node is removed.
    page = node;
    list = node->lines.get();
    model.dropCaches();
    return node;
}

RpqNode* RpqModuleReader::newGeneratedPage(const QString& text, int code) {
    return newPage(text, RpqFlag::generated, code, 0);
}

void RpqModuleReader::readCellDefinition() {
    const RpqRawItem item = rpqReadRawItem(workstation());
    RpqCellDef cell;
    cell.control = item.integer(0);
    cell.width = std::clamp(item.integer(1), 0, widest_cell);
    cell.align = item.integer(2);
    cell.column = item.integer(3);
    cell.row = item.integer(4);
    cell.columnSpan = item.integer(5);
    cell.rowSpan = item.integer(6);
    cell.category = category;
    if (cell.control == cell_category && item.integers.size() >= 2) {
        category = item.integer(1);
        return;
    }
    // This is a reference to the member itself, so a row created below is stored in `rowSpans` or
    // `currentRow` and collects the following definitions too.
    std::shared_ptr<RpqCellRow>& row = cell.control == cell_row_span ? rowSpans : currentRow;
    if (!row) {
        row = std::make_shared<RpqCellRow>();
        row->table = table;
    }
    row->cells.push_back(cell);
    currentCellRow = row.get();
    // The place is kept as row and index, because a later `push_back` may move the cells and would
    // invalidate a pointer to one.
    currentCellIndex = row->cells.size() - 1;
}

// The category goes to the first match in this order: a row-span cell covering the column, the
// cell defined last, or else a new entry in the row spans that carries just the column and its
// categories.
void RpqModuleReader::readCellCategory() {
    const RpqRawItem item = rpqReadRawItem(workstation());
    const int column = item.integer(0);
    const int rowCategory = item.integer(1);
    const int columnCategory = item.integer(2);
    const auto covers = [column](const RpqCellDef& cell) {
        // The range is half open: column 3 with span 2 covers 3 and 4, and a span of 0 counts as
        // 1. The sum is made in 64 bits because both numbers come from the file and could overflow
        // an int.
        return cell.column <= column && column < std::int64_t{cell.column} + std::max(cell.columnSpan, 1);
    };
    if (rowSpans) {
        for (RpqCellDef& cell : rowSpans->cells) {
            // Just cells without a category are filled, so one given earlier is not overwritten,
            // and a repeated record for the same column moves on to the next free cell.
            if (covers(cell) && cell.category == 0 && cell.categoryRow == 0) {
                cell.category = columnCategory;
                cell.categoryRow = rowCategory;
                return;
            }
        }
    }
    if (RpqCellDef* current = currentCell();
        current && covers(*current) && current->category == 0 && current->categoryRow == 0) {
        current->category = columnCategory;
        current->categoryRow = rowCategory;
        return;
    }
    if (!rowSpans) {
        rowSpans = std::make_shared<RpqCellRow>();
        rowSpans->table = table;
    }
    RpqCellDef spanned;
    spanned.control = cell_spanned_category;
    spanned.column = column;
    spanned.category = columnCategory;
    spanned.categoryRow = rowCategory;
    rowSpans->cells.push_back(spanned);
}

RpqCellDef* RpqModuleReader::currentCell() const {
    return currentCellRow && currentCellIndex < currentCellRow->cells.size() ? &currentCellRow->cells[currentCellIndex]
                                                                              : nullptr;
}

void RpqModuleReader::readPendingInput() {
    const RpqTextItem item = rpqReadTextItem(workstation());
    if (!rpqCounts(item)) return;
    if (!pendingInput) pendingInput = std::make_unique<RpqLineList>();
    // The record counts from 1 and the list from 0, so 12 is stored as 11. A value of 0 leaves the
    // default as it was.
    if (item.tableRow > 0) pendingInput->defaultEqualsPos = item.tableRow - 1;
    RpqLine line;
    line.kind = item.kind;
    line.code = item.code;
    line.sub = item.sub;
    line.high = item.high;
    line.text = item.text;
    pendingInput->appendText(std::move(line));
}

void RpqModuleReader::closeBlock(int minLines) {
    if (list) list->closeBlock(minLines);
}

// Messages read before the picture must also stand before it, so they are placed before its page
// is created: on the input page if there is one, else on the current page, else on a generated
// one.
void RpqModuleReader::movePendingMessagesBeforePicture() {
    if (pendingMessages.empty()) return;
    if (inputList) {
        appendMessagesTo(inputList);
        return;
    }
    if (!page || !list)
        newGeneratedPage(Texts::tr("Errors/Warnings"), RpqPageCode::generated);
    appendMessagesTo(list);
}

void RpqModuleReader::readPicture() {
    flushInputTable();
    movePendingMessagesBeforePicture();
    // With no current list, `newPage` leaves the previous page's pending heading block in place
    // instead of dropping it.
    list = nullptr;

    const int start = itemPosition;
    RpqPrimitive viewport = readPrimitive(workstation());
    // The viewport holds low and high pairs, so 10 and 200 give 190. The difference is taken in 64
    // bits and limited before it becomes an int; a record with fewer than four integers gives 0.
    const auto extent = [&](std::size_t low, std::size_t high) {
        if (viewport.integers.size() < 4) return 0;
        const std::int64_t size = std::int64_t{viewport.integers[high]} - viewport.integers[low];
        return static_cast<int>(std::clamp<std::int64_t>(size, -largest_picture_mm, largest_picture_mm));
    };
    const int width = extent(0, 1);
    const int height = extent(2, 3);

    RpqNode* picture = newPage(QString(), 0, RpqPageCode::picture, level);
    picture->position = start;
    RpqModel::registerPicture(picture, width, height);
    // A module at sequence 5 with two clears so far gives its picture sequence 7.
    picture->sequence = module->sequence + clears;
    picture->pictureNumber = ++pictureCounter;
    // The viewport is moved away here, so `extent`, which refers to it, must not be called after
    // this.
    picture->primitives.push_back(std::move(viewport));
    closeBlock(0);
    readPictureContent(picture);
    newPagePending = true;
}

void RpqModuleReader::readPictureContent(RpqNode* picture) {
    QString display = model.reading.names.picture;
    int parts = 0;
    bool captioned = false;
    for (;;) {
        const int kind = rpqPeekKind(workstation());
        // The record that ends the picture stays unread for `read` to handle: its end record, a
        // clear, the next header, the end of the file or damage. A clear taken here would be
        // missing from the count.
        if (kind == kind_picture_end || kind < 2 || kind == kind_module_header || kind > largest_kind) break;
        gks_metafile_getpos(workstation(), &itemPosition);
        if (kind == RpqKind::heading) {
            page = picture;
            RpqControlItems(*this).run();
            // Control records may open pages of their own, so the picture is made current again
            // after each run.
            page = picture;
        } else if (kind == RpqKind::text || kind == RpqKind::pendingInput || kind == RpqKind::pendingText) {
            RpqTextItem item = rpqReadTextItem(workstation());
            if (rpqCounts(item)) {
                RpqLine line;
                line.code = item.code;
                line.sub = item.sub;
                line.high = item.high;
                line.text = item.text;
                // Text inside a picture is held back as a message and not drawn. It reaches a page
                // at a later flush.
                pendingMessages.push_back(std::move(line));
            }
        } else if (kind == kind_caption_part || kind == kind_caption) {
            const QString text = captionText(readPrimitive(workstation()));
            // The record had to be read even when it is ignored, or the loop would not advance.
            // Once a full caption was met, it stands and later parts are dropped.
            if (captioned) continue;
            if (kind == kind_caption) {
                display = text;
                picture->flags |= RpqFlag::captioned;
                captioned = true;
            } else {
                // The first part follows the default name directly and later parts follow a blank:
                // name N with parts A and B becomes "NA B". A full caption replaces all of it.
                display += (parts++ > 0 ? QStringLiteral(" ") : QString()) + text;
            }
        } else if (kind < first_report_kind) {
            picture->primitives.push_back(readPrimitive(workstation()));
        } else {
            gks_metafile_skip_item(workstation());
        }
    }
    picture->setDisplayText(display);
    list = picture->lines.get();
    page = picture;
}
