#pragma once
// The typed line edit: the input field of the desktop libraries for one typed value (a number with a unit or
// a display precision, an integer, a text, a list of numbers or a formula). It takes a description record,
// shows its value, checks every keystroke and the finished input (checks.h), colours wrong input red, shows
// the message of an error (messages.h), offers variable names while a formula is typed, keeps a rich tool tip
// and saves its value as a part of a dialog's state text.
//
// Reading: the field reads its text when editing finishes (Return or focus out, in every validator state) and
// when a text or value is set. `getErrorState` is the code of the last check: 0 or below the value is usable,
// above 0 it is not, and `getVal` holds the value of the last text taken, which may be a key typed before the refused
// text (the blank marker after a lone "-"): every reader of a field checks the code first.

#include <qvx/qt/line_edit.h>

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "qvx/h/checks.h"
#include "qvx/h/line_edit_records.h"

class QCompleter;
class QMenu;

namespace qvx::qt {
struct IValidator;
}

class QVX_H_LineEdit : public QVX_QT_LineEdit {
    Q_OBJECT

  public:
    /// Every constructor makes the base with the parent and object name, then calls `set`. A null record
    /// leaves the field without description until `set` is called with one.
    QVX_H_LineEdit(QWidget* parent, const QString& contents, const QString& inputMask, const StructLineEdit* rec,
                   const char* name, const QString& tooltip = QString(), const QString& label = QString(),
                   bool readOnFinish = true);
    QVX_H_LineEdit(QWidget* parent, const QString& contents, const StructLineEdit* rec, const char* name,
                   const QString& tooltip = QString(), const QString& label = QString(), bool readOnFinish = true);
    QVX_H_LineEdit(QWidget* parent, const StructLineEdit* rec, const char* name, const QString& tooltip = QString(),
                   const QString& label = QString(), bool readOnFinish = true);
    ~QVX_H_LineEdit() override;

    /// A line edit with the input mask when one is given, else with the contents when they are not empty.
    static QVX_H_LineEdit* createLineEdit(QWidget* parent, const char* name, const QString& contents,
                                          const QString& inputMask, const StructLineEdit* rec, const QString& tooltip,
                                          const QString& label, bool readOnFinish);

    /// Installs a description (a `StrLineEdit` is taken whole, a plain record with default extensions). A
    /// tool tip of blanks becomes `label` and the unit; a null one sets no plain tool tip.
    void set(const StructLineEdit* rec, const QString& tooltip, const QString& label, bool readOnFinish);
    /// Whether input that the field refuses is read when it is finished with Return or a lost focus, which names
    /// what is wrong; off, it is left as typed. On unless a constructor or `set` said otherwise.
    void setReadOnFinish(bool read);
    /// Takes a new description into the installed one and shows its value.
    void updateVal(const StrLineEdit& rec);

    /// Shows the text and reads it.
    void setVal(const QString& text);
    /// Makes room for `text` where the field reads a number, a list or a formula, which it holds whole however
    /// long; a plain text field keeps its maximum length.
    void makeRoomFor(const QString& text);
    void setText(const QString& text) { setVal(text); }
    /// Shows the value (a stored value) in the field's format and reads it.
    void setVal(double value);
    /// Shows and reads the value of a number written in the unit shown beyond the doubles there, as a table cell
    /// shows such a value ("1.7e+311" for 1.7e308 m in millimetres; "1,7e+311" where the field takes a decimal
    /// comma, as a spreadsheet copy writes it). False, and the field as it was, for any other
    /// text and for a number beyond the doubles in the stored unit as well; else whether the field takes the value.
    bool setWideNumber(const QString& text);

    /// The value; -99999 before `set`.
    double getVal() const;
    /// The list of a multiple-input or formula field, else the value alone; false before `set`.
    bool getValList(std::vector<double>* out) const;
    /// The text shown after focus out in place of a list or formula: "=" before a list of several values,
    /// "?" after an error, else the values; null before `set`.
    QString getValListText() const;
    QString getText() const;

    /// Sets the limits (stored values) and, with `fitWidth` true, the field's width from them.
    void setMinMax(double minVal, double maxVal, const bool* fitWidth = nullptr);
    void setDefaultText(const QString& text, bool apply);
    /// Whether an entry of the combo box this field edits is a value the field reads, and is checked as that
    /// text typed (a default or list combo); else (the default) an entry stands for itself, as a material chosen
    /// by its number, a number combo's entry or a table cell's entry does.
    void setEntriesAreValues(bool entriesAreValues);
    QString getDefaultText() const;
    void setMultiInput(const StructLineEditMultiInput& multi);
    void setDRALIXInput(const StructLineEditDRALIXInput& dralix);
    StructLineEditDRALIXInput getDRALIXInput() const;
    /// The description in use; before `set` an empty one.
    StrLineEdit& getStrLineEdit();

    /// The resolved kind, control bits and display factor; 0, 0 and 1.0 before `set`.
    int usedKind() const;
    std::uint32_t usedBitctrl() const;
    double usedFak() const;

    /// The code of the last check; 0 before `set`.
    int getErrorState() const;
    int getErrorState(StructLineEditErrorValues* err) const;
    void setErrorState(int state, const StructLineEditErrorValues& err);

    void setEnabled(bool enabled);
    void setDisabled(bool disabled) { setEnabled(!disabled); }
    /// The error colour RGB (230, 20, 20), unless the field is never red.
    void setRed();
    void setForeGround();

    /// Reads the text unless it is unchanged since the last read; answers the code, 99 while another read is
    /// under way and once after a message that a lost focus caused.
    int readVal(bool* doErrorOnScreen, bool lostFocusProblem);
    /// As `readVal`; an error gives the field the focus and answers 1, -1 answers -1, anything else 0.
    int readValAndSetFocus(bool* doErrorOnScreen, bool lostFocusProblem);

    void emitEdited();
    void emitNewInput(const QString& text);

    /// " <name>_lineeditVal(1234567)" for a number of a unit field (15 significant digits, so that it reads back
    /// as typed, or 17 where fewer do not give back the value held), else " <name>_lineeditString(text)", also for
    /// input the field refused.
    QString writeXMLstring() const override;
    /// `text` as a saved state keeps it: a bare number of a unit field carries the unit it was typed in (that of
    /// the typed unit set), so that it means the same under another unit set. Any other text is given back as it
    /// stands.
    QString withTypedUnit(const QString& text) const;
    /// `text` as a saved state keeps it, so that it reads back as the value the field holds under any unit set.
    /// Where it is the field's text rounded to its unit's decimals, of a value set or typed with more digits, and
    /// reads back as another value: that value with 15 significant digits in the typed set's unit
    /// ("0.458333333333333 ft" for a shown "0.46 ft"); else as `withTypedUnit`. A list field's text, typed or the
    /// values it shows after editing, is saved as typed with the typed set's unit behind each bare number where that
    /// fits ("250 mm 300 mm" for "250 300" typed in millimetres).
    QString savedText(const QString& text) const;
    /// `entry`, the text of an entry of the combo box this field edits, as a saved state keeps it: the field reads
    /// an entry in the unit it shows, so a unit field's entry is saved as the value it stands for, whole in the
    /// typed set's unit ("0.05" shown in millimetres, metres typed: "5e-05 m"); else as `savedText`.
    QString savedEntryText(const QString& entry) const;
    /// Whether `text` is the field's own text of the value it holds where no unit of its kind shows that value as a
    /// double ("1e+311 o/oo (too large to show in any unit)" for a strain of 1e308): no text reads back as that
    /// value, which only its number can save.
    bool holdsUnshownValue(const QString& text) const;
    /// Reads either part, or the older " <name>_lineedit(text)".
    void readXMLstring(const QString& xml) override;

    /// The value kinds of value_kinds.h, as operations of the class.
    static double getFac(int kind, double fac);
    static int testKind(int kind, double value, double* factor, int decimals);
    static QString textKind(int flags, int kind, double value, double factor, const QString& text,
                            const QString& defaultText);
    static QString textKind(int kind, double value, double factor, const QString& text);
    /// The flag is passed as the flags 0 or 1.
    static QString textKind(bool flag, int kind, double value, double factor, const QString& text,
                            const QString& defaultText);
    static QString textKind(bool flag, int kind, double value, double factor, const QString& text);

    /// The checks of checks.h in the long form that other fields of the libraries call with their own
    /// description: every pointer may be null. `checkForVal` and `checkForList` consult this field's `checkVal`.
    static bool checkForLimits(double* val, double minVal, double maxVal, int bitctrl, int* code,
                               StructLineEditErrorValues* err);
    static bool checkForLimits(std::vector<double>* list, double minVal, double maxVal, int bitctrl, int* code,
                               StructLineEditErrorValues* err);
    int checkForVal(const QString& text, bool integerOnly, double minVal, double maxVal, double factor, int bitctrl,
                    int kind, const QString& defaultText, StructLineEditErrorValues* err, double* val,
                    std::vector<double>* list, QString* outText, bool* changed);
    int checkForVal(const QString& text, bool integerOnly, double minVal, double maxVal, double factor, int bitctrl,
                    int kind, const QString& defaultText, double* val, std::vector<double>* list, QString* outText,
                    bool* changed);
    /// With the field's own default text.
    int checkForVal(const QString& text, bool integerOnly, double minVal, double maxVal, double factor, int bitctrl,
                    int kind, double* val, std::vector<double>* list, QString* outText, bool* changed);
    /// `outFrom` and `outTo` get the part of the text that was read, or the text of the group an error lies in.
    int checkForList(const QString& text, int from, int to, bool integerOnly, double minVal, double maxVal,
                     double factor, int bitctrl, int kind, const QString& defaultText, int type,
                     const StructLineEditMultiInput& multi, const StructLineEditDRALIXInput& formulaInput,
                     double* val, std::vector<double>* list, StructLineEditErrorValues* err, QString* outText,
                     bool* changed, int* outFrom, int* outTo);
    /// Checks a text against `rec` and shows the message of an error as the field's own check does.
    int testVal(const QString& text, int kind, double factor, const StrLineEdit& rec, const QString& defaultText,
                bool* doErrorOnScreen, double* val, QString* outText, bool lostFocusProblem,
                std::vector<double>* list, StructLineEditErrorValues* err);
    /// With default extensions of the record and the field's own default text.
    int testVal(const QString& text, int kind, double factor, StructLineEdit rec, bool* doErrorOnScreen, double* val,
                QString* outText, bool lostFocusProblem);

    /// Hooks of a derived field, both accepting here: the first refuses the text of a text field with limits
    /// (answers false), the second refuses a number, or rewrites the text and sets `changed`.
    virtual bool checkVal(int kind, double* val, QString* text);
    virtual bool checkVal(int kind, double* val, QString* text, bool* changed);

    /// What the field asks of the variables of the text input language: the names of a scope's variables (with
    /// "#"; none when they could not be read, which the field then says), and the editor of a scope's variables;
    /// the library installs both when it loads. Without an editor the context menu offers none.
    struct VariableServices {
        std::function<std::optional<QStringList>(int scope)> names;
        std::function<void(int scope, QWidget* parent)> edit;
    };
    static void setVariableServices(VariableServices services);

    /// The state of the last check as a finished read leaves it. A keystroke's check takes empty input as
    /// unfinished (-10) where a read refuses it (2, 3 or 8), and a read skipped after a message on focus loss keeps
    /// the keystroke's state: empty input is then answered as the read answers it. Shows no message.
    int finishedState();

  public slots:
    /// Reads the text as a finished input and reports it: an error gives the field the focus, otherwise it
    /// emits `edited`. Answers the code, 0 while another read is under way.
    int readValCall();
    /// Checks the input and stores its outcome.
    QValidator::State validateVal(QString& input, int& pos, bool* doErrorOnScreen, bool lostFocusProblem);
    /// The validator of every keystroke: checks without a message. A value it gives is taken once the input ends;
    /// while the input stays refused, the field holds the value, text and list it last took.
    QValidator::State validateVal(QString& input, int& pos);

    void printErrorOnScreen(int error, const StructLineEditErrorValues& err, const QString& input, int kind,
                            double minVal, double maxVal, const StructLineEditMultiInput& multi, bool lostFocusProblem);
    void printErrorOnScreen(int error, const StructLineEditErrorValues& err, const QString& input, int kind,
                            double minVal, double maxVal, const StructLineEditMultiInput& multi);
    QString lineErrorMessage(int error, const StructLineEditErrorValues& err, const QString& input, int kind,
                             double minVal, double maxVal, const StructLineEditMultiInput& multi);
    /// With the field's kind, display limits and multiple-input syntax.
    QString lineErrorMessage(int error, const StructLineEditErrorValues& err, const QString& input);
    /// With reset details and the field's text.
    QString lineErrorMessage(int error);
    /// Whether the limits are active; both are written.
    bool getMinMax(double* minVal, double* maxVal) const;
    QString lineMinMaxVal(int kind, double minVal, double maxVal);
    /// The message of the stored error state; empty for 0 and -1.
    QString lineErrorStatus();
    void setTooltip(const QString& tooltip, bool addToolTip);
    void setTooltip(const QString& tooltip);
    /// The rich tool tip: the status or the range, and the help on lists and formulas.
    QString getTooltip();

    void slotFocusIn(int currentId);
    void slotFocusOut();
    void slotUpdateCompleater(const QString& text);
    /// A key the user types over the values a list or formula field shows makes the text the input again.
    void slotTypedOverList(const QString& typed);
    void slotEditVariables();

  signals:
    void edited(int id);
    void edited(const QString& name);
    void newInput(const QString& newInput, int id);
    void newInput(const QString& newInput, const QString& name);

  protected:
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    struct State;
    std::unique_ptr<State> state_;
    bool entriesAreValues_ = false;

    std::unique_ptr<qvx::qt::IValidator> create_unit_validator() const;
    qvx::qt::IValidator* unitValidator() const;
    std::optional<double> unitQuantity(const QString& text) const;
    std::optional<double> unitEntryValue(const QString& entry, int code) const;
    QString listWithTypedUnits(const QString& text) const;
    QString formulaWithTypedUnit(const QString& text, const QString& unit) const;
    /// The input as the state text keeps it, in shown units: a list or formula as typed, a unit list with the typed
    /// set's unit behind each bare number, input the field refused as typed; else the text of the value.
    QString savedInput() const;
    QString typedInput() const;
    void readEmptyState();
    QString valueText(double value, int flags);
    void showValue(double value, int flags);
    qvx::h::FieldCheck fieldCheck(bool* doErrorOnScreen);
    qvx::h::FormulaServices formulaServices() const;
    void storeAccepted(double value, const QString& text, const std::vector<double>& list, int code,
                       const StructLineEditErrorValues& err);
    void storeRefused(int code, const StructLineEditErrorValues& err);
    /// The value, text and list held now are those the field took.
    void keepTaken();
    void holdTakenWhereRefused();
    /// Keeps a check's result as `verdict` says: taken, kept with its warning, or refused.
    QValidator::State storeResult(const qvx::h::FieldResult& result, QValidator::State verdict);
    bool readsUnit(const QString& input) const;
    bool readsAsNumber(const QString& text) const;
    bool isBareNumber(const QString& text, const QString& withUnit) const;
    QString wholeValueText(const QString& text) const;
    QString exactUnitText(double value) const;
    QString storedUnitText(double value) const;
    QString unitValueText(double value) const;
    QString beyondUnitsText(double value) const;
    bool readsBackAs(const QString& text, double value, double tolerance) const;
    QValidator::State validateUnit(const QString& input, bool showMessage, bool lostFocusProblem);
    QValidator::State storeUnitValue(const QString& input, double value, bool showMessages, bool lostFocusProblem);
    QValidator::State validateEntry(const QString& input, bool* doErrorOnScreen, bool lostFocusProblem);
    QValidator::State takeWordEntry(const qvx::h::FieldResult& entry);
    QValidator::State retryAsEmpty(QString& input, int& pos, bool* doErrorOnScreen, bool lostFocusProblem);
    void showMessage(int code, const QString& message, bool lostFocusProblem);
    void fitWidthTo(const QString& wide, const QString& narrow);
    void sampleTexts(QString* wide, QString* narrow) const;
    void showText(const QString& text);
    QString unitTooltip(const QString& tooltip) const;
    bool finishesEditing(const QEvent* event) const;
    void readUnacceptedInput();
    /// Whether `inserted` fits beside the text the field keeps; where it does not, the field says so.
    bool fitsInsertion(const QString& inserted, bool replacesSelection);
    /// Whether `event` would put in more text than the field takes, which it then refuses with its message.
    bool refusesLongInsertion(const QEvent* event);
    /// Lets the menu's paste put in only what fits whole.
    void guardPaste(QMenu& menu);
};

/// The value of `text` as a field of `description` takes it typed: in the unit it names or else the unit shown,
/// within the limits, finite. None when such a field refuses it or it is empty.
std::optional<double> qvx_h_typedValue(const StructLineEdit& description, const QString& text);

/// Whether `field` takes `text` typed: its default text, or a text `qvx_h_typedValue` takes for its description.
bool qvx_h_takesText(QVX_H_LineEdit& field, const QString& text);

/// Whether a field of `description` takes `value` set as it takes a value typed: within its limits, a whole
/// number in an integer field, and shown as a number it reads back.
bool qvx_h_takesValue(const StructLineEdit& description, double value);

/// `value` as read from a saved state, which keeps 15 significant digits: a value beyond a limit of `description`
/// that is the limit as written so is the limit. Any other value is given back as it is.
double qvx_h_savedValue(const StructLineEdit& description, double value);

/// The validator through which every keystroke of a typed line edit reaches its `validateVal`.
class QVX_H_ValidatorLineEdit : public QValidator {
  public:
    explicit QVX_H_ValidatorLineEdit(QVX_H_LineEdit* parent);
    ~QVX_H_ValidatorLineEdit() override;

    State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

  private:
    QVX_H_LineEdit* edit_;
};
