#pragma once
// The typed items of the input table. A column's header item says what its cells hold, how they show it and
// how they are edited; a cell item made by a header links to it and takes its description (kind, precision,
// entries) from there, so changing the header changes every cell of the column. Each cell item writes itself
// to one cell entry of the table's text form and reads itself back from it.
//
//     QVX_H_TwItem           <- QVX_H_TwSimpleCheckBoxItem, QVX_H_TwSimpleComboBoxItem,
//                               QVX_H_TwSimpleLineEditItem <- QVX_H_TwEditableComboBoxItem
//     QVX_H_TwHeaderItem     <- QVX_H_TwHeaderCheckItem, QVX_H_TwHeaderComboBoxItem,
//                               QVX_H_TwHeaderLineEditItem <- QVX_H_TwHeaderEditableComboBoxItem
//
// -99999 is the unset value throughout: no value, no current entry, no icon. The entry id 99999 given to
// `setCurrentId` means the first entry of the list. Header links are plain pointers: the table owns headers
// and cells, and a header outlives the cells that link to it. Copies keep the link.

#include <qvx/h/line_edit_records.h>
#include <qvx/qt/combo_box.h>
#include <qvx/qt/table_header_item.h>
#include <qvx/qt/table_widget_item.h>

#include <QString>
#include <list>
#include <optional>

class QVX_H_TwHeaderLineEditItem;
class QVX_H_TwHeaderEditableComboBoxItem;
class QVX_H_TwHeaderComboBoxItem;

/// A cell item of the typed input table: item type 0, written to and read from its cell entry's payload.
class QVX_H_TwItem : public QVX_QT_TableWidgetItem {
  public:
    QVX_H_TwItem();
    explicit QVX_H_TwItem(const QString& text);
    QVX_H_TwItem(const QVX_H_TwItem& other);
    ~QVX_H_TwItem() override;

    /// Restores the cell from a payload that `writeXmlString` wrote; a malformed one changes nothing.
    virtual void readXmlString(const QString& text) = 0;
    virtual QString writeXmlString() = 0;

  protected:
    QVX_H_TwItem& operator=(const QVX_H_TwItem& other);
};

/// A number or text cell: a value of the description's kind, shown with its precision. A cell without a
/// header shows its own unit label behind the number.
class QVX_H_TwSimpleLineEditItem : public QVX_H_TwItem {
  public:
    /// Unlinked, with a copy of `description`, right-aligned, showing `value`.
    QVX_H_TwSimpleLineEditItem(const StructLineEdit& description, double value);
    /// Linked when `header` is a line-edit header; value unset, empty text.
    explicit QVX_H_TwSimpleLineEditItem(QTableWidgetItem* header);
    explicit QVX_H_TwSimpleLineEditItem(QVX_H_TwHeaderLineEditItem* header);
    QVX_H_TwSimpleLineEditItem(QTableWidgetItem* header, const QString& text);
    /// Linked and showing `value` for a line-edit header; for any other header unlinked and empty.
    QVX_H_TwSimpleLineEditItem(QTableWidgetItem* header, double value);
    QVX_H_TwSimpleLineEditItem(const QVX_H_TwSimpleLineEditItem& other);
    ~QVX_H_TwSimpleLineEditItem() override;

    QTableWidgetItem* clone() const override;
    /// Text order for text kinds, else the order of the shown numbers.
    bool operator<(const QTableWidgetItem& other) const override;
    void readXmlString(const QString& text) override;
    QString writeXmlString() override;

    /// The header's description when linked, else the cell's own.
    StructLineEdit* getStructLineEdit();
    const StructLineEdit* getStructLineEdit() const;
    int getKind() const;
    int getPrecision() const;
    QVX_H_TwHeaderLineEditItem* getHeaderItem() const;

    /// The stored value (-99999 when unset); for kind -15 always -99999 with `ok` false. `ok` may be null.
    double getVal(bool* ok = nullptr) const;
    /// The shown text only; the value stays.
    void setText(const QString& text);
    /// Stores the value and shows it in the effective kind and precision; a value that is no finite number
    /// changes nothing.
    void setVal(double value);
    void setVal(float value);
    void setVal(int value);
    /// Reads the shown number of `text` (a unit label may stand in it) and stores it in stored units. A text
    /// that is no number changes nothing. A linked cell shows `text` as given.
    void setVal(const QString& text);

    /// A linked number cell still showing the text its value was shown as shows the value anew after a change
    /// of the shown unit set, in the unit its header's label names then, also to an editor opening on it.
    QVariant data(int role) const override;

  protected:
    /// The shown text of a text kind, else the value, followed by the separator.
    QString inputPayload() const;
    /// Called by every setter of the text or value, whichever pointer it is called through.
    virtual void inputChanged() {}

  private:
    void showValue(const QString& valueText);

    double value_ = -99999;
    QVX_H_TwHeaderLineEditItem* header_ = nullptr;
    StructLineEdit own_;
    // The text the value was last shown as and the shown unit set of that moment.
    QString valueText_;
    int valueUnitset_ = -1;
};

/// A number or text cell that also offers its header's entries. A typed input (any text or value set as a
/// number or text cell) clears the current entry.
class QVX_H_TwEditableComboBoxItem : public QVX_H_TwSimpleLineEditItem {
  public:
    explicit QVX_H_TwEditableComboBoxItem(QTableWidgetItem* header);
    explicit QVX_H_TwEditableComboBoxItem(QVX_H_TwHeaderEditableComboBoxItem* header);
    QVX_H_TwEditableComboBoxItem(const QVX_H_TwEditableComboBoxItem& other);
    ~QVX_H_TwEditableComboBoxItem() override;

    QTableWidgetItem* clone() const override;
    void readXmlString(const QString& text) override;
    /// A text that one of the header's entries shows is written as that entry, however it was set.
    QString writeXmlString() override;

    int getCurrentId() const;
    QVX_H_TwHeaderEditableComboBoxItem* getHeaderItem() const;
    /// Shows the entry `id` (99999 the first, -99999 none). An unknown id keeps the text, stores the id and
    /// gives false.
    bool setCurrentId(int id);

  protected:
    void inputChanged() override;

  private:
    QVX_H_TwHeaderEditableComboBoxItem* header_ = nullptr;
    int currentId_ = -99999;
};

/// A cell that shows one of its header's fixed entries.
class QVX_H_TwSimpleComboBoxItem : public QVX_H_TwItem {
  public:
    /// Linked and showing entry `id` when `header` is a combo header, else unlinked with no entry.
    QVX_H_TwSimpleComboBoxItem(QTableWidgetItem* header, int id);
    QVX_H_TwSimpleComboBoxItem(QVX_H_TwHeaderComboBoxItem* header, int id);
    QVX_H_TwSimpleComboBoxItem(const QVX_H_TwSimpleComboBoxItem& other);
    ~QVX_H_TwSimpleComboBoxItem() override;

    QTableWidgetItem* clone() const override;
    void readXmlString(const QString& text) override;
    QString writeXmlString() override;

    int getCurrentId() const;
    QVX_H_TwHeaderComboBoxItem* getHeaderItem() const;
    /// As for the editable combo cell; false without a header.
    bool setCurrentId(int id);
    /// The chosen number in stored units (needs a header).
    double getCurrentVal() const;
    /// Shows the entry whose text is `value` as the header kind shows it; false if there is none.
    bool setCurrentVal(double value);

    /// A cell still showing its choice shows the header's entry anew after a change of the shown unit set.
    QVariant data(int role) const override;

  private:
    bool showsItsChoice() const;

    int currentId_ = -99999;
    QVX_H_TwHeaderComboBoxItem* header_ = nullptr;
    // The text shown by the last choice, the stored value it meant and the shown unit set of that moment.
    QString chosenText_;
    double chosenValue_ = -99999;
    int chosenUnitset_ = -1;
};

/// A check box cell with an optional text.
class QVX_H_TwSimpleCheckBoxItem : public QVX_H_TwItem {
  public:
    /// Checkable, text not editable; no check state and no flags are set, so no box shows yet.
    QVX_H_TwSimpleCheckBoxItem();
    QVX_H_TwSimpleCheckBoxItem(Qt::CheckState state, bool checkable, const QString& text, bool textEditable);
    QVX_H_TwSimpleCheckBoxItem(const QVX_H_TwSimpleCheckBoxItem& other);
    ~QVX_H_TwSimpleCheckBoxItem() override;

    QTableWidgetItem* clone() const override;
    void readXmlString(const QString& text) override;
    QString writeXmlString() override;

    /// True when checked or partly checked.
    bool isChecked() const;
    void setChecked(bool checked);
    bool isItemCheckable() const;
    void setItemCheckable(bool checkable);
    bool isTextEditable() const;
    void setTextEditable(bool editable);

  private:
    bool checkable_ = true;
    bool textEditable_ = false;
};

/// A column header with its id, its title and optionally a unit label behind the title.
class QVX_H_TwHeaderItem : public QVX_QT_TableHeaderItem {
  public:
    QVX_H_TwHeaderItem(int id, const QString& text, const QString& toolTip, bool enabled, Qt::Alignment align);
    QVX_H_TwHeaderItem(bool withUnit, int unit, bool wrap, int id, const QString& text, const QString& toolTip,
                       bool enabled, Qt::Alignment align);
    QVX_H_TwHeaderItem(const QVX_H_TwHeaderItem& other);
    ~QVX_H_TwHeaderItem() override;

    /// Whether the column's cells may be edited; nothing is repainted by the header itself.
    virtual bool isColumnEnabled() const;
    void setColumnEnabled(bool enabled);
    /// A new cell of this column in its default state; the caller owns it. A plain header makes a plain item.
    virtual QTableWidgetItem* createEmptyItem();

    /// The title, shown with the unit label when the header has a unit.
    void setText(const QString& text);
    QString getTitle() const;
    void setWordWrapOnUnit(bool wrap);
    /// Shows the title and the label of `unit` behind it (on a new line when `wrap`); a blank label leaves the
    /// text as it is. The stored unit and wrap flag stay. After a change of the shown unit set the label is
    /// the unit's in the new set.
    void addUnitString(int unit);
    void addUnitString(int unit, bool wrap);

    QVariant data(int role) const override;

  protected:
    QVX_H_TwHeaderItem& operator=(const QVX_H_TwHeaderItem& other);

  private:
    /// The title with the label of `unit` in the shown unit set, or nothing where the label is blank.
    std::optional<QString> labelledTitle(int unit, bool wrap) const;

    // The unit and wrap of the label shown, and the unit set it was made in; unit set -1 without a label.
    int labelUnit_ = 0;
    bool labelWrap_ = false;
    int labelUnitset_ = -1;
    QString title_;
    bool enabled_ = true;
    bool withUnit_ = false;
    bool wrap_ = false;
    int unit_ = 0;
};

/// The header of a check box column.
class QVX_H_TwHeaderCheckItem : public QVX_H_TwHeaderItem {
  public:
    QVX_H_TwHeaderCheckItem(int id, const QString& text, const QString& toolTip, bool enabled,
                            Qt::Alignment align);
    /// An unchecked, checkable box without text.
    QTableWidgetItem* createEmptyItem() override;
};

/// The header of a number or text column, holding the column's description.
class QVX_H_TwHeaderLineEditItem : public QVX_H_TwHeaderItem {
  public:
    QVX_H_TwHeaderLineEditItem(int id, const StructLineEdit& description, const QString& text,
                               const QString& toolTip, bool withUnit, bool enabled, Qt::Alignment align);
    QTableWidgetItem* createEmptyItem() override;

    /// The description, changeable in place.
    StructLineEdit* getStrcLe();
    const StructLineEdit* getStrcLe() const;
    int getKind() const;
    int getPrecision() const;
    /// Sets the cells' alignment and switches the automatic alignment off.
    void setCellsAlignment(Qt::Alignment align);
    Qt::Alignment getCellsAlignment() const;
    bool hasAutomaticCellsAlignment() const;

    /// A description of `kind` with value and default -99999, the kind's default precision and no flags.
    static StructLineEdit getDefaultStrcLe(int kind);

  private:
    StructLineEdit description_;
    bool automaticAlignment_ = true;
    Qt::Alignment cellsAlignment_;
};

/// The header of a column whose cells take a number or text and also offer entries.
class QVX_H_TwHeaderEditableComboBoxItem : public QVX_H_TwHeaderLineEditItem {
  public:
    QVX_H_TwHeaderEditableComboBoxItem(int id, const StructLineEdit& description,
                                       const std::list<ComboList>& entries, const QString& text,
                                       const QString& toolTip, bool withUnit, bool enabled, Qt::Alignment align);
    QTableWidgetItem* createEmptyItem() override;

    /// The entries of `row`; this header has the same for every row.
    virtual std::list<ComboList> getComboEntries(int row) const;
    void setComboEntries(const std::list<ComboList>& entries);

    /// The look-ups search the entries of `row`, first to last. `ok` may be null.
    QString getComboText(int id, int row, bool* ok = nullptr);
    bool hasEntry(const QString& text, int row);
    bool hasID(int id, int row);

  private:
    std::list<ComboList> entries_;
};

/// The header of a column of fixed entries. For a numeric kind (-10 and above) entry texts that are numbers
/// show in the kind's current unit, and are shown anew when the shown unit set changes.
class QVX_H_TwHeaderComboBoxItem : public QVX_H_TwHeaderItem {
  public:
    QVX_H_TwHeaderComboBoxItem(int id, const std::list<ComboList>& entries, const QString& text,
                               const QString& toolTip, bool enabled, Qt::Alignment align);
    QVX_H_TwHeaderComboBoxItem(int id, const QString& text, const QString& toolTip, bool enabled,
                               Qt::Alignment align);
    QVX_H_TwHeaderComboBoxItem(int kind, int id, const std::list<ComboList>& entries, const QString& text,
                               const QString& toolTip, bool withUnit, bool enabled, Qt::Alignment align);
    QTableWidgetItem* createEmptyItem() override;

    /// The entries of `row`; this header has the same for every row.
    virtual std::list<ComboList> getComboEntries(int row) const;
    void setComboEntries(const std::list<ComboList>& entries);
    int getKind() const;

    /// The look-ups search the entries of `row`, first to last. `ok` may be null.
    QString getComboText(int id, int row, bool* ok = nullptr);
    int getComboId(const QString& text, int row, bool* ok = nullptr);
    bool hasEntry(const QString& text, int row);
    bool hasEntry(int id, int row);

  private:
    void showInCurrentUnits() const;

    std::list<ComboList> given_;
    mutable std::list<ComboList> entries_;
    mutable int shownUnitset_ = -1;
    int kind_ = -15;
};
