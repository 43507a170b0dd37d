#pragma once
// What a typed line edit holds once it has a description. Shared by the files of the line edit only.

#include <qvx/editors/validator.h>

#include <QString>
#include <memory>
#include <utility>
#include <vector>

#include "qvx/h/checks.h"
#include "qvx/h/line_edit.h"
#include "qvx/h/line_edit_records.h"

class QCompleter;

struct QVX_H_LineEdit::State {
    StrLineEdit desc;  ///< its `val`, `text` and `valList` are the current value, text and list
    int usedKind = -13;
    double usedFak = 1.0;
    /// The code of the last check; `not_checked` since a text was set.
    int errorState = not_checked;
    bool readOnFinish = true;
    bool limitsActive = false;
    /// The limits changed since the text was last read: the next read reads it again.
    bool limitsChanged = false;
    QString toolTipText;
    bool customToolTip = false;
    bool selectAllOnRelease = false;
    QString defaultText;
    StructLineEditErrorValues errValues;
    /// The input as typed, kept while the list text is shown in its place.
    QString rawText;
    bool listShown = false;
    /// The text shown in place of a read input, rounded to the field's decimals, and the value read from the
    /// input: read again, that text gives that value. Empty once another text is set.
    QString roundedText;
    double roundedValue = 0;
    /// A text is being put into the field that is read apart or not at all: the validator leaves it alone.
    bool settingText = false;
    /// The value, text and list the field last took: set by the program, chosen, or read when an input ended. The
    /// keys that form a number take its prefixes on the way ("1" of "12"); where the input is refused, the field
    /// holds these again.
    struct Taken {
        double val = qvx::h::no_value;
        QString text;
        std::vector<double> list;
    };
    Taken taken;
    /// A key, paste or drop of the user's is being handled: what it gives is taken only once the input ends.
    bool userEditing = false;
    /// The variable names offered after a "#"; made at the first, owned by the field.
    QCompleter* completer = nullptr;
    /// Made for a unit field in the shown and typed unit sets it reads in, again (with `usedKind` and `usedFak`)
    /// once either changes; null for any other field.
    std::unique_ptr<qvx::qt::IValidator> unitValidator;
    bool unitValidatorMade = false;
    std::pair<int, int> unitValidatorSets{-1, -1};
    qvx::h::FormulaServices formulas;

    static constexpr int not_checked = -100;
    /// Kinds from this one down are texts.
    static constexpr int first_text_kind = -15;

    /// The field reads a number, a list or a formula, which it holds whole or not at all; a plain text is cut to
    /// the length the field takes.
    bool readsNumbers() const { return usedKind > first_text_kind || (desc.bitctrl & qvx::h::bits::list_or_formula); }
};
