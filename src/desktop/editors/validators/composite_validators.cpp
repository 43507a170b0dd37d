#include "qvx/editors/composite_validators.h"

#include <algorithm>
#include <optional>

namespace qvx::qt {

ForwardValidator::ForwardValidator(IValidator::pointer validator) : m_validator(std::move(validator)) {}

void ForwardValidator::setValidator(IValidator::pointer validator) {
    m_validator = std::move(validator);
}

bool ForwardValidator::validate(const QString& text, boost::any& value, const ValidationFlags& flags) {
    return m_validator && m_validator->validate(text, value, flags);
}

bool ForwardValidator::validateWhenFinished(const QString& text, boost::any& value, const ValidationFlags& flags) {
    return m_validator && m_validator->validateWhenFinished(text, value, flags);
}

bool ForwardValidator::writes(const boost::any& value) const {
    return m_validator && m_validator->writes(value);
}

QString ForwardValidator::reformat(const boost::any& value, const ValidationFlags& flags) {
    return m_validator ? m_validator->reformat(value, flags) : QString();
}

QString ForwardValidator::reformatForDisplay(const boost::any& value, const ValidationFlags& flags) {
    return m_validator ? m_validator->reformatForDisplay(value, flags) : QString();
}

ConversionValidator::ConversionValidator(IValidator::pointer validator) : ForwardValidator(std::move(validator)) {}

void ConversionValidator::setConversionFn(Conversion toText, Conversion fromText) {
    m_toText = std::move(toText);
    m_fromText = std::move(fromText);
}

bool ConversionValidator::validate(const QString& text, boost::any& value, const ValidationFlags& flags) {
    if (!ForwardValidator::validate(text, value, flags)) {
        return false;
    }
    if (m_fromText) {
        m_fromText(value);
    }
    return true;
}

bool ConversionValidator::validateWhenFinished(const QString& text, boost::any& value, const ValidationFlags& flags) {
    if (!ForwardValidator::validateWhenFinished(text, value, flags)) {
        return false;
    }
    if (m_fromText) {
        m_fromText(value);
    }
    return true;
}

boost::any ConversionValidator::convertedForText(const boost::any& value) const {
    boost::any copy = value;
    m_toText(copy);
    return copy;
}

// The conversion decides which values it takes; the inner validator sees only converted copies.
bool ConversionValidator::writes(const boost::any& value) const {
    return m_toText ? true : ForwardValidator::writes(value);
}

QString ConversionValidator::reformat(const boost::any& value, const ValidationFlags& flags) {
    return m_toText ? ForwardValidator::reformat(convertedForText(value), flags) : ForwardValidator::reformat(value, flags);
}

QString ConversionValidator::reformatForDisplay(const boost::any& value, const ValidationFlags& flags) {
    return m_toText ? ForwardValidator::reformatForDisplay(convertedForText(value), flags)
                    : ForwardValidator::reformatForDisplay(value, flags);
}

ChainedValidator::ChainedValidator(std::deque<std::unique_ptr<IValidator>> validators)
    : m_validators(std::move(validators)) {}

bool ChainedValidator::validate(const QString& text, boost::any& value, const ValidationFlags& flags) {
    return std::any_of(m_validators.begin(), m_validators.end(),
                       [&](const auto& validator) { return validator && validator->validate(text, value, flags); });
}

// A member that takes the text as it writes it wins over an earlier one that would change it: beside a number
// from 1 to 100, a list's "0" stays its own value rather than the number's clamped 1.
bool ChainedValidator::validateWhenFinished(const QString& text, boost::any& value, const ValidationFlags& flags) {
    for (const auto& validator : m_validators) {
        boost::any own;
        if (validator && validator->validateWhenFinished(text, own, flags) && validator->reformat(own, flags) == text) {
            value = std::move(own);
            return true;
        }
    }
    return std::any_of(m_validators.begin(), m_validators.end(), [&](const auto& validator) {
        return validator && validator->validateWhenFinished(text, value, flags);
    });
}

bool ChainedValidator::writes(const boost::any& value) const {
    return std::any_of(m_validators.begin(), m_validators.end(),
                       [&](const auto& validator) { return validator && validator->writes(value); });
}

namespace {

// A member's text of a value; none where the value is not of a type the member holds.
std::optional<QString> member_text(IValidator& member, const boost::any& value, const ValidationFlags& flags) {
    if (!member.writes(value)) {
        return std::nullopt;
    }
    return member.reformat(value, flags);
}

}  // namespace

// A member's text stands for the value when the chain reads it back as a value that every member writes as
// it writes the value itself: a number's text of "Auto" is the number clamped ("0"), which reads back as 0,
// and the list writes 0 and "Auto" differently. A member holding neither value's type has no say.
bool ChainedValidator::readsBackAs(const QString& text, const boost::any& value, const ValidationFlags& flags) {
    boost::any read;
    if (!validateWhenFinished(text, read, flags)) {
        return false;
    }
    return std::all_of(m_validators.begin(), m_validators.end(), [&](const auto& validator) {
        return !validator || member_text(*validator, read, flags) == member_text(*validator, value, flags);
    });
}

// Only the members holding the value's type are asked to write it; a value no member holds is given to each,
// so that the caller's mistake is still reported.
QString ChainedValidator::reformat(const boost::any& value, const ValidationFlags& flags) {
    const bool anyWrites = writes(value);
    QString first;
    for (const auto& validator : m_validators) {
        if (!validator || (anyWrites && !validator->writes(value))) {
            continue;
        }
        QString text = validator->reformat(value, flags);
        if (text.isEmpty()) {
            continue;
        }
        if (readsBackAs(text, value, flags)) {
            return text;
        }
        if (first.isEmpty()) {
            first = std::move(text);
        }
    }
    return first;
}

}  // namespace qvx::qt
