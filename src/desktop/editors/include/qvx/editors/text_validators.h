#pragma once

// Validators of free text and of choices among named values.

#include <qvx/editors/validator.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace qvx::qt {

/// The (display name, value) entries of a choice, in display order.
using NamedValueList = std::deque<std::pair<QString, boost::any>>;

/// How two values compare; supplied by whoever builds a choice, as `boost::any` has no comparison.
using AnyEqualFn = bool (*)(const boost::any&, const boost::any&);

/// Free text of at most `maxLength` characters, optionally upper-cased and restricted to a pattern that the
/// whole text must match (Perl syntax). A text that is too long is stored cut and rejected.
class StringEditValidator : public IValidator {
  public:
    enum StorageType {
        Utf8String = 0,  ///< a std::string of UTF-8
        WideString = 1,  ///< a std::wstring
    };

    /// Reports an assertion for a length of 0, and keeps it.
    explicit StringEditValidator(std::size_t maxLength);

    /// Stores the text (cut to the maximum length, upper-cased when asked) and answers whether it matched the
    /// pattern and was not too long. A text that does not match, or a pattern that is invalid or too
    /// complex for the text, is rejected and leaves the value as it was.
    bool validate(const QString& text, boost::any& value, const ValidationFlags& flags) override;
    /// The text of a std::string (UTF-8) or std::wstring, upper-cased when asked; an empty text after an
    /// assertion for any other value.
    QString reformat(const boost::any& value, const ValidationFlags& flags) override;
    bool writes(const boost::any& value) const override;

    /// An empty pattern restricts nothing. The pattern is compiled here, once.
    void setAllowedRegex(const std::wstring& pattern);
    /// Each character upper-cased on its own, in any script and whatever the locale: "straße" is "STRAßE".
    void setUpperCase(bool upperCase) { m_upperCase = upperCase; }
    void setStorageType(StorageType type) { m_storageType = type; }

    std::uint64_t maxLength() const { return m_maxLength; }
    const std::wstring& allowedRegex() const { return m_allowedRegex; }
    StorageType storageType() const { return m_storageType; }

  private:
    struct CompiledPattern;

    bool matchesPattern(const std::wstring& text) const;

    std::uint64_t m_maxLength;
    bool m_upperCase = false;
    std::wstring m_allowedRegex;
    StorageType m_storageType = WideString;
    std::shared_ptr<const CompiledPattern> m_pattern;
};

/// A choice among named values: a text is the value of the first entry of that name, a value the name of
/// the first entry it equals under the comparison.
class NamedValueListValidator : public IValidator {
  public:
    explicit NamedValueListValidator(const NamedValueList& entries);
    explicit NamedValueListValidator(NamedValueList&& entries);

    /// True with the entry's value for a name of the list (compared exactly), true with no value for the
    /// empty text when one is enabled; false, and the value left as it was, otherwise.
    bool validate(const QString& text, boost::any& value, const ValidationFlags& flags) override;
    /// The first entry's name whose value equals `value`; the empty text for no value when one is enabled;
    /// else an empty text. Without a comparison no entry equals anything.
    QString reformat(const boost::any& value, const ValidationFlags& flags) override;
    /// True for a value the list names, and for no value where it has an empty text.
    bool writes(const boost::any& value) const override;

    void set_equal_to(AnyEqualFn equal);
    /// Makes `text` stand for no value.
    void enable_empty_value(const QString& text);

    const NamedValueList& entries() const { return m_entries; }

  private:
    /// The first entry's name whose value equals `value`; null where none does.
    const QString* nameOf(const boost::any& value) const;

    NamedValueList m_entries;
    AnyEqualFn m_equalTo = nullptr;
    std::optional<QString> m_emptyText;
};

}  // namespace qvx::qt
