#pragma once
// The suite's combo box. Its items carry an integer id besides their text, and optionally a state that
// selects a picture, so callers choose and read items by id. It can offer the various item ("*VARIES*", id
// 1234) for a selection whose values differ, keep its items sorted, find items of the form
// "short - description" by their short text, widen its popup to the longest item and keep the popup's size,
// and show its text right-aligned. Its state is the current id (part "<name>_comboboxID"), else the text of
// an editable box ("<name>_comboEdit"), else the current index ("<name>_comboIndex").
//
// -99999 means "none" for ids and states throughout. Adding and inserting items never emits a signal.

#include <qvx/qt/stateful_control.h>

#include <QComboBox>
#include <QList>
#include <QPixmap>
#include <memory>
#include <vector>

/// One item: its text, id and state.
struct ComboList {
    QString text;
    int value = -99999;
    int state = -99999;
};

class QVX_QT4_ComboBox : public QComboBox, public QVX_QT_StatefulControl {
    Q_OBJECT

  public:
    /// The item data roles of ids and states; the roles from the id role to id role + 10 are the box's own.
    static constexpr int idRole = Qt::UserRole + 10000;
    static constexpr int stateRole = Qt::UserRole + 10001;
    static constexpr int undefinedValue = -99999;

    QVX_QT4_ComboBox(QWidget* parent, const char* name);
    ~QVX_QT4_ComboBox() override;

    using QComboBox::addItem;
    using QComboBox::insertItem;
    void addItem(const QString& text, int id);
    void addItem(const QPixmap& pixmap, const QString& text, int id);
    void addItem(const QPixmap& pixmap, const QString& text, int id, int state);
    /// The picture is the state's picture, when one is set.
    void addItem(const QString& text, int id, int state);
    void addItem(const ComboList& item);
    void addItems(const QList<ComboList>& items);
    void insertItem(int index, const QString& text, const QPixmap& pixmap, int id, int state);
    void insertItem(int index, const QString& text, int id, int state);

    /// Ignored for the box's own roles.
    void setItemData(int index, const QVariant& value, int role = Qt::UserRole);
    /// Shows the state's picture, when one is set.
    void setState(int index, int state);
    int getState(int index, bool* ok = nullptr) const;
    /// Sets the picture of a state and shows it on the leading items of that state.
    void setItemPixmap(const QPixmap& pixmap, int state);
    QPixmap getItemPixmap(int state) const;

    /// The current item's id; for an editable box that of the item with the edit text. -99999 for none.
    int getCurrentId() const;
    /// Makes the first item with the id current and answers its index, -1 when there is none; an editable box
    /// then shows the item's text, also over typed text at that index. Any id but the various id removes the
    /// various item.
    int setCurrentId(int id);
    int getId(int index, bool* ok = nullptr) const;
    int getId(const QString& text, bool* ok = nullptr) const;
    /// -1 when no item has the id.
    int getIndexOfId(int id) const;
    bool hasEntry(int id) const;
    void removeItemWithId(int id);
    /// Over the items with an id; the largest and the smallest int when none has one.
    int getMinId() const;
    int getMaxId() const;
    QStringList getStringList() const;

    /// As QComboBox's; with expanded text on, a text not found is sought as "text - " at the start of an item,
    /// ignoring case.
    int findText(const QString& text, Qt::MatchFlags flags = Qt::MatchExactly | Qt::MatchCaseSensitive) const;
    /// The name typed into an editable box: its text, less an inline completion after a name that an item has as
    /// typed where the text shown is no item as it stands ("mN" where "MNx" is completed after it). A part of the
    /// text the user selected is no completion. The current text of a fixed box.
    QString typedText() const;
    /// Makes the item of that text current; else sets the edit text, or renames the current item.
    void setCurrentText(const QString& text);

    /// Adds the various item unless it is there, and with `select` makes it current.
    void addVarious(bool select);
    void removeVarious();
    static int getVariousId();

    void setSorting(bool sorting);
    void setExpandedTextEnabled(bool enabled);
    /// Whether the popup keeps its size between openings.
    void setSizeGripEnabled(bool enabled);
    void setWidthTextEnabled(bool enabled);
    void setTextAlignRight(bool right);
    void setLineEdit(QLineEdit* edit);

    void showPopup() override;
    void hidePopup() override;

    /// Whether the input may be left; true here, derived boxes judge their own.
    virtual bool validateInput();
    QString writeXMLstring() const override;
    void readXMLstring(const QString& text) override;
    StateKind stateKind() const override;

  public slots:
    /// Takes the focus back when the box lost it with input that `validateInput` refuses.
    void slotLostFocus();
    void slotLineEditFocusLost();
    void slotIndexChanged();

  signals:
    void focusOut();
    void currentIdChanged(int id);

  protected:
    void focusOutEvent(QFocusEvent* event) override;
    /// Return on a name typed as an entry stands takes that entry, where Qt would take the first entry of that name
    /// in any letter case.
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    int arrowWidth() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;

    void insertOne(int index, const QString& text, const QPixmap* pixmap, int id, int state);
    void insertSorted(const QString& text, const QPixmap* pixmap, int id, int state);
    int sortedIndex(const QString& text) const;
    int firstGreaterFrom(const QString& text, int low) const;
    bool textsInOrder() const;
    const QPixmap* statePixmap(int state) const;
    int variousIndex() const;
    /// The ids of the items that have one, in item order.
    std::vector<int> ids() const;
    void removeVariousQuietly();
    void widenPopup();
    void placePopup();
};
