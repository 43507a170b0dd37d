/*
 * Builds the panel around a table: an action toolbar and a settings button in one row, the table
 * view below. Most setters hand their value to the inner view, its model or its proxy, and a
 * changed filter takes effect through the proxy's invalidate. Rows have two numberings, the
 * proxy's order as shown and the model's own, and the key and selection methods map from the first
 * to the second. The context menu offers check-state commands and lets listeners add entries,
 * while the settings button opens a menu that shows and hides columns.
 */
#include <qvx/editors/pictures.h>
#include <qvx/editors/toolbar.h>
#include <qvx/environment/environment.h>
#include <qvx/os/read_file.h>
#include <qvx/properties/next_gen_table_view.h>
#include <qvx/qt/file_names.h>
#include <qvx/qt/menu.h>

#include <QBoxLayout>
#include <QCheckBox>
#include <QCursor>
#include <QFontDatabase>
#include <QMenu>
#include <QPushButton>
#include <QWidgetAction>
#include <cstdint>
#include <filesystem>
#include <set>

#include "next_gen/table_commands.h"
#include "next_gen/table_view_impl.h"

namespace qvx::properties::nextGen {

namespace {

constexpr unsigned kButtonGroup = 1;
// These code points lie in Unicode's private use area, so they appear as pictures only in a font
// that defines them, here the icon font.
constexpr QChar kSettingsGlyph(0xF0C9);
constexpr QChar kCheckedGlyph(0xF046);
constexpr QChar kUncheckedGlyph(0xF096);

const char* const kFrameStyle =
    "\n"
    "#ctr {\n"
    "   border: 1px solid #ccc;\n"
    "   background-color: #ddd;\n"
    "   margin: 0px;\n"
    "   padding: 2px;\n"
    "   border-radius: 2px;\n"
    "}\n";

// The row must already have its layout, since the bar is added through row->layout().
qt::Toolbar* add_toolbar(QWidget* row) {
    auto* bar = new qt::Toolbar(row, qt::Horizontal);
    bar->setObjectName("tb");
    bar->layout()->setContentsMargins(0, 0, 0, 0);
    row->layout()->addWidget(bar);
    return bar;
}

// Adds the icon font of the data folders, read here: Qt would wait at a pipe under its name for a writer. Each file is
// added once, not once for each panel. A missing or unreadable font is not reported: Qt then draws the glyphs in a
// substitute.
void add_icon_font() {
    // 64 << 20 is 67,108,864 bytes, the 64 MiB limit handed to the read.
    constexpr std::uintmax_t largest_font_bytes = 64 << 20;
    static std::set<std::filesystem::path> added;
    const auto font_file = app::Environment::instance().getPaths("").find("fontawesome-webfont.ttf");
    if (font_file.empty() || added.count(font_file) != 0) {
        return;
    }
    const auto bytes = qvx::os::read_file_contents(font_file, largest_font_bytes);
    // addApplicationFontFromData returns -1 when Qt cannot use the data. Such a file is not
    // remembered, so the next panel tries it again.
    if (bytes && QFontDatabase::addApplicationFontFromData(QByteArray::fromStdString(*bytes)) >= 0) {
        added.insert(font_file);
    }
}

}  // namespace

QFont QtTableView::icon_font() {
    // Qt looks the font up by family name, so the glyphs need a loaded or installed font of
    // exactly this family.
    return QFont("FontAwesome");
}

QtTableView* QtTableView::create(const std::shared_ptr<Context>& context, QWidget* parent) {
    auto model = std::make_unique<QtTableModel>(context->inspector_context, context->model);
    // The view starts without a parent; the panel's constructor adopts it with setParent, and from
    // then on Qt deletes it together with the panel.
    auto* impl = new detail::QTableViewImpl(std::move(model), *context, nullptr);
    return new QtTableView(impl, context, parent);
}

QtTableView::QtTableView(detail::QTableViewImpl* impl, const std::shared_ptr<Context>& context, QWidget* parent)
    : QWidget(parent), table_context(context), impl(impl) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);
    auto* row = new QWidget(this);
    auto* row_layout = new QHBoxLayout(row);
    row_layout->setContentsMargins(0, 0, 0, 0);
    action_bar = add_toolbar(row);
    // The stretch takes all spare width, which keeps the action bar at one end of the row and the
    // settings bar at the other.
    row_layout->addStretch(1);
    settings_bar = add_toolbar(row);
    add_icon_font();
    QPushButton* settings = settings_bar->addButtonWithText(
        "-", QString(kSettingsGlyph), tr("Settings"), [this] { show_column_menu(); }, kButtonGroup);
    settings->setFont(icon_font());
    layout->addWidget(row);
    impl->setParent(this);
    layout->addWidget(impl);
    // The pasted texts are not passed on: create_pasted_row gets no arguments and only supplies
    // the row.
    impl->paste_row_creator = [this](const std::vector<std::wstring>&) { return create_pasted_row(); };
    // The "#ctr" selector in kFrameStyle matches this object name, which keeps the border and
    // padding off the child widgets. Change both together.
    setObjectName("ctr");
    setStyleSheet(kFrameStyle);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) { show_context_menu(at); });
}

QtTableView::~QtTableView() = default;

void QtTableView::setDefaultObjectCreator(ObjectCreator creator) {
    object_creator = std::move(creator);
}

void QtTableView::setDefaultObjectDeleter(ObjectDeleter deleter) {
    object_deleter = std::move(deleter);
}

void QtTableView::setEditHandler(std::function<void()> handler) {
    edit_handler = std::move(handler);
    // A predicate set earlier is kept, so the two setters may be called in either order. The
    // default counts selected cells, not rows, and asks for exactly one.
    if (!edit_enabled_if) {
        edit_enabled_if = [this] { return impl->selectionModel()->selectedIndexes().size() == 1; };
    }
}

void QtTableView::setEditActionEnabledIf(Predicate predicate) {
    edit_enabled_if = std::move(predicate);
}

void QtTableView::setNewActionEnabledIf(Predicate predicate) {
    new_enabled_if = std::move(predicate);
}

void QtTableView::setDeleteActionEnabledIf(Predicate predicate) {
    delete_enabled_if = std::move(predicate);
}

void QtTableView::set_row_filter(RowFilter filter) {
    // The proxy cannot notice that its member was assigned; invalidate makes it filter and sort
    // again.
    impl->proxy().row_filter = std::move(filter);
    impl->proxy().invalidate();
}

void QtTableView::setRowFilterFunction() {
    // Replaces the current filter with an empty function.
    set_row_filter(RowFilter());
}

void QtTableView::setColumnFilterFunction(std::function<bool(const std::string&)> filter) {
    impl->proxy().column_filter = std::move(filter);
    impl->proxy().invalidate();
}

void QtTableView::refresh() {
    impl->proxy().invalidate();
}

void QtTableView::setSelectionBehavior(QAbstractItemView::SelectionBehavior behavior) {
    impl->setSelectionBehavior(behavior);
}

void QtTableView::setSelectionMode(QAbstractItemView::SelectionMode mode) {
    impl->setSelectionMode(mode);
}

void QtTableView::setSortingEnabled(bool enabled) {
    impl->setSortingEnabled(enabled);
}

void QtTableView::sortByColumn(int column, Qt::SortOrder order) {
    impl->sortByColumn(column, order);
}

void QtTableView::set_header_text(const std::shared_ptr<Property>& property, const std::string& text) {
    QtTableModelBase& model = impl->table_model();
    // The section is the column the model has for the property, so it does not depend on how the
    // view arranges its columns.
    model.setHeaderData(model.column_of(property), Qt::Horizontal, QString::fromStdString(text), Qt::DisplayRole);
}

void QtTableView::set_read_only(bool read_only) {
    impl->table_model().set_read_only(read_only);
    // Schedules a repaint of the visible cells, so that their look follows the new state without
    // waiting for another event.
    impl->viewport()->update();
}

ObjectKey QtTableView::get_next_key(const ObjectKey& key) const {
    return neighbour_key(key, 1);
}

ObjectKey QtTableView::get_previous_key(const ObjectKey& key) const {
    return neighbour_key(key, -1);
}

// The neighbour in the rows as shown, sorted and filtered.
ObjectKey QtTableView::neighbour_key(const ObjectKey& key, int step) const {
    // An empty key is returned in three cases: the key has no shown row, it has no neighbour on
    // that side, or the neighbouring row shows no object.
    const QModelIndex shown = impl->view_index_of(key);
    if (!shown.isValid()) {
        return {};
    }
    // No range check is needed here: from row 0 a step of -1 asks for row -1, and the proxy
    // answers with an invalid index, as it does past the last row.
    const QModelIndex neighbour = impl->proxy().index(shown.row() + step, shown.column(), shown.parent());
    if (!neighbour.isValid()) {
        return {};
    }
    // index_to_key belongs to the model, so the proxy's index has to be mapped back first.
    const auto found = impl->table_model().index_to_key(impl->proxy().mapToSource(neighbour));
    return found ? *found : ObjectKey();
}

std::set<int> QtTableView::selected_model_rows() const {
    std::set<int> rows;
    // The set merges the cells of one row and sorts the result: selected cells in model rows 5, 5
    // and 2 give {2, 5}. These are the model's row numbers, not positions on the screen.
    for (const QModelIndex& source : impl->selected_source_indexes()) {
        if (source.isValid()) {
            rows.insert(source.row());
        }
    }
    return rows;
}

qt::Toolbar& QtTableView::toolbar() {
    return *action_bar;
}

QTableView& QtTableView::table() const {
    return *impl;
}

void QtTableView::show_context_menu(const QPoint& position) {
    // The table may go while its menu shows, through another handler or an entry its owner added, taking the menu
    // with it.
    auto& menu = *new QMenu(this);
    // Without check states the menu holds only what the listeners below add.
    if (detail::has_check_state(*impl)) {
        menu.addAction(qt::render_fa_icon(kCheckedGlyph), QObject::tr("Activate selected", "Table View Context Menu"),
                       this, [this] { impl->write_cells(detail::activate_selected); });
        menu.addAction(qt::render_fa_icon(kUncheckedGlyph),
                       QObject::tr("Deactivate selected", "Table View Context Menu"), this,
                       [this] { impl->write_cells(detail::deactivate_selected); });
        menu.addAction(QObject::tr("Invert activation of selected items", "Table View Context Menu"), this,
                       [this] { impl->write_cells(detail::invert_activation); });
        menu.addAction(qt::render_fa_icon(kCheckedGlyph), QObject::tr("Activate all", "Table View Context Menu"), this,
                       [this] {
                           impl->write_cells(
                               [](detail::QTableViewImpl& view) { detail::set_all_check_states(view, Qt::Checked); });
                       });
        menu.addAction(qt::render_fa_icon(kUncheckedGlyph), QObject::tr("Deactivate all", "Table View Context Menu"),
                       this, [this] {
                           impl->write_cells(
                               [](detail::QTableViewImpl& view) { detail::set_all_check_states(view, Qt::Unchecked); });
                       });
    }
    // Listeners run before the menu is shown, so their entries are in place by then and follow the
    // built-in ones.
    context_menu_signal(menu);
    // The position arrives in this widget's coordinates, while a popup is placed in screen
    // coordinates.
    qvx::qt::runPopup(&menu, mapToGlobal(position));
}

void QtTableView::show_column_menu() {
    // The menu may live on the stack because exec returns only after it has closed; its actions
    // and their check boxes are destroyed with it.
    QMenu menu;
    const detail::SortFilterModel& proxy = impl->proxy();
    // Columns are counted in the proxy, so one that the column filter removes is not listed,
    // whereas a merely hidden one is, unchecked.
    for (int column = 0; column < proxy.columnCount(); ++column) {
        const QVariant header = proxy.headerData(column, Qt::Horizontal, Qt::DisplayRole);
        // A column whose header holds no text would give a nameless entry, so it is left out.
        if (!header.canConvert<QString>()) {
            continue;
        }
        auto* action = new QWidgetAction(&menu);
        // A title is shown as it stands: an "&" in it marks no key.
        auto* box = new QCheckBox(qvx_qt_entryText(header.toString()));
        // The state is set before the signal is connected, so filling the menu does not itself
        // hide or show a column.
        box->setChecked(!impl->isColumnHidden(column));
        // Each change reaches the table at once, while the menu is still open; closing the menu
        // does not undo it.
        connect(box, &QCheckBox::stateChanged, impl,
                [this, column](int state) { impl->setColumnHidden(column, state == Qt::Unchecked); });
        // Return on the entry picked with the arrow keys reaches the menu, not the box: it turns the box over as a
        // click or Space does.
        connect(action, &QAction::triggered, box, &QCheckBox::toggle);
        // The action takes ownership of the box, which was created without a parent.
        action->setDefaultWidget(box);
        menu.addAction(action);
    }
    menu.exec(QCursor::pos());
}

}  // namespace qvx::properties::nextGen
