#pragma once

// The validator: what turns the text of an editor into a typed value and a value back into text.

#include <QLocale>
#include <QString>

#include <bitset>
#include <boost/any.hpp>
#include <boost/shared_ptr.hpp>
#include <functional>
#include <locale>

namespace qvx::qt {

/// The options of a validation. Only bit 0 is read: set, numbers are read and written in the user's locale;
/// clear, in the C locale, with the point as decimal separator.
using ValidationFlags = std::bitset<32>;

/// The flag bit that asks for the user's locale.
inline constexpr std::size_t kUserLocaleBit = 0;

/// The Qt locale that numbers are read and written in under `flags`: the default `QLocale()` (the user's,
/// or what the program set with QLocale::setDefault) when bit 0 is set, else the C locale, which reads no group
/// separators.
QLocale validationLocale(const ValidationFlags& flags);

/// The standard locale of the same choice: the user's environment locale (all categories) when bit 0 is set,
/// else "C". Where the user's locale is not installed, "C" stands in for it.
const std::locale& validationStdLocale(const ValidationFlags& flags);

/// `text` with the minus sign of typeset text (U+2212) as the hyphen-minus, which every number reading of the
/// suite takes for a sign: a number copied from a document may hold it.
QString withHyphenMinus(QString text);

/// Sits between an edit field and its value. A value is a `boost::any` that holds exactly the validator's
/// value type; an empty one means no value. Validators throw nothing: they report a rejected text by their
/// false result.
struct IValidator {
    /// How controls and forwarders share a validator.
    using pointer = boost::shared_ptr<IValidator>;

    virtual ~IValidator();

    /// Reads `text` as the user types it; true when it is acceptable. What is stored into `value`, in either
    /// outcome, is each validator's own rule; callers keep their last accepted value after a false result.
    virtual bool validate(const QString& text, boost::any& value, const ValidationFlags& flags) = 0;

    /// Reads `text` when its editing ends and may correct the value (clamp it into a range). By default the
    /// same as `validate`.
    virtual bool validateWhenFinished(const QString& text, boost::any& value, const ValidationFlags& flags);

    /// The canonical editing text of a value. Never fails: a value of the wrong type gives each validator's
    /// fallback text, as a rule an empty one after an assertion report.
    virtual QString reformat(const boost::any& value, const ValidationFlags& flags) = 0;

    /// True when `reformat` takes `value` as one of this validator's own (its type, or no value where that is
    /// allowed), so that writing it reports nothing. By default every value.
    virtual bool writes(const boost::any& value) const;

    /// The text for display outside the edit field: `reformat`, and when `postfix` is set one blank and the
    /// postfix.
    virtual QString reformatForDisplay(const boost::any& value, const ValidationFlags& flags);

    /// The hint that the edit-hint function gives for the text; empty without a function.
    QString getEditHint(const QString& text) const;
    void setEditHintFunction(std::function<QString(const QString&)> function);
    void setPostfix(const QString& text);

    QString postfix;
    std::function<QString(const QString&)> editHintFunction;
};

/// Reads `text` as an edit field leaves it when its editing ends: `validateWhenFinished`, and where that reads
/// no value from a text while the validator writes no value as a text of its own (an integer field shows "0"
/// for an empty text), the value of that text. So a field gives one value however its editing ends.
bool validateFinishedText(IValidator& validator, const QString& text, boost::any& value,
                          const ValidationFlags& flags);

}  // namespace qvx::qt
