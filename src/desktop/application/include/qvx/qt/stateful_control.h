#pragma once
// The state pair of the library's stateful controls. A control writes its state as a text in the form of
// qvx/qt/xml_string.h and restores it from a text that may hold the state of a whole dialog: most controls
// write one part named after their object name and a kind word ("chkA_check(1)") and find it by that name,
// so the object names of one dialog's stateful controls are unique and stable. Groups whose state is a bare
// number (the button group and the radio group) write no name and read the whole text they are given.
//
// Derived controls, in this library and in others, override the pair; a group box collects the state of
// its direct children by their `stateKind`.

#include <QString>
#include <optional>

class QLineEdit;
class QObject;

class QVX_QT_StatefulControl {
  public:
    /// The controls that a group box saves and restores with its own state, and all others, which their
    /// owners save themselves (spin boxes, tab widgets, groups, nested group boxes).
    enum class StateKind { radioButton, checkBox, lineEdit, comboBox, table, ownedElsewhere };

    virtual ~QVX_QT_StatefulControl();

    /// The control's state text.
    virtual QString writeXMLstring() const = 0;
    /// Restores the control from its part of `text`; a missing or empty part leaves it as it is.
    virtual void readXMLstring(const QString& text) = 0;
    virtual StateKind stateKind() const = 0;

    /// The name of a control's part: its object name, "_" and the kind word.
    static QString partName(const QObject& control, const char* kind_word);
    /// The base-10 number in the part named `partname` of `text`; empty when the part is missing or empty
    /// or holds no number.
    static std::optional<int> readNumberPart(const QString& text, const QString& partname);
    /// Whether the validator of `edit` refuses `text` outright; false without a validator. A stored text so
    /// refused would show what the edit cannot hold, where a number edit reads it as 0.
    static bool refusedByValidator(const QLineEdit& edit, QString text);

  protected:
    QVX_QT_StatefulControl() = default;
    QVX_QT_StatefulControl(const QVX_QT_StatefulControl&) = default;
    QVX_QT_StatefulControl& operator=(const QVX_QT_StatefulControl&) = default;
};
