#pragma once
// A button group that addresses its buttons by id and saves the id of its checked button as a bare number
// (-1 when none), which its owner stores and hands back.

#include <qvx/qt/stateful_control.h>

#include <QButtonGroup>

class QVX_QT4_ButtonGroup : public QButtonGroup, public QVX_QT_StatefulControl {
    Q_OBJECT

  public:
    explicit QVX_QT4_ButtonGroup(QWidget* parent = nullptr, const char* name = nullptr);

    /// Lets a click give the clicked button the keyboard focus.
    void init();

    /// False when no button has the id.
    bool isChecked(int id) const;
    bool isEnabled(int id) const;
    /// Nothing when no button has the id.
    void setChecked(int id);
    void setUnchecked(int id);
    /// Every button of the group.
    void setEnabled(bool enabled);

    QString writeXMLstring() const override;
    /// Checks the button whose id is the whole text, when there is one.
    void readXMLstring(const QString& text) override;
    StateKind stateKind() const override;

  public slots:
    void slotClicked(int id);
};
