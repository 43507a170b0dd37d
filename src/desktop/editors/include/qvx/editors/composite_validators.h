#pragma once

// Validators made of other validators: a forwarder to a shared one, a forwarder that converts the value on
// its way, and a chain that accepts what any member accepts.

#include <qvx/editors/validator.h>

#include <deque>
#include <memory>

namespace qvx::qt {

/// Hands every call to an inner validator that may be shared and exchanged. Without one it rejects every
/// text, leaving the value as it was, and writes empty texts. Its own postfix is not used: the display text
/// is the inner validator's.
class ForwardValidator : public IValidator {
  public:
    ForwardValidator() = default;
    explicit ForwardValidator(IValidator::pointer validator);

    bool validate(const QString& text, boost::any& value, const ValidationFlags& flags) override;
    bool validateWhenFinished(const QString& text, boost::any& value, const ValidationFlags& flags) override;
    QString reformat(const boost::any& value, const ValidationFlags& flags) override;
    bool writes(const boost::any& value) const override;
    QString reformatForDisplay(const boost::any& value, const ValidationFlags& flags) override;

    /// Takes effect for the next call; the previous validator is released.
    void setValidator(IValidator::pointer validator);
    /// The inner validator, or null.
    IValidator* getValidator() const { return m_validator.get(); }

  private:
    IValidator::pointer m_validator;
};

/// A forwarder that converts an accepted value after the inner validator read it (`fromText`), and a copy of
/// a value before the inner validator writes it (`toText`), so that a validator of one type edits a
/// property of another. A rejected text is not converted. What a conversion throws reaches the caller.
class ConversionValidator : public ForwardValidator {
  public:
    using Conversion = std::function<void(boost::any&)>;

    ConversionValidator() = default;
    explicit ConversionValidator(IValidator::pointer validator);

    bool validate(const QString& text, boost::any& value, const ValidationFlags& flags) override;
    bool validateWhenFinished(const QString& text, boost::any& value, const ValidationFlags& flags) override;
    QString reformat(const boost::any& value, const ValidationFlags& flags) override;
    bool writes(const boost::any& value) const override;
    QString reformatForDisplay(const boost::any& value, const ValidationFlags& flags) override;

    void setConversionFn(Conversion toText, Conversion fromText);

  private:
    boost::any convertedForText(const boost::any& value) const;

    Conversion m_toText;
    Conversion m_fromText;
};

/// Owns validators and accepts a text when any accepts it, trying them in order; the value is then the
/// accepting one's (each tried may have written it). When editing finishes each is asked by its own finishing
/// rule, so a number outside a member's range is held at that range, as its text shows it; a member that writes
/// the finished text exactly as typed comes first, so a list's name "0" beside a number from 1 to 100 keeps its
/// own value. The text of a
/// value is the first non-empty one that reads back as the value, or else the first non-empty one: a chain of
/// a number from 0 to 10 and a list naming -1 "Auto" writes -1 as "Auto", not as the number's clamped "0".
class ChainedValidator : public IValidator {
  public:
    ChainedValidator() = default;
    explicit ChainedValidator(std::deque<std::unique_ptr<IValidator>> validators);

    bool validate(const QString& text, boost::any& value, const ValidationFlags& flags) override;
    bool validateWhenFinished(const QString& text, boost::any& value, const ValidationFlags& flags) override;
    QString reformat(const boost::any& value, const ValidationFlags& flags) override;
    bool writes(const boost::any& value) const override;

    const std::deque<std::unique_ptr<IValidator>>& validators() const { return m_validators; }

  private:
    bool readsBackAs(const QString& text, const boost::any& value, const ValidationFlags& flags);

    std::deque<std::unique_ptr<IValidator>> m_validators;
};

}  // namespace qvx::qt
