/*
 * Builds QAction objects that carry an object name and an integer id. The id lives in the action's
 * data(), so setId and getId share that slot with any other use of setData. Constructors that take
 * a shortcut delegate to those that take none.
 */
#include <qvx/qt/action.h>
#include <qvx/qt/pictures.h>

QVX_QT_Action::QVX_QT_Action(const QIcon& icon, const QString& text, QObject* parent, const char* name)
    : QAction(qvx_qt_add_missing_icon_sizes(icon), text, parent) {
    setObjectName(QString::fromUtf8(name));
}

QVX_QT_Action::QVX_QT_Action(const QIcon& icon, const QString& text, const QKeySequence& shortcut, QObject* parent,
                             const char* name)
    : QVX_QT_Action(icon, text, parent, name) {
    setShortcut(shortcut);
}

QVX_QT_Action::QVX_QT_Action(const QString& text, QObject* parent, const char* name) : QAction(text, parent) {
    setObjectName(QString::fromUtf8(name));
}

QVX_QT_Action::QVX_QT_Action(const QString& text, const QKeySequence& shortcut, QObject* parent, const char* name)
    : QVX_QT_Action(text, parent, name) {
    setShortcut(shortcut);
}

QVX_QT_Action::QVX_QT_Action(QObject* parent, const char* name) : QAction(parent) {
    setObjectName(QString::fromUtf8(name));
}

void QVX_QT_Action::setId(int id) {
    setData(id);
}

int QVX_QT_Action::getId() const {
    bool converted = false;
    // An action with no id, or with data that is no number, answers 0, so an id of 0 looks the
    // same as none.
    const int id = data().toInt(&converted);
    return converted ? id : 0;
}

void QVX_QT_Action::activate() {
    trigger();
}
