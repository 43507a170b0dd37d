/*
 * Reaches the buttons of a group by id and stores the group's state as the id of the checked
 * button. An id without a button is ignored by the setters and answered with false by the queries.
 * A click moves the focus to its button only once init has made the connection.
 */
#include <qvx/qt/button_group.h>

#include <QAbstractButton>

QVX_QT4_ButtonGroup::QVX_QT4_ButtonGroup(QWidget* parent, const char* name) : QButtonGroup(parent) {
    setObjectName(QString::fromUtf8(name));
}

void QVX_QT4_ButtonGroup::init() {
    connect(this, SIGNAL(buttonClicked(int)), this, SLOT(slotClicked(int)));
}

void QVX_QT4_ButtonGroup::slotClicked(int id) {
    if (QAbstractButton* clicked = button(id)) {
        clicked->setFocus();
    }
}

bool QVX_QT4_ButtonGroup::isChecked(int id) const {
    const QAbstractButton* found = button(id);
    return found != nullptr && found->isChecked();
}

bool QVX_QT4_ButtonGroup::isEnabled(int id) const {
    const QAbstractButton* found = button(id);
    return found != nullptr && found->isEnabled();
}

void QVX_QT4_ButtonGroup::setChecked(int id) {
    if (QAbstractButton* found = button(id)) {
        found->setChecked(true);
    }
}

void QVX_QT4_ButtonGroup::setUnchecked(int id) {
    if (QAbstractButton* found = button(id)) {
        // While the group is exclusive, the default of QButtonGroup, Qt keeps its checked button
        // checked here.
        found->setChecked(false);
    }
}

void QVX_QT4_ButtonGroup::setEnabled(bool enabled) {
    for (QAbstractButton* member : buttons()) {
        member->setEnabled(enabled);
    }
}

QString QVX_QT4_ButtonGroup::writeXMLstring() const {
    // Without a checked button this writes -1, which readXMLstring ignores, so reading it back
    // leaves the present choice alone.
    return QString::number(checkedId());
}

void QVX_QT4_ButtonGroup::readXMLstring(const QString& text) {
    bool converted = false;
    const int id = text.toInt(&converted, 10);
    if (converted && id >= 0) {
        setChecked(id);
    }
}

QVX_QT_StatefulControl::StateKind QVX_QT4_ButtonGroup::stateKind() const {
    return StateKind::ownedElsewhere;
}
