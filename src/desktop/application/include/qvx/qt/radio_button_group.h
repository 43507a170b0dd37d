#pragma once
// A titled group of exclusive radio buttons built from a table. A button may have an input widget of its own
// (with a label before it), enabled only while the button is checked; label entries are enabled while the
// button before them is checked, and spacer entries widen a column. Its state is the id of the checked
// button as a bare number, -1 for none, which its owner stores and hands back.
//
// Buttons are addressed by id or by number, the position of their entry among the button and label
// entries. Without extra widgets the constructor builds the group. With them the owner builds the widgets
// with `box()` as parent, hands them over with `setWidget` or `setWidgetId` and then calls `init`.

#include <qvx/qt/stateful_control.h>

#include <QWidget>
#include <memory>
#include <vector>

class QLabel;
class QVX_QT_GroupBox;
class QVX_QT_RadioButton;

/// One entry of a radio group's table.
struct StructRadioButtonGrup {
    /// 0 or more: a button with that id; -1: a button whose id is the previous one's + 1 (0 first);
    /// -2: a spacer that widens its column to its text; -3: a label, enabled while the button before it is
    /// checked.
    int nId = -1;
    /// The text of the button, label or spacer.
    QString strText;
    /// The text of a label before the button's widget; a null text gives no label.
    QString strLabel;
    /// The button's tool tip; blank gives the button's text.
    QString strTooltip;
    /// The button has an input widget of its own.
    bool bWidget = false;
};

class QVX_QT_RadioButtonGroup : public QWidget, public QVX_QT_StatefulControl {
    Q_OBJECT

  public:
    using Entries = std::vector<StructRadioButtonGrup>;

    /// `entries_per_line` entries stand in each column (vertical) or row (horizontal); -1 does not wrap.
    QVX_QT_RadioButtonGroup(const Entries& entries, QWidget* parent, const char* name,
                            Qt::Orientation orientation = Qt::Vertical, int entries_per_line = -1);
    QVX_QT_RadioButtonGroup(const QString& title, const Entries& entries, QWidget* parent, const char* name,
                            Qt::Orientation orientation = Qt::Vertical, int entries_per_line = -1);
    /// `stretch`: the input widgets take the spare width.
    QVX_QT_RadioButtonGroup(bool stretch, const QString& title, const Entries& entries, QWidget* parent,
                            const char* name, Qt::Orientation orientation = Qt::Vertical, int entries_per_line = -1);
    /// An empty group: the owner calls `preinit`.
    explicit QVX_QT_RadioButtonGroup(QWidget* parent = nullptr, const char* name = nullptr);
    ~QVX_QT_RadioButtonGroup() override;

    /// Prepares the group once; builds it at once when no entry has a widget.
    void preinit(bool stretch, const QString& title, Qt::Orientation orientation, int entries_per_line,
                 const Entries& entries);
    void preinit(const QString& title, Qt::Orientation orientation, int entries_per_line, const Entries& entries);
    /// Builds the buttons and the layout once, with the first button checked.
    void init(const Entries& entries);

    /// The group box that holds the buttons: the parent for the extra widgets. Null before `preinit`.
    QVX_QT_GroupBox* box() const;

    /// Checks the button and enables its widget and labels, disabling the others'. A label entry's id or number
    /// changes nothing once a button is checked; before that it leaves every widget disabled.
    void setButtonId(int id);
    void setButton(int number);
    /// -1 when none is checked.
    int selectedButton() const;
    /// -99999 when none is checked.
    int selectedButtonId() const;
    /// The number of buttons; label entries are not counted.
    int count() const;
    /// -99999 for a number out of range. A label entry's id is -4 - the id of the button before it (-3 before
    /// the first); after the three largest ids, which have none such, the smallest int.
    int getId(int number) const;
    /// -1 when no entry has the id.
    int getNo(int id) const;
    /// Null for a number out of range or an id that no entry has.
    QVX_QT_RadioButton* getRadioButton(int number) const;
    QWidget* getWidget(int number) const;
    QLabel* getLabel(int number) const;
    QVX_QT_RadioButton* getRadioButtonId(int id) const;
    QWidget* getWidgetId(int id) const;
    QLabel* getLabelId(int id) const;
    /// The button's extra widget, handed over between `preinit` and `init`.
    void setWidget(int number, QWidget* widget);
    void setWidgetId(int id, QWidget* widget);

    QString writeXMLstring() const override;
    /// Clicks the button whose id is the whole text, as the user would; any other text, a label entry's id
    /// among them, changes nothing.
    void readXMLstring(const QString& text) override;
    StateKind stateKind() const override;

  public slots:
    void butt_clickedId(int id);

  signals:
    /// The number of the button the user (or `readXMLstring`) checked.
    void buttWasClicked(int no);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;

    void decideGridMode(const Entries& entries);
    void setTabOrder();
};
