#include <qvx/qt/action.h>
#include <qvx/qt/menu.h>

#include <QEvent>
#include <QPointer>
#include <QSet>
#include <QSignalMapper>

QVX_QT_Menu::QVX_QT_Menu(const QString& title, QWidget* parent, const char* name) : QMenu(title, parent) {
    setObjectName(QString::fromUtf8(name));
}

QVX_QT_Menu::QVX_QT_Menu(QWidget* parent, const char* name) : QMenu(parent) {
    setObjectName(QString::fromUtf8(name));
}

QVX_QT_Action* QVX_QT_Menu::addActionId(const QIcon& icon, const QString& text, int id) {
    return add_with_id(new QVX_QT_Action(icon, text, this, nullptr), id);
}

QVX_QT_Action* QVX_QT_Menu::addActionId(const QString& text, int id) {
    return add_with_id(new QVX_QT_Action(text, this, nullptr), id);
}

QVX_QT_Action* QVX_QT_Menu::add_with_id(QVX_QT_Action* action, int id) {
    action->setId(id);
    addAction(action);
    if (id_mapper_ == nullptr) {
        id_mapper_ = new QSignalMapper(this);
        connect(id_mapper_, &QSignalMapper::mappedInt, this, &QVX_QT_Menu::signalTriggeredId);
    }
    id_mapper_->setMapping(action, id);
    connect(action, &QAction::triggered, id_mapper_, qOverload<>(&QSignalMapper::map));
    return action;
}

QVX_QT_Action* QVX_QT_Menu::actionId(int id) const {
    return id_mapper_ == nullptr ? nullptr : qobject_cast<QVX_QT_Action*>(id_mapper_->mapping(id));
}

QVX_QT_Action* QVX_QT_Menu::exec(const QPoint& position, QAction* at) {
    return qobject_cast<QVX_QT_Action*>(QMenu::exec(position, at));
}

QVX_QT_Action* QVX_QT_Menu::exec() {
    return qobject_cast<QVX_QT_Action*>(QMenu::exec());
}

namespace {

// What a menu shown away from its window answered: the entry chosen, if any, and the window while it still lives.
struct Unowned {
    QAction* chosen;
    QPointer<QWidget> owner;
    bool menu_left;
};

// Holds back a later deletion asked for a menu or one of its sub-menus while the menu shows: a handler that waits
// in a dialog lets that deletion run in the dialog's loop, under Qt, which still writes to the menus once the
// handler returns. The deletions held are asked for again once the menu has closed.
class HeldDeletions : public QObject {
  public:
    explicit HeldDeletions(QMenu& menu) {
        watched_ << &menu;
        for (QMenu* sub_menu : menu.findChildren<QMenu*>())
            watched_ << sub_menu;
        for (QMenu* each : watched_)
            each->installEventFilter(this);
    }

    ~HeldDeletions() override {
        for (const QPointer<QMenu>& each : watched_) {
            if (each.isNull())
                continue;
            each->removeEventFilter(this);
            if (held_.contains(each.data()))
                each->deleteLater();
        }
    }

    HeldDeletions(const HeldDeletions&) = delete;
    HeldDeletions& operator=(const HeldDeletions&) = delete;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::DeferredDelete)
            return false;
        held_.insert(watched);
        return true;
    }

  private:
    QList<QPointer<QMenu>> watched_;
    QSet<QObject*> held_;
};

// Shows `menu` at `position` until an entry is chosen or it is dismissed. Qt still writes to a menu once the handler
// of its chosen entry returns, and that handler may delete the window under the menu, or wait in a dialog while
// another handler does. So the window does not own the menu while it shows: the menu closes as the window goes.
// A handler may also have the menu itself deleted (its owner building it anew): then it is not touched again, and
// a later deletion waits until the menu has closed.
Unowned show_unowned(QMenu& menu, const QPoint& position) {
    const QPointer<QWidget> owner(menu.parentWidget());
    const QPointer<QMenu> shown(&menu);
    if (owner != nullptr) {
        menu.setParent(nullptr, menu.windowFlags());
        QObject::connect(owner, &QObject::destroyed, &menu, &QWidget::close);
    }
    QAction* chosen = nullptr;
    {
        const HeldDeletions held(menu);
        chosen = menu.QMenu::exec(position);
    }
    if (shown.isNull())
        return {nullptr, owner, true};
    if (owner != nullptr)
        QObject::disconnect(owner, &QObject::destroyed, &menu, &QWidget::close);
    return {chosen, owner, false};
}

}  // namespace

void qvx::qt::runPopup(QMenu* menu, const QPoint& position) {
    if (!show_unowned(*menu, position).menu_left)
        delete menu;
}

QAction* qvx::qt::runKeptPopup(QMenu* menu, const QPoint& position) {
    const bool owned = menu->parentWidget() != nullptr;
    const Unowned shown = show_unowned(*menu, position);
    if (shown.menu_left)
        return nullptr;
    if (shown.owner != nullptr) {
        menu->setParent(shown.owner, menu->windowFlags());
    } else if (owned) {
        delete menu;
        return nullptr;
    }
    return shown.chosen;
}

QVX_QT_ActionGroup::QVX_QT_ActionGroup(QObject* parent, const char* name) : QActionGroup(parent) {
    setObjectName(QString::fromUtf8(name));
}
