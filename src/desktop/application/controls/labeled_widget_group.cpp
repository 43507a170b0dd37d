/*
 * Lays out rows of an optional left label, a widget and an optional right label in a grid inside a
 * group box. preinit takes the descriptions, settles the ids and creates the empty box; the
 * program then hands over its widgets with setWidget or setWidgetId, and init fills the grid once.
 * Where no description asks for a widget, preinit calls init itself. Methods that take an id turn
 * it into an index with getNo, and row lookups by index go through row_at, whose null for an
 * unknown row makes such calls do nothing or return a fallback value.
 */
#include <qvx/assert/smart_assert.h>
#include <qvx/qt/group_box.h>
#include <qvx/qt/label.h>
#include <qvx/qt/labeled_widget_group.h>
#include <qvx/qt/layouts.h>

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include "controls/following_id.h"

namespace {

// Stands for "no such row" in getId. It cannot clash with a row, as following_ids gives out only
// ids of 0 or more.
constexpr int undefined_id = -99999;
const char* const source_context = "lib/qt/src/labeledwidgetgroup";

// The widget and the labels read as null once deleted, as a program may delete a row's widget.
struct Row {
    int id;
    QPointer<QWidget> widget;
    QPointer<QLabel> left;
    QPointer<QVX_QT_Label> right;
    // Kept after the labels are made, as the FromStruct methods answer from it and not from the
    // labels.
    StructLabeledWidgetGroup description;
};

}  // namespace

struct QVX_QT_LabeledWidgetGroup::Impl {
    bool built = false;
    // These three count the rows whose description asks for the part, not the parts made so far;
    // init derives the grid columns from them.
    int widgets = 0;
    int left_labels = 0;
    int right_labels = 0;
    QVBoxLayout* layout = nullptr;
    QVX_QT_GroupBox* box = nullptr;
    std::vector<Row> rows;
};

namespace {

// Null without an Impl, which is the state before preinit, and for an index outside the rows,
// including the -1 that getNo returns for an unknown id. The pointer goes into the vector, so it
// holds only as long as the rows are not added to or replaced.
template <class Record>
auto* row_at(Record& impl, int index) {
    return impl && index >= 0 && index < static_cast<int>(impl->rows.size()) ? &impl->rows[index] : nullptr;
}

}  // namespace

// Leaves impl_ empty: until preinit runs, count() is 0 and the lookups find no row.
QVX_QT_LabeledWidgetGroup::QVX_QT_LabeledWidgetGroup(QWidget* parent, const char* name) : QWidget(parent) {
    setObjectName(QString::fromUtf8(name));
}

QVX_QT_LabeledWidgetGroup::QVX_QT_LabeledWidgetGroup(const Rows& rows, QWidget* parent, const char* name)
    : QVX_QT_LabeledWidgetGroup(QString(), rows, parent, name) {}

QVX_QT_LabeledWidgetGroup::QVX_QT_LabeledWidgetGroup(const QString& title, const Rows& rows, QWidget* parent,
                                                     const char* name)
    : QVX_QT_LabeledWidgetGroup(parent, name) {
    preinit(title, rows);
}

// The leading arguments of this constructor and the next two have no names and no effect; title
// and rows alone decide the result. The same goes for the leading arguments of the preinit
// overloads.
QVX_QT_LabeledWidgetGroup::QVX_QT_LabeledWidgetGroup(bool, const QString& title, const Rows& rows, QWidget* parent,
                                                     const char* name)
    : QVX_QT_LabeledWidgetGroup(title, rows, parent, name) {}

QVX_QT_LabeledWidgetGroup::QVX_QT_LabeledWidgetGroup(int, bool, const QString& title, const Rows& rows, QWidget* parent,
                                                     const char* name)
    : QVX_QT_LabeledWidgetGroup(title, rows, parent, name) {}

QVX_QT_LabeledWidgetGroup::QVX_QT_LabeledWidgetGroup(int, int, const QString& title, const Rows& rows, QWidget* parent,
                                                     const char* name)
    : QVX_QT_LabeledWidgetGroup(title, rows, parent, name) {}

QVX_QT_LabeledWidgetGroup::~QVX_QT_LabeledWidgetGroup() = default;

void QVX_QT_LabeledWidgetGroup::preinit(bool, const QString& title, const Rows& rows) {
    preinit(title, rows);
}

void QVX_QT_LabeledWidgetGroup::preinit(int, bool, const QString& title, const Rows& rows) {
    preinit(title, rows);
}

void QVX_QT_LabeledWidgetGroup::preinit(int, int, bool, const QString& title, const Rows& rows) {
    preinit(title, rows);
}

void QVX_QT_LabeledWidgetGroup::preinit(const QString& title, const Rows& rows) {
    impl_ = std::make_unique<Impl>();
    impl_->layout = new QVBoxLayout(this);
    impl_->layout->setContentsMargins(0, 0, 0, 0);
    // The ids are worked out for the whole table at once, since a free id depends on the ids of
    // later rows too. Given 5, -1, -1, 2, -1 the rows get 5, 6, 7, 2, 3.
    std::vector<int> given;
    for (const StructLabeledWidgetGroup& description : rows) {
        given.push_back(description.nId);
    }
    const std::vector<int> ids = qvx::qt::following_ids(given);
    auto id = ids.begin();
    for (const StructLabeledWidgetGroup& description : rows) {
        impl_->widgets += description.bWidget ? 1 : 0;
        impl_->left_labels += description.strLabelLeft.isEmpty() ? 0 : 1;
        impl_->right_labels += description.strLabelRight.isEmpty() ? 0 : 1;
        impl_->rows.push_back({*id++, nullptr, nullptr, nullptr, description});
    }
    impl_->box = new QVX_QT_GroupBox(title, this, nullptr);
    auto* grid = new QVX_QT_GridLayout();
    impl_->box->setLayout(grid);
    if (title.isEmpty()) {
        // The selector names the box's type so that the rule does not take the borders off widgets
        // of unrelated types inside it.
        impl_->box->setStyleSheet("QVX_QT_GroupBox { border: 0px; }");
        impl_->box->setContentsMargins(0, 0, 0, 0);
        grid->setContentsMargins(0, 0, 0, 0);
    }
    // With no widget to wait for, the group is complete now. An empty table comes here too, but
    // init returns at once for it.
    if (impl_->widgets == 0) {
        init(false);
    }
}

// The argument is ignored; the rows given to preinit stand.
void QVX_QT_LabeledWidgetGroup::init(const Rows&) {
    init(false);
}

// Widgets have to be set before this call, because only here are they put into the grid. With
// keep_widget_tips a tip from the description goes to the row's labels but not to its widget.
void QVX_QT_LabeledWidgetGroup::init(bool keep_widget_tips) {
    // A second call ends here, so the labels are not made twice.
    if (!impl_ || impl_->built || impl_->rows.empty() || impl_->box == nullptr) {
        return;
    }
    auto* grid = qobject_cast<QVX_QT_GridLayout*>(impl_->box->layout());
    if (grid == nullptr) {
        return;
    }
    impl_->built = true;
    const int first_line = impl_->box->title().isEmpty() ? 0 : 1;
    // The columns are the same for all rows, so one left label anywhere moves every widget to
    // column 1. With left labels and widgets the right labels stand in column 2, with widgets
    // alone in column 1, and with neither in column 0.
    const int widget_column = impl_->left_labels > 0 ? 1 : 0;
    const int right_column = impl_->widgets > 0 ? widget_column + 1 : widget_column;
    int line = first_line;
    for (Row& row : impl_->rows) {
        const StructLabeledWidgetGroup& description = row.description;
        QWidget* widget = description.bWidget ? row.widget : nullptr;
        QString tip;
        if (widget != nullptr) {
            // The box's layout makes the widget a child of the box, which from then on deletes it
            // and counts it among its direct children when it writes its state.
            grid->addWidget(widget, line, widget_column, Qt::AlignLeft);
            tip = widget->toolTip();
        }
        // A widget's own tip wins and is passed on to the labels; the description's tip only fills
        // in for a missing one.
        if (tip.isEmpty() && !description.strTooltip.isEmpty()) {
            tip = description.strTooltip;
            if (widget != nullptr && !keep_widget_tips) {
                widget->setToolTip(tip);
            }
        }
        if (!description.strLabelLeft.isEmpty()) {
            row.left = new QLabel(description.strLabelLeft, impl_->box);
            grid->addWidget(row.left, line, 0, Qt::AlignLeft);
            row.left->setToolTip(tip);
        }
        if (!description.strLabelRight.isEmpty()) {
            row.right = new QVX_QT_Label(description.strLabelRight, impl_->box, nullptr, Qt::WindowFlags());
            grid->addWidget(row.right, line, right_column, Qt::AlignLeft);
            row.right->setToolTip(tip);
        }
        // A row whose widget is missing still takes up its line, so the rows keep their order in
        // the grid.
        ++line;
    }
    impl_->layout->addWidget(impl_->box);
    // Spare room goes below and to the right of the rows.
    grid->setRowStretch(grid->rowCount(), 1);
    // The count is the index after the last column: with columns 0 to 2 the stretch falls on the
    // empty column 3.
    grid->setColumnStretch(grid->columnCount(), 1);
    // A group without a parent opens as a window of its own here.
    show();
}

int QVX_QT_LabeledWidgetGroup::count() const {
    return impl_ ? static_cast<int>(impl_->rows.size()) : 0;
}

int QVX_QT_LabeledWidgetGroup::getId(int index) const {
    const Row* row = row_at(impl_, index);
    return row != nullptr ? row->id : undefined_id;
}

// Two rows may give themselves the same id; the first in table order is found.
int QVX_QT_LabeledWidgetGroup::getNo(int id) const {
    for (int index = 0; index < count(); ++index) {
        if (impl_->rows[index].id == id) {
            return index;
        }
    }
    return -1;
}

QWidget* QVX_QT_LabeledWidgetGroup::getWidget(int index) const {
    const Row* row = row_at(impl_, index);
    return row != nullptr ? row->widget : nullptr;
}

// Null until init has made the labels, and also for a row described without a left text. The right
// label behaves the same way.
QLabel* QVX_QT_LabeledWidgetGroup::getLabelLeft(int index) const {
    const Row* row = row_at(impl_, index);
    return row != nullptr ? row->left : nullptr;
}

QVX_QT_Label* QVX_QT_LabeledWidgetGroup::getLabelRight(int index) const {
    const Row* row = row_at(impl_, index);
    return row != nullptr ? row->right : nullptr;
}

// The text as described, available from preinit on; a later change to the label itself does not
// show here.
QString QVX_QT_LabeledWidgetGroup::getLabelLeftFromStruct(int index) const {
    const Row* row = row_at(impl_, index);
    return row != nullptr ? row->description.strLabelLeft : QString();
}

QString QVX_QT_LabeledWidgetGroup::getLabelRightFromStruct(int index) const {
    const Row* row = row_at(impl_, index);
    return row != nullptr ? row->description.strLabelRight : QString();
}

QString QVX_QT_LabeledWidgetGroup::getTooltipFromStruct(int index) const {
    const Row* row = row_at(impl_, index);
    return row != nullptr ? row->description.strTooltip : QString();
}

// The first text that is not empty, in the order tooltip, left label, right label.
QString QVX_QT_LabeledWidgetGroup::getStringFromStruct(int index) const {
    const Row* row = row_at(impl_, index);
    if (row == nullptr) {
        return QString();
    }
    const StructLabeledWidgetGroup& description = row->description;
    if (!description.strTooltip.isEmpty()) {
        return description.strTooltip;
    }
    return !description.strLabelLeft.isEmpty() ? description.strLabelLeft : description.strLabelRight;
}

// Built from the id, not the index: the row with id 5 in a group named "ports" is "ports_5".
QString QVX_QT_LabeledWidgetGroup::getName(int index) const {
    const Row* row = row_at(impl_, index);
    return row != nullptr ? objectName() + QStringLiteral("_%1").arg(row->id) : QString();
}

QWidget* QVX_QT_LabeledWidgetGroup::getWidgetId(int id) const {
    return getWidget(getNo(id));
}

QLabel* QVX_QT_LabeledWidgetGroup::getLabelLeftId(int id) const {
    return getLabelLeft(getNo(id));
}

QVX_QT_Label* QVX_QT_LabeledWidgetGroup::getLabelRightId(int id) const {
    return getLabelRight(getNo(id));
}

QString QVX_QT_LabeledWidgetGroup::getLabelLeftFromStructId(int id) const {
    return getLabelLeftFromStruct(getNo(id));
}

QString QVX_QT_LabeledWidgetGroup::getLabelRightFromStructId(int id) const {
    return getLabelRightFromStruct(getNo(id));
}

QString QVX_QT_LabeledWidgetGroup::getTooltipFromStructId(int id) const {
    return getTooltipFromStruct(getNo(id));
}

QString QVX_QT_LabeledWidgetGroup::getStringFromStructId(int id) const {
    return getStringFromStruct(getNo(id));
}

QVX_QT_GroupBox* QVX_QT_LabeledWidgetGroup::box() const {
    return impl_ ? impl_->box : nullptr;
}

QVBoxLayout* QVX_QT_LabeledWidgetGroup::layout() const {
    return impl_ ? impl_->layout : nullptr;
}

// Only records the widget and leaves the grid alone. A widget that was deleted reads as null, so
// its row can be filled again without the assertion.
void QVX_QT_LabeledWidgetGroup::placeWidget(int index, QWidget* widget, int line) {
    Row* row = row_at(impl_, index);
    if (row == nullptr) {
        return;
    }
    if (row->widget != nullptr) {
        const char* expression = "m_pData->strcWGP[no].pWidget == NULL";
        qvx::smartassert::SmartAssert(expression).setFileContext(source_context, line);
    }
    row->widget = widget;
    // A widget that brings a name of its own keeps it; a blank one or "unnamed" is replaced by the
    // name made from group and id.
    if (widget != nullptr && (widget->objectName().trimmed().isEmpty() || widget->objectName() == "unnamed")) {
        widget->setObjectName(getName(index));
    }
}

void QVX_QT_LabeledWidgetGroup::setWidget(int index, QWidget* widget) {
    // The fixed number only goes into the assertion's file context, where it tells a call by index
    // from one by id.
    placeWidget(index, widget, 267);
}

void QVX_QT_LabeledWidgetGroup::setWidgetId(int id, QWidget* widget) {
    placeWidget(getNo(id), widget, 278);
}

// Before init this reaches the widget alone, as the labels do not exist yet; labels made later
// start out enabled.
void QVX_QT_LabeledWidgetGroup::setEnabled(int index, bool enabled) {
    if (Row* row = row_at(impl_, index)) {
        for (QWidget* part :
             {row->widget.data(), static_cast<QWidget*>(row->left), static_cast<QWidget*>(row->right)}) {
            // A row may lack a label, and each part may have been deleted meanwhile.
            if (part != nullptr) {
                part->setEnabled(enabled);
            }
        }
    }
}

void QVX_QT_LabeledWidgetGroup::setShow(int index, bool shown) {
    if (Row* row = row_at(impl_, index)) {
        for (QWidget* part :
             {row->widget.data(), static_cast<QWidget*>(row->left), static_cast<QWidget*>(row->right)}) {
            if (part != nullptr) {
                part->setVisible(shown);
            }
        }
    }
}

void QVX_QT_LabeledWidgetGroup::setEnabledId(int id, bool enabled) {
    setEnabled(getNo(id), enabled);
}

// Sets every row alike, overriding what was set for single rows before; without preinit there are
// no rows to go through.
void QVX_QT_LabeledWidgetGroup::setAllEnabled(bool enabled) {
    for (int index = 0; index < count(); ++index) {
        setEnabled(index, enabled);
    }
}

void QVX_QT_LabeledWidgetGroup::setDisabled(int index, bool disabled) {
    setEnabled(index, !disabled);
}

void QVX_QT_LabeledWidgetGroup::setDisabledId(int id, bool disabled) {
    setEnabledId(id, !disabled);
}

void QVX_QT_LabeledWidgetGroup::setAllDisabled(bool disabled) {
    setAllEnabled(!disabled);
}

void QVX_QT_LabeledWidgetGroup::setShowId(int id, bool shown) {
    setShow(getNo(id), shown);
}

// Works on the parts of the rows only; the box and its title stay as they are.
void QVX_QT_LabeledWidgetGroup::setAllShow(bool shown) {
    for (int index = 0; index < count(); ++index) {
        setShow(index, shown);
    }
}

void QVX_QT_LabeledWidgetGroup::setHide(int index, bool hidden) {
    setShow(index, !hidden);
}

void QVX_QT_LabeledWidgetGroup::setHideId(int id, bool hidden) {
    setShowId(id, !hidden);
}

void QVX_QT_LabeledWidgetGroup::setAllHide(bool hidden) {
    setAllShow(!hidden);
}
