// The text of a project file before it is parsed: its encoding, and the limits it must keep.

#include "project_reading.h"

#include <QRegularExpression>
#include <QTextCodec>
#include <algorithm>
#include <vector>

#include "project_messages.h"

namespace qvx::h::project {

namespace {

const QByteArray utf8_mark = QByteArrayLiteral("\xEF\xBB\xBF");
// The declaration is the file's first markup; its encoding pseudo-attribute lies within its first bytes.
constexpr qsizetype declaration_bytes = 256;

/// Whether `bytes` are text in `codec`, whole: no byte it cannot decode, no sequence cut at the end. Some codecs
/// do not count what they could not decode, but give U+FFFD for it, which a file in an encoding that cannot
/// hold U+FFFD never means.
bool decodes(QTextCodec& codec, const char* bytes, qsizetype size) {
    QTextCodec::ConverterState state;
    const QString text = codec.toUnicode(bytes, static_cast<int>(size), &state);
    const QChar replacement(QChar::ReplacementCharacter);
    return state.invalidChars == 0 && state.remainingChars == 0 &&
           (!text.contains(replacement) || codec.canEncode(replacement));
}

/// The first line, from 1, that `codec` cannot decode. In the encodings a declaration names here a line end is
/// never part of a longer sequence, so the lines can be checked one by one.
int firstMisfitLine(QTextCodec& codec, const QByteArray& bytes) {
    int line = 1;
    for (qsizetype from = 0;; ++line) {
        const qsizetype end = bytes.indexOf('\n', from);
        const qsizetype size = (end < 0 ? bytes.size() : end) - from;
        if (!decodes(codec, bytes.constData() + from, size) || end < 0)
            return line;
        from = end + 1;
    }
}

/// The file read in another encoding than `declared`, for bytes that it cannot decode: UTF-8 where they are
/// UTF-8, which the writer most likely meant, else Windows-1252, which gives every byte a character.
DecodedFile readAsMisfit(const QByteArray& bytes, QTextCodec& declared, const QByteArray& unknown) {
    QTextCodec* const utf8 = QTextCodec::codecForName("UTF-8");
    const bool as_utf8 = &declared != utf8 && decodes(*utf8, bytes.constData(), bytes.size());
    const QByteArray read_as = as_utf8 ? "UTF-8" : "Windows-1252";
    const QByteArray unmarked = bytes.startsWith(utf8_mark) ? bytes.mid(utf8_mark.size()) : bytes;
    return {.text = QTextCodec::codecForName(read_as)->toUnicode(unmarked),
            .first_misfit_line = firstMisfitLine(declared, bytes),
            .misfit_encoding = declared.name(),
            .read_as = read_as,
            .unknown_encoding = unknown};
}

bool holdable(char32_t code) {
    return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
           (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

/// The position of the first character of `text` that XML cannot hold; -1 when there is none.
qsizetype firstUnholdable(QStringView text) {
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar character = text[at];
        if (character.isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate()) {
            ++at;
            continue;
        }
        if (character.isSurrogate() || !holdable(character.unicode()))
            return at;
    }
    return -1;
}

/// Walks the markup of a project file's text, as far as it needs to tell nesting and character references; the
/// parser judges the rest.
class MarkupScan {
  public:
    /// A reference to a character beyond U+FFFF: where it starts, its length, the character.
    struct WideReference {
        qsizetype at;
        qsizetype length;
        char32_t code;
    };

    explicit MarkupScan(QStringView text) : text_(text) {}

    /// The references to characters beyond U+FFFF that `run` met, in the order of the text.
    const std::vector<WideReference>& wideReferences() const { return wide_; }

    std::optional<MarkupFault> run() {
        if (const qsizetype at = firstUnholdable(text_); at >= 0)
            return faultAt(at, translated("a character XML cannot hold"));
        while (at_ < text_.size() && !fault_) {
            if (text_[at_] == '<') {
                markup();
            } else {
                if (text_[at_] == '&')
                    checkReference(at_);
                ++at_;
            }
        }
        return fault_;
    }

  private:
    bool startsWith(QLatin1String prefix) const { return text_.mid(at_).startsWith(prefix); }

    /// Moves behind `end`; to the end of the text when it is missing.
    void skipPast(QLatin1String end) {
        const qsizetype found = text_.indexOf(end, at_);
        at_ = found < 0 ? text_.size() : found + end.size();
    }

    void markup() {
        if (startsWith(QLatin1String("<!--"))) {
            skipPast(QLatin1String("-->"));
        } else if (startsWith(QLatin1String("<![CDATA["))) {
            skipPast(QLatin1String("]]>"));
        } else if (startsWith(QLatin1String("<?"))) {
            skipPast(QLatin1String("?>"));
        } else if (startsWith(QLatin1String("<!"))) {
            declaration();
        } else if (startsWith(QLatin1String("</"))) {
            --depth_;
            skipPast(QLatin1String(">"));
        } else {
            tag();
        }
    }

    /// Moves behind the markup that starts at `at_`, to its '>' outside quotes; answers where that is, or the end
    /// of the text. `inside` sees each character outside quotes, `quoted` each one within them.
    template <typename Inside, typename Quoted>
    qsizetype skipMarkup(Inside&& inside, Quoted&& quoted) {
        QChar quote;
        for (++at_; at_ < text_.size() && !fault_; ++at_) {
            const QChar character = text_[at_];
            if (!quote.isNull()) {
                if (character == quote)
                    quote = QChar();
                else
                    quoted(character);
            } else if (character == '"' || character == '\'') {
                quote = character;
            } else if (character == '>') {
                return at_++;
            } else {
                inside(character);
            }
        }
        return at_;
    }

    /// A start tag: its attribute values may hold references, and it opens a level unless it ends with "/>".
    void tag() {
        const qsizetype start = at_;
        const qsizetype end = skipMarkup([](QChar) {},
                                         [this](QChar character) {
                                             if (character == '&')
                                                 checkReference(at_);
                                         });
        const bool empty = end < text_.size() && text_[end - 1] == '/';
        if (!fault_ && !empty && ++depth_ > deepest_nesting)
            fault_ = faultAt(start, translated("elements nested deeper than %1 levels").arg(deepest_nesting));
    }

    /// A document type may name an outside definition; one with declarations of its own ("[...]") is refused.
    void declaration() {
        const qsizetype start = at_;
        skipMarkup(
            [&](QChar character) {
                if (character == '[')
                    fault_ = faultAt(start, translated("a document type with declarations of its own"));
            },
            [](QChar) {});
    }

    /// A reference at `at`: a character reference must name a character XML can hold, and an entity reference one
    /// of the five XML itself declares, as a file can declare no other; the parser judges what is no reference.
    void checkReference(qsizetype at) {
        const QStringView rest = text_.mid(at);
        const qsizetype end = rest.indexOf(';');
        if (!rest.startsWith(QLatin1String("&#"))) {
            if (end > 1 && !predefinedEntity(rest.mid(1, end - 1)))
                fault_ = faultAt(at, translated("a reference to an entity the file does not declare"));
            return;
        }
        const bool hex = rest.size() > 2 && rest[2] == 'x';
        const qsizetype digits = hex ? 3 : 2;
        bool ok = end > digits;
        const qulonglong code = ok ? rest.mid(digits, end - digits).toULongLong(&ok, hex ? 16 : 10) : 0;
        if (!ok || code > 0x10FFFF || !holdable(static_cast<char32_t>(code)))
            fault_ = faultAt(at, translated("a reference to a character XML cannot hold"));
        else if (code > 0xFFFF)
            wide_.push_back({at, end + 1, static_cast<char32_t>(code)});
    }

    static bool predefinedEntity(QStringView name) {
        for (const char* predefined : {"amp", "lt", "gt", "quot", "apos"}) {
            if (name == QLatin1String(predefined))
                return true;
        }
        return false;
    }

    MarkupFault faultAt(qsizetype at, const QString& reason) const {
        const QStringView before = text_.left(at);
        const qsizetype line_start = before.lastIndexOf(QChar('\n')) + 1;
        const auto lines = std::count(before.begin(), before.end(), QChar('\n'));
        return {static_cast<int>(lines) + 1, static_cast<int>(at - line_start) + 1, reason};
    }

    QStringView text_;
    qsizetype at_ = 0;
    std::vector<WideReference> wide_;
    int depth_ = 0;
    std::optional<MarkupFault> fault_;
};

}  // namespace

QByteArray declaredEncoding(const QByteArray& bytes) {
    const QByteArray start =
        bytes.startsWith(utf8_mark) ? bytes.mid(utf8_mark.size(), declaration_bytes) : bytes.left(declaration_bytes);
    if (!start.startsWith("<?xml"))
        return {};
    static const QRegularExpression encoding(R"(^<\?xml[^>]*?\sencoding\s*=\s*(["'])([A-Za-z0-9._-]+)\1)");
    return encoding.match(QString::fromLatin1(start)).captured(2).toLatin1();
}

DecodedFile decodeProjectFile(const QByteArray& bytes) {
    QTextCodec* const utf8 = QTextCodec::codecForName("UTF-8");
    if (QTextCodec* const marked = QTextCodec::codecForUtfText(bytes, nullptr); marked && marked != utf8)
        return {.text = marked->toUnicode(bytes)};
    QTextCodec* codec = utf8;
    QByteArray unknown;
    if (!bytes.startsWith(utf8_mark)) {
        const QByteArray declared = declaredEncoding(bytes);
        if (QTextCodec* const named = QTextCodec::codecForName(declared))
            codec = named;
        else
            unknown = declared;
    }
    if (!decodes(*codec, bytes.constData(), bytes.size()))
        return readAsMisfit(bytes, *codec, unknown);
    return {.text = codec->toUnicode(bytes), .unknown_encoding = unknown};
}

std::optional<MarkupFault> markupFault(QString& text) {
    MarkupScan scan(text);
    if (std::optional<MarkupFault> fault = scan.run())
        return fault;
    const auto& wide = scan.wideReferences();
    for (auto reference = wide.rbegin(); reference != wide.rend(); ++reference)
        text.replace(reference->at, reference->length, QString::fromUcs4(&reference->code, 1));
    return std::nullopt;
}

bool xmlCanHold(QStringView text) {
    return firstUnholdable(text) < 0;
}

}  // namespace qvx::h::project
