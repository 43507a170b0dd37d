#include <qvx/qt/action.h>
#include <qvx/qt/menu.h>

#include <QPointer>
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

void qvx::qt::runPopup(QMenu* menu, const QPoint& position) {
    const QPointer<QMenu> shown(menu);
    menu->QMenu::exec(position);
    delete shown.data();
}

QVX_QT_ActionGroup::QVX_QT_ActionGroup(QObject* parent, const char* name) : QActionGroup(parent) {
    setObjectName(QString::fromUtf8(name));
}
