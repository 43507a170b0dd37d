/*
 * Builds the box-by-box description of a tree entry and shows it as a modal dialog.
 * makePropertiesDialog decides which chapter group or module the entry belongs to, lets
 * addModuleBox describe that, and adds a second box through addEntryBox when the entry is neither
 * of the two itself. Both fill a RowBox, a thin helper over Qt widgets that the dialog's widget
 * tree owns. Nothing is kept after the call: texts are read from the nodes, the model and the
 * document once, while the boxes are built. dialogPosition then places the finished dialog, since
 * it needs the size hint of the complete contents.
 */
#include "properties_dialog.h"

#include <QDateTime>
#include <QFrame>
#include <QGridLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "pgrview/pgr_doc.h"
#include "pgrview/pgr_tl.h"
#include "pgrview/picture_geometry.h"
#include "pgrview/rpq_model.h"
#include "pgrview/rpq_tree.h"
#include "qvx/qt/button_row.h"
#include "qvx/qt/dialog.h"
#include "qvx/qt/group_box.h"
#include "qvx/qt/label.h"
#include "qvx/qt/screen_placement.h"
#include "qvx/t/texts.h"

namespace {

// Room kept between the entry and a dialog moved above it.
constexpr int placementGap = 26;
constexpr int okButton = 1;

/// A box of caption/value rows; the third column takes the extra width.
class RowBox {
  public:
    // The group box gets the dialog widget as its parent and the grid belongs to the box, so Qt
    // deletes both. A RowBox can therefore be a local variable that ends once the rows are in.
    RowBox(QWidget* dialog, QVBoxLayout* layout, const QString& title)
        : box_(new QVX_QT_GroupBox(title, dialog, nullptr)), grid_(new QGridLayout(box_)) {
        grid_->setColumnStretch(2, 1);
        layout->addWidget(box_);
    }
    // The values quote file paths and the names a report holds: a quoted "<b>" is no markup.
    void add(const QString& caption, const QString& value) {
        // An empty caption leaves the first column free, so the value reads as a continuation of
        // the row above, as the note on a temporary copy does under the file name.
        if (!caption.isEmpty())
            grid_->addWidget(new QVX_QT_Label(caption, box_, nullptr, Qt::PlainText), row_, 0);
        grid_->addWidget(new QVX_QT_Label(value, box_, nullptr, Qt::PlainText), row_, 1);
        ++row_;
    }
    void setTitle(const QString& title) { box_->setTitle(title); }

  private:
    QVX_QT_GroupBox* box_;
    QGridLayout* grid_;
    int row_ = 0;
};

/// The last page of `count` pages from `first`, or `first - 1 + count` style: below 1 when empty.
int lastPage(int first, int count) {
    // Pages are counted inclusively: 3 pages from page 5 end at 5 + 3 - 1 = 7. A count of 0 is
    // returned as it is, which pagesText recognises as below 1 and shows as "Empty".
    return count > 0 ? first + count - 1 : count;
}

// The share is appended when both byte counts are positive. A caller without a share passes 0,
// which also keeps a total of 0 from reaching the percentage calculation.
QString pagesText(int first, int last, std::int64_t shareBytes, std::int64_t total) {
    QString text = last < 1 ? RpqTree::tr("Empty") : QStringLiteral("%1 - %2").arg(first).arg(last);
    if (shareBytes > 0 && total > 0) {
        // The format 'g' with 6 gives up to six significant digits and drops trailing zeros, so
        // 12.5 stays "12.5". The character in front is the "almost equal" sign.
        text += QStringLiteral("  (") + QChar(0x2248) + QString::number(RpqModel::sharePercent(shareBytes, total), 'g', 6) +
                QStringLiteral(" %)");
    }
    return text;
}

// A colon at index 1 or later means that the text already has a prefix of its own, and it is used
// unchanged. "Abc: roof" stays so, while "roof" and ":roof" get the word "Module:" in front.
QString moduleTitle(const RpqNode& module) {
    const QString& text = module.displayText();
    return text.indexOf(QLatin1Char(':')) >= 1 ? text : RpqTree::tr("Module:") + QLatin1Char(' ') + text;
}

/// The bytes of a module in its file.
std::int64_t shareOf(const RpqNode& module, const RpqModel& model) {
    // moduleList and moduleBytes run in parallel: the position found in the first is the index
    // into the second. A module that is not in the list yields 0, which pagesText shows as no
    // share at all.
    const std::vector<RpqNode*>& modules = model.moduleList();
    const auto found = std::find(modules.begin(), modules.end(), &module);
    return found == modules.end() ? 0 : model.moduleBytes()[std::size_t(found - modules.begin())];
}

void addFileRows(RowBox& box, const RpqNode& module, const PgrDoc& document) {
    const RpqFile* file = module.file;
    if (!file)
        return;
    box.add(RpqTree::tr("File name:"), file->path);
    if (file->flags & RpqFile::TemporaryCopy)
        box.add(QString(), RpqTree::tr("Temporary copy from clipboard, created by VelMora"));
    box.add(RpqTree::tr("File info:"), LongNumberStr(static_cast<std::uint64_t>(file->size)) + QLatin1Char(' ') +
                                           RpqTree::tr("Byte") + QStringLiteral(",  ") +
                                           file->time.toString(Qt::TextDate));
    if (const PgrTL* settings = document.pgrTL()) {
        box.add(RpqTree::tr("PGR file:"), settings->getFileName());
        box.add(RpqTree::tr("PGR Id:"), module.moduleName.isEmpty() ? RpqTree::tr("<none>") : module.moduleName);
    }
}

// Describes either a chapter group or a single module. When a group is given, the module argument
// is ignored and replaced by the group's first child; the caller passes null for it in that case.
void addModuleBox(QWidget* dialog, QVBoxLayout* layout, RpqNode* group, RpqNode* module, RpqTree& tree) {
    RowBox box(dialog, layout, RpqTree::tr("Module"));
    const auto* model = qobject_cast<RpqModel*>(tree.model());
    int first = 0;
    int last = 0;
    std::int64_t share = 0;
    if (group) {
        box.setTitle(RpqTree::tr("Chapter:") + QLatin1Char(' ') + group->displayText());
        // The RowBox constructor has already put the box into the layout, so an empty group, or a
        // missing module further down, still leaves a titled box without rows.
        if (group->children.empty())
            return;
        // The first child stands for the whole group: its start page opens the range, and the
        // calculation date and file rows below are taken from it. The end comes from the sum of
        // all the children's spans, so spans of 3 and 4 from page 10 give "10 - 16".
        module = group->children.front().get();
        first = module->startPage;
        int count = 0;
        for (const auto& child : group->children)
            count += child->pageSpan;
        last = lastPage(first, count);
    } else {
        if (!module)
            return;
        box.setTitle(moduleTitle(*module));
        box.add(RpqTree::tr("Module:"), module->name);
        first = module->startPage;
        last = lastPage(first, module->pageSpan);
        if (model)
            share = shareOf(*module, *model);
    }
    // A tree that shows another model than RpqModel makes the cast above null. The total is then 0
    // and the pages appear without a share.
    const std::int64_t total = model ? model->totalSize() : 0;
    box.add(RpqTree::tr("Pages:"), pagesText(first, last, share, total));
    box.add(RpqTree::tr("Calculation:"), module->date);
    addFileRows(box, *module, *tree.document());
}

// The automatic turn is tested first, so a picture with both flags is reported as turned
// automatically and its angle is not shown.
QString rotationText(const RpqNode& picture) {
    if (picture.is(RpqFlag::turnedToFit))
        return RpqTree::tr("automatic turned by Report Browser");
    if (picture.is(RpqFlag::userRotated))
        return RpqTree::tr("%1 degree, clockwise").arg(picture.textRotation);
    return RpqTree::tr("no rotation");
}

// Chained arg calls fill the lowest place marker still left, so their order has to match %1 to %5:
// picture width and height, paper name, page width and height.
QString sizeText(const RpqNode& picture) {
    return RpqTree::tr("%1 x %2 mm, Format %3 (%4 x %5 mm)")
        .arg(pictureWidthMM(picture))
        .arg(pictureHeightMM(picture))
        .arg(paperName(picture))
        .arg(picture.pageWidth)
        .arg(picture.pageHeight);
}

struct TextKind {
    unsigned flag;
    const char* text;
};
// QT_TRANSLATE_NOOP marks the texts for the translation tools but leaves them untranslated in the
// table. The lookup happens in addEntryBox through RpqTree::tr, so the context given here must
// remain "RpqTree".
constexpr TextKind textKinds[] = {
    {RpqFlag::inputData, QT_TRANSLATE_NOOP("RpqTree", "Dralix data")},
    {RpqFlag::generated, QT_TRANSLATE_NOOP("RpqTree", "User defined dralix text")},
    {RpqFlag::contents, QT_TRANSLATE_NOOP("RpqTree", "Generated contents")},
    {RpqFlag::userText, QT_TRANSLATE_NOOP("RpqTree", "User defined input text")},
};

// The scale is held in tenths of a percent: 755 is shown as "75.5 %". A scale of 0 or below adds
// no row.
void addPictureKind(RowBox& box, const RpqNode& picture) {
    if (picture.scale > 0)
        box.add(RpqTree::tr("Scaling"), QString::number(picture.scale / 10.0, 'g', 6) + QStringLiteral(" %"));
    // The test for both flags has to come before the one for userPicture alone, which would
    // otherwise also take the pictures from files and lose their file name row.
    if (picture.is(RpqFlag::userPicture) && picture.is(RpqFlag::fromImageFile)) {
        box.add(RpqTree::tr("Kind of Picture:"), RpqTree::tr("User inserted graphic from file"));
        box.add(RpqTree::tr("File name:"), picture.name);
    } else if (picture.is(RpqFlag::userPicture)) {
        box.add(RpqTree::tr("Kind of Picture:"), RpqTree::tr("User inserted picture from clipboard"));
    } else if (picture.is(RpqFlag::image)) {
        box.add(RpqTree::tr("Kind of Picture:"), RpqTree::tr("Per <<LINK>> inserted picture"));
    } else {
        box.add(RpqTree::tr("Kind of Picture:"), RpqTree::tr("Quorvex jvx picture"));
    }
    box.add(RpqTree::tr("Distance"), picture.is(RpqFlag::distance) ? RpqTree::tr("is used") : RpqTree::tr("not used"));
}

// A direct child of the module is titled a chapter, anything deeper a subchapter. The module
// passed in must therefore be the one the entry hangs under, as the parent pointer is compared
// with it.
void addEntryBox(QWidget* dialog, QVBoxLayout* layout, RpqNode& entry, RpqNode* module) {
    const bool picture = entry.is(RpqFlag::picture);
    const QString kind = picture                  ? RpqTree::tr("Picture")
                         : entry.parent == module ? RpqTree::tr("Chapter")
                                                  : RpqTree::tr("Subchapter");
    RowBox box(dialog, layout, kind + QStringLiteral(": ") + entry.displayText());
    const int first = entry.startPage;
    if (picture) {
        box.add(RpqTree::tr("Page:"), QString::number(first));
        box.add(RpqTree::tr("Rotation:"), rotationText(entry));
        box.add(RpqTree::tr("Size:"), sizeText(entry));
    } else {
        // An entry with no page span still names its start page, as in "5 - 5", unlike a module
        // without pages, which is shown as "Empty".
        const int last = entry.pageSpan > 0 ? first + entry.pageSpan - 1 : first;
        box.add(RpqTree::tr("Pages:"), QStringLiteral("%1 - %2").arg(first).arg(last));
    }
    // The flags are tested independently, so an entry with several of them gets a row for each.
    for (const TextKind& textKind : textKinds)
        if (entry.is(textKind.flag))
            box.add(RpqTree::tr("Kind of Text:"), RpqTree::tr(textKind.text));
    if (picture)
        addPictureKind(box, entry);
}

}  // namespace

// The caller owns the dialog through the unique_ptr although the tree is its Qt parent. Deleting
// it first is fine, because a QObject takes itself off its parent's list of children.
std::unique_ptr<QVX_QT_Dialog> makePropertiesDialog(RpqTree& tree, RpqNode& node) {
    auto dialog = std::make_unique<QVX_QT_Dialog>(&tree, "dlg_properties");
    dialog->setCaption(RpqTree::tr("Properties"));
    auto* layout = new QVBoxLayout(dialog.get());
    auto* content = new QWidget;
    auto* boxes = new QVBoxLayout(content);
    boxes->setContentsMargins(0, 0, 0, 0);
    // A chapter group has no single module, so module stays null and addModuleBox picks a child. A
    // module node stands for itself, and any other node is described together with the module it
    // lies in.
    RpqNode* group = node.is(RpqFlag::chapterGroup) ? &node : nullptr;
    RpqNode* module = node.is(RpqFlag::module) ? &node : group ? nullptr : node.module();
    addModuleBox(content, boxes, group, module, tree);
    // A group or module is already fully described by the first box; comparing addresses keeps it
    // from being described twice.
    if (&node != group && &node != module)
        addEntryBox(content, boxes, node, module);
    boxes->addStretch();
    // A deep folder or a long caption is shown whole, to be scrolled to, while the dialog and its button stay on
    // the screen.
    layout->addWidget(qvx_qt_scrolledWithin(content, qvx_qt_roomOnScreen(tree)), 1);
    auto* line = new QFrame(dialog.get());
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);
    auto* buttons = new QVX_QT_Ok(dialog.get(), okButton, "ok_button");
    QObject::connect(buttons->cmdOk(), &QPushButton::clicked, dialog.get(), &QDialog::accept);
    layout->addWidget(buttons);
    return dialog;
}

// Gives the global position for the dialog's top left corner: directly below the entry, or above
// it when the dialog would run past the bottom of the screen. The dialog need not be shown yet, as
// its size hint is used rather than its actual size.
QPoint RpqTree::dialogPosition(const RpqTree& tree, const QModelIndex& index, const QWidget& dialog) {
    const QRect entry = tree.visualRect(index);
    QPoint position = tree.viewport()->mapToGlobal(entry.bottomLeft());
    const QSize hint = dialog.sizeHint();
    const QWidget* parent = dialog.parentWidget() ? dialog.parentWidget() : &tree;
    const QScreen* screen = parent->screen();
    if (!screen)
        return position;
    // QRect::bottom() is the last row inside, hence the + 1. On a screen 1080 high, an entry 20
    // high ending at 1000 and a dialog of 300 reach 1300, so the dialog moves up by 20 + 300 + 26
    // to 654 and leaves the entry uncovered.
    if (position.y() + hint.height() > screen->geometry().bottom() + 1)
        position.ry() -= entry.height() + hint.height() + placementGap;
    // A tree near the screen's right edge would otherwise open the dialog partly past it.
    position.setX(qvx_qt_placedWithin(screen->availableGeometry(), position, hint).x());
    return position;
}

// The place comes from the tree's current index and the contents from the node, so both must mean
// the same entry; slotProperties ensures that by deriving the node from the current index. exec
// returns when the dialog is closed, after which the unique_ptr deletes it.
void showPropertiesDialog(RpqTree& tree, RpqNode& node) {
    const std::unique_ptr<QVX_QT_Dialog> dialog = makePropertiesDialog(tree, node);
    dialog->move(RpqTree::dialogPosition(tree, tree.currentIndex(), *dialog));
    dialog->exec();
}
