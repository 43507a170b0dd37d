#include "qvx/editors/validator.h"

#include <stdexcept>

namespace qvx::qt {
namespace {

std::locale user_environment_locale() {
    try {
        return std::locale("");
    } catch (const std::runtime_error&) {
        // The user's locale is not installed: read and write as the C locale does.
        return std::locale::classic();
    }
}

// The C locale writes no group separators: a comma typed into a field read in it ("2,500" for two and a half) is
// refused, as "2,5" is, rather than taken for a thousands mark.
QLocale c_number_locale() {
    QLocale locale = QLocale::c();
    locale.setNumberOptions(locale.numberOptions() | QLocale::RejectGroupSeparator);
    return locale;
}

}  // namespace

QLocale validationLocale(const ValidationFlags& flags) {
    static const QLocale c_locale = c_number_locale();
    return flags.test(kUserLocaleBit) ? QLocale() : c_locale;
}

const std::locale& validationStdLocale(const ValidationFlags& flags) {
    static const std::locale user_locale = user_environment_locale();
    static const std::locale c_locale = std::locale::classic();
    return flags.test(kUserLocaleBit) ? user_locale : c_locale;
}

QString withHyphenMinus(QString text) {
    constexpr QChar typeset_minus(0x2212);
    return text.replace(typeset_minus, QLatin1Char('-'));
}

IValidator::~IValidator() = default;

bool IValidator::validateWhenFinished(const QString& text, boost::any& value, const ValidationFlags& flags) {
    return validate(text, value, flags);
}

bool IValidator::writes(const boost::any&) const {
    return true;
}

QString IValidator::reformatForDisplay(const boost::any& value, const ValidationFlags& flags) {
    const QString text = reformat(value, flags);
    return postfix.isEmpty() ? text : text + QLatin1Char(' ') + postfix;
}

QString IValidator::getEditHint(const QString& text) const {
    return editHintFunction ? editHintFunction(text) : QString();
}

void IValidator::setEditHintFunction(std::function<QString(const QString&)> function) {
    editHintFunction = std::move(function);
}

void IValidator::setPostfix(const QString& text) {
    postfix = text;
}

bool validateFinishedText(IValidator& validator, const QString& text, boost::any& value, const ValidationFlags& flags) {
    if (!validator.validateWhenFinished(text, value, flags)) {
        return false;
    }
    if (value.empty()) {
        const QString shown = validator.reformat(value, flags);
        boost::any shown_value;
        // A text the validator shows for no value but does not read back (a list's text for "none") leaves
        // the value empty.
        if (!shown.isEmpty() && shown != text && validator.validateWhenFinished(shown, shown_value, flags)) {
            value = shown_value;
        }
    }
    return true;
}

}  // namespace qvx::qt
