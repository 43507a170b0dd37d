#include <qvx/qt/button_row.h>
#include <qvx/qt/formatting.h>
#include <qvx/qt/layouts.h>
#include <qvx/qt/option_gathering_widget.h>
#include <qvx/qt/option_widget.h>
#include <qvx/qt/screen_placement.h>
#include <qvx/qt/splitter.h>
#include <qvx/qt/stacked_widget.h>
#include <qvx/qt/tree_dialog.h>
#include <qvx/qt/tree_widget.h>

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidgetItemIterator>
#include <vector>

#include "tree_dialog_parts.h"

namespace {

// The tree is at least as wide as this text in its font, and this much more.
const char* const widest_caption = "Quorvex Settings";
constexpr int tree_width_margin = 50;
// Pages gathered in one section stand this many layout spacings apart.
constexpr int gathered_page_gap = 5;

// The title above a page: bold and 2 points larger than a label's font. A long title wraps its words at the width the
// page takes, and a word wider than that is cut there: the title never widens the page, which would run the page's
// own wrapped texts sideways with it. A title shows its characters as they stand, as the tree and a window title do,
// never read as markup.
QLabel* page_title(const QString& text, QWidget* parent) {
    auto* title = new QLabel(parent);
    title->setTextFormat(Qt::PlainText);
    title->setText(text);
    QFont font = title->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() + 2);
    title->setFont(font);
    title->setWordWrap(true);
    QSizePolicy policy = title->sizePolicy();  // keeps the height for the width that wrapping asks for
    policy.setHorizontalPolicy(QSizePolicy::Ignored);
    title->setSizePolicy(policy);
    return title;
}

QFrame* page_rule(QWidget* parent) {
    auto* rule = new QFrame(parent);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    return rule;
}

// The title, the rule and the page, in that order, the page taking what room is left.
void add_titled_page(QVBoxLayout& column, const QString& title, QWidget* page, QWidget* owner) {
    column.addWidget(page_title(title, owner));
    column.addWidget(page_rule(owner));
    page->setParent(owner);
    column.addWidget(page, 1);
}

}  // namespace

CategoryTreeItem::CategoryTreeItem(QVX_QT_TreeWidgetItem* caption, const QString& text, int position, QWidget* area,
                                   QWidget* page)
    : QVX_QT_TreeWidgetItem(caption, QStringList{text}, category_type), position_(position), area_(area), page_(page) {}

TestScrollArea::TestScrollArea() : QScrollArea(nullptr) {}

void TestScrollArea::scrollArea(QWidget* widget) {
    ensureWidgetVisible(widget, 0, 0);
}

struct QVX_QT_TreeDialog::Private {
    QVX_QT_StackedWidget* pages = nullptr;
    QVX_QT_TreeWidget* tree = nullptr;
    QVX_QT_Ok* buttons = nullptr;
    QVX_QT_TreeWidgetItem* caption = nullptr;
    // Sections added before any caption belong to no tree, so the dialog frees their entries.
    std::vector<std::unique_ptr<CategoryTreeItem>> orphans;
};

QVX_QT_TreeDialog::QVX_QT_TreeDialog(QWidget* parent, const char* name)
    : QVX_QT_Dialog(parent, name != nullptr ? name : "tree_dialog"), d_(std::make_unique<Private>()) {
    setModal(true);
    lay_out();
    qvx_connect(d_->tree, SIGNAL(currentItemChanged(QTreeWidgetItem*, QTreeWidgetItem*)), this,
                SLOT(slotSectionChanged(QTreeWidgetItem*)));
    qvx_connect(d_->buttons->cmdCancel(), SIGNAL(clicked()), this, SLOT(reject()));
}

QVX_QT_TreeDialog::~QVX_QT_TreeDialog() = default;

void QVX_QT_TreeDialog::lay_out() {
    auto* column = new QVX_QT_VBoxLayout(this, nullptr);
    auto* splitter = new QVX_QT_Splitter(Qt::Horizontal, this, "spliter");
    d_->buttons = new QVX_QT_Ok(this, QVX_QT_Ok::ok | QVX_QT_Ok::cancel | QVX_QT_Ok::help, "QT_Ok Buttonreihe");
    column->addWidget(splitter, 1);
    column->addWidget(d_->buttons);

    d_->tree = new QVX_QT_TreeWidget(splitter, "option_tree");
    d_->tree->setMinimumWidth(d_->tree->fontMetrics().horizontalAdvance(widest_caption) + tree_width_margin);
    d_->tree->setSortingEnabled(false);
    d_->tree->setRootIsDecorated(true);
    d_->tree->headerItem()->setText(0, QString());
    d_->tree->header()->hide();
    splitter->addWidget(d_->tree);

    auto* right = new QWidget(splitter);
    auto* stack_column = new QVX_QT_VBoxLayout(right, 0, -1, nullptr);
    d_->pages = new QVX_QT_StackedWidget(right, nullptr);
    stack_column->addWidget(d_->pages);
    splitter->addWidget(right);
    // The tree keeps its width as the dialog grows; the pages take the rest.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
}

bool QVX_QT_TreeDialog::addCaption(const QIcon& icon, const QString& text) {
    auto* caption = new QVX_QT_TreeWidgetItem(d_->tree, QStringList{text});
    if (!icon.isNull())
        caption->setIcon(0, icon);
    QFont bold = d_->tree->font();
    bold.setBold(true);
    caption->setFont(0, bold);
    d_->caption = caption;
    return true;
}

bool QVX_QT_TreeDialog::addCaption(const QString& text) {
    return addCaption(QIcon(), text);
}

bool QVX_QT_TreeDialog::add_section(const QString& text, QWidget* scrolled, QWidget* page, int position) {
    const int placed = d_->pages->insertWidget(position, scrolled);
    // The stack tells its new size at once, so that a dialog shown before the events are handled opens wide
    // enough for its pages.
    d_->pages->updateGeometry();
    auto* entry = new CategoryTreeItem(d_->caption, text, placed, scrolled, page);
    if (d_->caption == nullptr)
        d_->orphans.emplace_back(entry);
    return true;
}

bool QVX_QT_TreeDialog::addSection(const QString& text, QWidget* page, int position) {
    auto* area = new TestScrollArea;
    area->setWidgetResizable(true);
    auto* inner = new QWidget;
    auto* column = new QVX_QT_VBoxLayout(inner, nullptr);
    add_titled_page(*column, page->windowTitle().isEmpty() ? text : page->windowTitle(), page, inner);
    area->setWidget(inner);
    return add_section(text, area, page, position);
}

bool QVX_QT_TreeDialog::addSection(QWidget* page, int position) {
    return addSection(page->windowTitle(), page, position);
}

bool QVX_QT_TreeDialog::addSection(QList<QVX_QT_OptionWidget*> pages, const QString& text, int position) {
    auto* area = new TestScrollArea;
    area->setWidgetResizable(false);
    auto* gathering = new QVX_QT_OptionGatheringWidget;
    auto* column = new QVX_QT_VBoxLayout(gathering, nullptr);
    for (QVX_QT_OptionWidget* page : pages) {
        add_titled_page(*column, page->windowTitle(), page, gathering);
        column->addSpacing(gathered_page_gap * column->spacing());
        gathering->addWidget(page);
    }
    area->setWidget(gathering);
    return add_section(text, area, gathering, position);
}

void QVX_QT_TreeDialog::showSection(int position) {
    if (position == -1)
        position = 0;
    d_->pages->setCurrentIndex(position);
    for (QTreeWidgetItemIterator it(d_->tree); *it != nullptr; ++it) {
        const auto* entry = dynamic_cast<const CategoryTreeItem*>(*it);
        if (entry == nullptr || entry->position() != position)
            continue;
        d_->tree->setCurrentItem(*it);
        if (d_->tree->currentIndex().isValid())
            d_->tree->scrollToItem(*it);
    }
    show();
}

int QVX_QT_TreeDialog::getCurrentSectionId() const {
    const auto* entry = dynamic_cast<const CategoryTreeItem*>(d_->tree->currentItem());
    return entry != nullptr ? entry->position() : -1;
}

QWidget* QVX_QT_TreeDialog::getDialogWidget(QTreeWidgetItem* item) const {
    if (item != nullptr) {
        const auto* entry = dynamic_cast<const CategoryTreeItem*>(item);
        return entry != nullptr ? entry->page() : nullptr;
    }
    const QWidget* shown = d_->pages->currentWidget();
    if (shown == nullptr) {
        return nullptr;
    }
    for (QTreeWidgetItemIterator it(d_->tree); *it != nullptr; ++it) {
        if (const auto* entry = dynamic_cast<const CategoryTreeItem*>(*it); entry != nullptr && entry->area() == shown)
            return entry->page();
    }
    return nullptr;
}

QVX_QT_TreeWidget* QVX_QT_TreeDialog::getDialogTree() const {
    return d_->tree;
}

QPushButton* QVX_QT_TreeDialog::getOkButton() const {
    return d_->buttons->cmdOk();
}

QPushButton* QVX_QT_TreeDialog::getCancelButton() const {
    return d_->buttons->cmdCancel();
}

QPushButton* QVX_QT_TreeDialog::getHelpButton() const {
    return d_->buttons->cmdHelp();
}

// Qt opens a window that was given no size at no more than two thirds of its screen, which on a small screen left the
// pages narrower than they ask, scrolling sideways beside room the screen had.
void QVX_QT_TreeDialog::setVisible(bool visible) {
    if (const QSize room = qvx_qt_roomOnScreen(*this);
        visible && !isVisible() && isWindow() && !testAttribute(Qt::WA_Resized) && !room.isEmpty()) {
        resize(sizeHint().boundedTo(room).expandedTo(minimumSizeHint()));
    }
    QVX_QT_Dialog::setVisible(visible);
}

// A section's own scroll area, as the position it was added at belongs to another section once one was put in front.
void QVX_QT_TreeDialog::slotSectionChanged(QTreeWidgetItem* item) {
    const auto* entry = dynamic_cast<const CategoryTreeItem*>(item);
    if (entry == nullptr)
        return;
    if (QWidget* area = entry->area(); area != nullptr && d_->pages->indexOf(area) >= 0)
        d_->pages->setCurrentWidget(area);
    else
        d_->pages->setCurrentIndex(entry->position());
}
