/*
 * Checks free text against a length and a pattern, and maps a list of names to values. Free text
 * is cut, put in upper case and matched in that order, then stored as a UTF-8 or wide string;
 * writing it back applies the upper case but neither length nor pattern. The list finds values by
 * exact name, and needs an equality function to find the name of a value, since boost::any has no
 * comparison of its own.
 */
#include "qvx/editors/text_validators.h"

#include <algorithm>
#include <boost/regex.hpp>
#include <exception>

#include <QVector>

#include "support/assertion.h"

namespace qvx::qt {
namespace {

using detail::kValidatorsSource;

/// Each character in upper case on its own, whatever the locales say, so that the text keeps its length: "ä"
/// becomes "Ä", and "ß", whose upper case is two letters, stays.
QString upper_case(const QString& text) {
    // In UCS-4 a surrogate pair is one element, so letters beyond the 16-bit range are converted
    // whole.
    QVector<uint> characters = text.toUcs4();
    for (uint& c : characters) {
        c = QChar::toUpper(c);
    }
    return QString::fromUcs4(characters.data(), characters.size());
}

std::wstring upper_case(const std::wstring& text) {
    return upper_case(QString::fromStdWString(text)).toStdWString();
}

std::string upper_case(const std::string& text) {
    return upper_case(QString::fromStdString(text)).toStdString();
}

}  // namespace

/// A pattern compiled once; an invalid one is kept as such and matches nothing.
struct StringEditValidator::CompiledPattern {
    std::optional<boost::wregex> regex;
};

StringEditValidator::StringEditValidator(std::size_t maxLength) : m_maxLength(maxLength) {
    if (maxLength == 0) {
        QVX_EDITORS_ASSERT("m_maxLen > 0", kValidatorsSource, __LINE__).printStreamedValue("m_maxLen", maxLength);
    }
}

void StringEditValidator::setAllowedRegex(const std::wstring& pattern) {
    m_allowedRegex = pattern;
    auto compiled = std::make_shared<CompiledPattern>();
    // An empty pattern leaves no regex either, but validate skips the match when m_allowedRegex is
    // empty, so it accepts every text instead of none.
    if (!pattern.empty()) {
        try {
            compiled->regex.emplace(pattern, boost::regex_constants::perl);
        } catch (const std::exception&) {
            // An invalid pattern: every text is rejected.
        }
    }
    m_pattern = std::move(compiled);
}

bool StringEditValidator::matchesPattern(const std::wstring& text) const {
    if (!m_pattern || !m_pattern->regex) {
        return false;
    }
    try {
        // regex_match needs the whole text to fit: "[0-9]+" takes "12" and refuses "12a".
        return boost::regex_match(text, *m_pattern->regex);
    } catch (const std::exception&) {
        return false;  // too complex for this text
    }
}

bool StringEditValidator::validate(const QString& text, boost::any& value, const ValidationFlags&) {
    std::wstring wide = text.toStdWString();
    // Lengths count characters: a character beyond the 16-bit range is one, not two.
    const std::uint64_t length = wide.size();
    bool changed = false;
    if (length > m_maxLength) {
        wide.resize(static_cast<std::size_t>(m_maxLength));
        changed = true;
    }
    if (m_upperCase) {
        wide = upper_case(wide);
        changed = true;
    }
    // The pattern sees the text already cut and in upper case, so with m_upperCase set "[a-z]+"
    // refuses everything. A refusal here leaves the value as it was.
    if (!m_allowedRegex.empty() && !matchesPattern(wide)) {
        return false;
    }
    if (m_storageType == Utf8String) {
        value = changed ? QString::fromStdWString(wide).toStdString() : text.toStdString();
    } else if (m_storageType == WideString) {
        value = wide;
    }
    // Too long a text is refused although its cut form is already stored: with a limit of 3,
    // "abcd" leaves "abc" in the value and returns false.
    return length <= m_maxLength;
}

bool StringEditValidator::writes(const boost::any& value) const {
    return value.type() == typeid(std::string) || value.type() == typeid(std::wstring);
}

QString StringEditValidator::reformat(const boost::any& value, const ValidationFlags&) {
    // The pointer form of any_cast gives null for another type instead of throwing. Both string
    // types are written, whatever m_storageType says.
    if (const auto* narrow = boost::any_cast<std::string>(&value)) {
        return QString::fromStdString(m_upperCase ? upper_case(*narrow) : *narrow);
    }
    if (const auto* wide = boost::any_cast<std::wstring>(&value)) {
        return QString::fromStdWString(m_upperCase ? upper_case(*wide) : *wide);
    }
    QVX_EDITORS_ASSERT("value.type() == typeid(std::wstring) || value.type() == typeid(std::string)",
                       kValidatorsSource, __LINE__)
        .printStreamedValue("value.type().name()", detail::held_type_name(value));
    return {};
}

NamedValueListValidator::NamedValueListValidator(const NamedValueList& entries) : m_entries(entries) {}

NamedValueListValidator::NamedValueListValidator(NamedValueList&& entries) : m_entries(std::move(entries)) {}

void NamedValueListValidator::set_equal_to(AnyEqualFn equal) {
    m_equalTo = equal;
}

void NamedValueListValidator::enable_empty_value(const QString& text) {
    m_emptyText = text;
}

bool NamedValueListValidator::validate(const QString& text, boost::any& value, const ValidationFlags&) {
    // Where a name occurs twice, the first entry gives the value.
    const auto entry = std::find_if(m_entries.begin(), m_entries.end(),
                                    [&](const auto& named) { return named.first == text; });
    if (entry != m_entries.end()) {
        value = entry->second;
        return true;
    }
    // Reached only when no entry has this name, so a listed entry goes before the empty text.
    if (m_emptyText && text == *m_emptyText) {
        value = boost::any();
        return true;
    }
    return false;
}

const QString* NamedValueListValidator::nameOf(const boost::any& value) const {
    // Without an equality function no value has a name. Among entries with equal values the first
    // is taken, and the pointer returned points into m_entries, so it must not outlive a change of
    // the list.
    if (m_equalTo) {
        for (const auto& [name, entry_value] : m_entries) {
            if (m_equalTo(value, entry_value)) {
                return &name;
            }
        }
    }
    return nullptr;
}

bool NamedValueListValidator::writes(const boost::any& value) const {
    return nameOf(value) || (m_emptyText && value.empty());
}

QString NamedValueListValidator::reformat(const boost::any& value, const ValidationFlags&) {
    // The entries are asked before the empty text, so m_equalTo is also called with an empty any
    // and has to cope with one.
    if (const QString* name = nameOf(value)) {
        return *name;
    }
    return m_emptyText && value.empty() ? *m_emptyText : QString();
}

}  // namespace qvx::qt
