// The menus and tool bars filled with the shared program actions, and the menus of section databases.

#include <qvx/qt/action.h>
#include <qvx/qt/application.h>
#include <qvx/qt/file_names.h>
#include <qvx/qt/main_window.h>
#include <qvx/qt/mdi_area.h>
#include <qvx/qt/pictures.h>
#include <qvx/qt/signal_mapper.h>
#include <qvx/qt/tool_bar.h>
#include <qvx/qt/wide_string.h>
#include <qvx/t/constants.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QToolButton>

#include "actions_private.h"

using namespace qvx_t_actions;

namespace {

// Fills menus and tool bars with actions fetched by number from newAction, which returns the same
// object again for a number it has already made, so one action can stand in several menus.
// addToMenu picks the filler for a kind of menu, and the fillers look at the document or the open
// windows to decide which entries belong. The section flyouts are filled late, when they are about
// to show, and leave their number in the private data so that activate can tell which program a
// chosen section is for. updateGUI and the orientation slot adjust what is already there.
constexpr int icon_size = 16;
constexpr int page_setup_icon = 2070;
constexpr int page_setup_icon_with_defaults = 2071;
// These bits ask for groups of entries in the flags of addProgramMenu and addWindowMenu; the small
// bits 4 and 8 tested further down leave entries out instead.
constexpr int program_entries = 0x400000;
constexpr int option_entries = 0x800000;
constexpr int project_option_entries = 0x1000000;
constexpr int arrange_entries = 0x100000;
constexpr int window_entries = 0x200000;

// Enables the page set-up and project option actions for a real document, with the icon that tells whether
// its folder holds a defaults file.
void show_defaults_state(QVX_QT_Action* action, const QString& document) {
    if (!action)
        return;
    // A name that starts with "<" counts as no document, just like an empty one, and the folder is
    // then not looked at.
    const bool enabled = !document.isEmpty() && !document.startsWith(QLatin1Char('<'));
    action->setEnabled(enabled);
    const bool has_defaults =
        enabled && QFileInfo::exists(QFileInfo(document).absoluteDir().filePath(qvx_qt_qstring(c_szQuorvexDef)));
    action->setIcon(qvx_qt_icon(has_defaults ? page_setup_icon_with_defaults : page_setup_icon, icon_size));
}

// Gives 0 when the application object is missing or of another class, so the test for id 1 in
// addProgramMenu then fails.
int application_id() {
    auto* application = qobject_cast<QVX_QT_Application*>(QCoreApplication::instance());
    return application ? application->getAppId() : 0;
}

// newAction returns null for a number without a row in the table, so the fillers pass its result
// through here rather than handing a null action to the menu.
void add(QVX_QT_Menu* menu, QAction* action) {
    if (menu && action)
        menu->addAction(action);
}

}  // namespace

// Adds only an action that has been made before: isActionUsed is tested first, so newAction merely
// looks up the existing object. A program thus chooses its entries by calling newAction
// beforehand, and a number it did not ask for is left out with a null result. Either target may be
// null.
QVX_QT_Action* QVX_T_QuorvexActions::addActivatedAction(int number, QVX_QT_Menu* menu, QVX_QT_ToolBar* bar) {
    QVX_QT_Action* action = isActionUsed(number) ? newAction(number) : nullptr;
    if (!action)
        return nullptr;
    if (menu)
        menu->addAction(action);
    if (bar)
        bar->addAction(action);
    return action;
}

// The null test here lets the fillers use the menu without testing it again. An unknown kind gives
// false and leaves the menu as it was.
bool QVX_T_QuorvexActions::addToMenu(QVX_QT_Menu* menu, int kind, int flags) {
    if (!menu)
        return false;
    switch (kind) {
        case 1:
            return addFileMenu(menu, flags);
        case 6:
            return addProgramMenu(menu, flags);
        case 7:
            return addWindowMenu(menu, flags);
        case 8:
            return addHelpMenu(menu);
        default:
            return false;
    }
}

bool QVX_T_QuorvexActions::addFileMenu(QVX_QT_Menu* menu, int flags) {
    const QString file = document();
    if (!file.isEmpty()) {
        add(menu, newAction(23));
        add(menu, newAction(24));
    }
    add(menu, newAction(21));
    add(menu, newAction(22));
    // Bit 8 leaves out page set-up and printing as a whole, including the separator before them.
    if (!(flags & 8)) {
        QVX_QT_Action* page_setup = newAction(34);
        show_defaults_state(page_setup, file);
        menu->addSeparator();
        add(menu, page_setup);
        add(menu, newAction(33));
        if (!file.isEmpty()) {
            add(menu, newAction(31));
            add(menu, newAction(32));
        }
    }
    menu->addSeparator();
    auto* application = qobject_cast<QVX_QT_Application*>(QCoreApplication::instance());
    // The separator is added only when the call reports true; otherwise Exit would stand below two
    // separators in a row.
    if (application && application->addRecentFilesToMenu(menu))
        menu->addSeparator();
    add(menu, newAction(1));
    return true;
}

bool QVX_T_QuorvexActions::addProgramMenu(QVX_QT_Menu* menu, int flags) {
    // With neither group asked for, both are taken: flags 0 become 0xC00000, and flags 4 become
    // 0xC00004, so the small bits keep their effect.
    if (!(flags & (program_entries | option_entries)))
        flags |= program_entries | option_entries;
    const QString file = document();
    bool programs_added = false;
    if ((flags & program_entries) && !file.isEmpty()) {
        addActivatedAction(114, menu, nullptr);
        addActivatedAction(103, menu, nullptr);
        add(menu, flyoutAction(155));
        add(menu, flyoutAction(156));
        addActivatedAction(112, menu, nullptr);
        addActivatedAction(108, menu, nullptr);
        addActivatedAction(111, menu, nullptr);
        menu->addSeparator();
        addActivatedAction(117, menu, nullptr);
        if (!d->database_tools)
            d->database_tools = new QVX_QT_Menu(main_window(d->parent), "menu_dbtools");
        QVX_QT_Menu* tools = d->database_tools;
        tools->setTitle(tr("Database Tools"));
        // The menu is kept between fillings, so it is emptied first. Its actions belong to the
        // parent widget and not to the menu, and therefore survive the clearing.
        tools->clear();
        add(tools, newAction(109));
        add(tools, newAction(116));
        // In the application with id 1 this entry is made without the mapper, so choosing it does
        // not reach activate. The flag counts only if the action is made here for the first time.
        add(tools, newAction(110, application_id() == 1 ? NotConnected : 0));
        menu->addMenu(tools);
        programs_added = true;
    }
    bool separated = false;
    if (flags & option_entries) {
        if (programs_added)
            menu->addSeparator();
        add(menu, newAction(204));
        separated = true;
    }
    // Project options accompany the user options unless bit 4 is set. Flags 0x400000 alone end
    // here, while 0x1400000 go on and get a separator and the project entry without the user
    // options.
    if ((flags & 4) || !(flags & (option_entries | project_option_entries)))
        return true;
    if (programs_added && !separated)
        menu->addSeparator();
    QVX_QT_Action* project = newAction(203);
    show_defaults_state(project, file);
    add(menu, project);
    return true;
}

// False means that nothing was put into the menu, as when there is no MDI area or it holds no
// sub-window.
bool QVX_T_QuorvexActions::addWindowMenu(QVX_QT_Menu* menu, int flags) {
    QVX_QT_MainWindow* window = main_window(d->parent);
    QVX_QT_MdiArea* area = window ? window->getMdiArea() : nullptr;
    if (!area)
        return false;
    const QList<QMdiSubWindow*> windows = area->subWindowList(QMdiArea::CreationOrder);
    if (windows.isEmpty())
        return false;
    if (!(flags & (arrange_entries | window_entries)))
        flags |= arrange_entries | window_entries;
    bool added = false;
    if (flags & arrange_entries) {
        add(menu, newAction(401));
        add(menu, newAction(403));
        add(menu, newAction(402));
        menu->addSeparator();
        add(menu, newAction(404));
        if (windows.size() > 1)
            add(menu, newAction(405));
        added = true;
    }
    if (flags & window_entries) {
        bool listed = false;
        for (int index = 0; index < windows.size(); ++index) {
            // A sub-window writes a "[*]" of its name twice into its title; the entry shows it as the title does.
            const QString title = qvx_qt_titleName(windows.at(index)->windowTitle());
            if (title.isEmpty())
                continue;
            if (!listed)
                menu->addSeparator();
            // The entry's id is the negative of the position plus one, since activate ignores 0:
            // the first window gets -1, the third -3. A window without a title is skipped but
            // still uses up its position, so the ids keep matching the creation order that
            // activate_window reads.
            QVX_QT_Action* entry = menu->addActionId(qvx_qt_entryText(QFileInfo(title).fileName()), -(index + 1));
            entry->setCheckable(true);
            entry->setChecked(windows.at(index) == area->activeSubWindow());
            listed = true;
        }
        if (listed) {
            // The same menu may be filled many times; without the unique connection one click
            // would run activate once for each filling.
            connect(menu, &QVX_QT_Menu::signalTriggeredId, this, &QVX_T_QuorvexActions::activate, Qt::UniqueConnection);
            added = true;
        }
    }
    return added;
}

bool QVX_T_QuorvexActions::addHelpMenu(QVX_QT_Menu* menu) {
    if (!d->kolt_mode) {
        for (const int number : {302, 315, 301, 314, 316})
            add(menu, newAction(number));
        menu->addSeparator();
    }
    for (const int number : {317, 310, 304, 309})
        add(menu, newAction(number));
    menu->addSeparator();
    add(menu, newAction(305));
    menu->addSeparator();
    add(menu, newAction(313));
    menu->addSeparator();
    add(menu, newAction(307));
    return true;
}

// The submenu starts empty and is filled by slotAboutToShowSectionQdb whenever it opens. Testing
// for an existing menu keeps a second call from replacing it and connecting another one.
QVX_QT_Action* QVX_T_QuorvexActions::flyoutAction(int number, int) {
    QVX_QT_Action* action = newAction(number, 0);
    if (!action)
        return nullptr;
    if (!action->menu()) {
        auto* sections = new QVX_QT_Menu(d->parent, "menu");
        action->setMenu(sections);
        connect(sections, &QMenu::aboutToShow, this, &QVX_T_QuorvexActions::slotAboutToShowSectionQdb);
    }
    return action;
}

namespace {

// The section number of an entry "section_0003.qdb": the four characters after the first "_"; 0 for none, and for
// a name that is not the database of that number ("section_ 005.qdb", "section_0007_old.qdb", another letter
// case), which an entry of the number would not open.
int section_number(const QString& entry) {
    const int underscore = entry.indexOf(QLatin1Char('_'));
    if (underscore <= 0)
        return 0;
    bool number = false;
    const int section = entry.mid(underscore + 1, 4).toInt(&number);
    // Building the name again from the number and comparing it rejects near matches:
    // "section_12345.qdb" reads as 1234, whose file would be "section_1234.qdb", so the result is
    // 0.
    if (!number || section < 1 || section_file_name(section) != entry)
        return 0;
    return section;
}

constexpr const char* main_entry_name = "main_qdb";
constexpr const char* section_entry_name = "sect_qdb";

// Removes the entries of an earlier showing of a section menu: they belong to the main window, so clearing the
// menu alone would keep them.
void remove_entries(QMenu& menu, const QWidget& window) {
    // actions() returns a copy of the list, so deleting an action, which also takes it out of the
    // menu, does not disturb the loop.
    for (QAction* action : menu.actions())
        if (action->parent() == &window && (action->objectName() == QLatin1String(main_entry_name) ||
                                            action->objectName() == QLatin1String(section_entry_name)))
            delete action;
    menu.clear();
}

struct SectionIcons {
    int main;
    int section;  ///< -1 for none
};

SectionIcons section_icons(int number) {
    if (number == 155)
        return {2, 2336};
    if (number == 156)
        return {6, 2337};
    return {1002, -1};
}

}  // namespace

void QVX_T_QuorvexActions::slotAboutToShowSectionQdb() {
    // Reset before the early returns, so that a showing that fills nothing leaves no program
    // behind for activate to apply to a section number.
    d->section_action = 0;
    QVX_QT_MainWindow* window = main_window(d->parent);
    if (!window)
        return;
    auto* menu = qobject_cast<QMenu*>(sender());
    int number = 0;
    // The sender is only known as a menu; the flyout's number is found by looking for the recorded
    // action that owns it. It stays 0 for a menu that belongs to none.
    for (const auto& [each, action] : d->created)
        if (menu && action && action->menu() == menu)
            number = each;
    if (number == 0)
        return;
    remove_entries(*menu, *window);
    const QFileInfo file(window->getFileName());
    if (window->getFileName().isEmpty())
        return;
    const QString base = file.path() + QLatin1Char('/') + file.completeBaseName();
    const SectionIcons icons = section_icons(number);
    // The window as parent and the object name are the two marks by which remove_entries finds
    // this entry at the next showing; change them together.
    auto* main_system =
        new QVX_QT_Action(qvx_qt_icon(icons.main, icon_size), tr("Main System"), window, main_entry_name);
    menu->addAction(main_system);
    // The main entry carries the flyout's own number, for example 155, so it arrives in activate
    // as a plain command with section 0.
    d->mapper->addAction(main_system, number);
    d->section_action = number;
    menu->addSeparator();
    // Only files are databases: a folder or a link to nothing of a database's name would start the program on none.
    const QStringList entries =
        QDir(base + QStringLiteral("_sections"))
            .entryList({QStringLiteral("section*.qdb")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& entry : entries) {
        const int section = section_number(entry);
        if (section == 0)
            continue;
        auto* action =
            new QVX_QT_Action(tr("Section") + QLatin1Char(' ') + QString::number(section), window, section_entry_name);
        if (icons.section != -1)
            action->setIcon(qvx_qt_icon(icons.section, icon_size));
        menu->addAction(action);
        // Section 3 is mapped to 10003. Both flyouts use the same numbers, and section_action
        // tells them apart.
        d->mapper->addAction(action, section_offset + section);
    }
}

namespace {

// In a vertical bar a press anywhere on the button opens its menu; in a horizontal one the menu
// has an arrow of its own. Buttons with the default delayed popup are left alone.
void apply_orientation(QToolBar& bar, Qt::Orientation orientation) {
    for (QToolButton* button : bar.findChildren<QToolButton*>()) {
        if (button->popupMode() == QToolButton::DelayedPopup)
            continue;
        button->setIcon(button->icon());
        button->setPopupMode(orientation == Qt::Vertical ? QToolButton::InstantPopup : QToolButton::MenuButtonPopup);
    }
}

}  // namespace

bool QVX_T_QuorvexActions::addToQuorvexToolBar(QVX_QT_ToolBar* bar, int) {
    for (const int number : {103, 105, 106, 112, 108, 111})
        addActivatedAction(number, nullptr, bar);
    if (bar)
        bar->addSeparator();
    for (const int number : {23, 24, 117})
        addActivatedAction(number, nullptr, bar);
    if (bar) {
        connect(bar, &QToolBar::orientationChanged, this, &QVX_T_QuorvexActions::slotQuorvexToolBarOrientationChanged,
                Qt::UniqueConnection);
        // The signal comes only when the orientation changes, so the state at the time of filling
        // has to be applied by hand.
        apply_orientation(*bar, bar->orientation());
    }
    return true;
}

// One slot serves every connected bar and takes the bar to adjust from sender().
void QVX_T_QuorvexActions::slotQuorvexToolBarOrientationChanged(Qt::Orientation orientation) {
    if (auto* bar = qobject_cast<QToolBar*>(sender()))
        apply_orientation(*bar, orientation);
}

// Touches only actions that exist already; made() gives null for the rest, and none is created
// here. An open document is enough to enable them, even with no current sub-window.
void QVX_T_QuorvexActions::updateGUI() {
    QVX_QT_MainWindow* window = main_window(d->parent);
    QVX_QT_MdiArea* area = window ? window->getMdiArea() : nullptr;
    const bool enabled = area && (area->currentSubWindow() || !document().isEmpty());
    for (const int number : {23, 24, 304, 401, 402, 403, 404, 405})
        if (QVX_QT_Action* action = d->made(number))
            action->setEnabled(enabled);
}

// Unlike the program tool bar, this one makes the actions it needs. Without an action object the
// bar is returned empty, not null.
QVX_QT_ToolBar* qvx_t_getHelpToolbar(QWidget* parent, QVX_T_QuorvexActions* actions) {
    auto* bar = new QVX_QT_ToolBar(QCoreApplication::translate("@default", "Help Toolbar"), parent, "help_toolbar");
    if (!actions)
        return bar;
    for (const int number : {317, 310, 304, 309})
        if (QVX_QT_Action* action = actions->newAction(number, 0))
            bar->addAction(action);
    if (QVX_QT_MainWindow* window = main_window(parent); window && window->getStartUp())
        if (QVX_QT_Action* action = actions->newAction(311, 0))
            bar->addAction(action);
    return bar;
}
