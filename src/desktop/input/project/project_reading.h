#pragma once
// How the bytes of a project file become the text its parser reads, what is refused before parsing, and the
// characters a project file can hold.

#include <QByteArray>
#include <QDomDocument>
#include <QString>
#include <optional>

namespace qvx::h::project {

/// The elements may nest this deep. The format uses 8 levels; the parser and the writer go one call deeper for
/// each level, so that a damaged file of a few hundred kilobytes nested further ends the program.
inline constexpr int deepest_nesting = 256;

/// The text of a project file.
struct DecodedFile {
    QString text{};
    /// The first line, from 1, that is not in the encoding the file declares (UTF-8 when it declares none, or one
    /// this system does not know); the whole file is then read in `read_as`. 0 when the file is what it declares.
    int first_misfit_line = 0;
    /// The name of the encoding that line is not in.
    QByteArray misfit_encoding{};
    /// The encoding a file that is not what it declares is read in: UTF-8 where its bytes are UTF-8, else
    /// Windows-1252, which loses no byte.
    QByteArray read_as{};
    /// The encoding the declaration names when this system does not know it; the file is then read as one
    /// declared UTF-8.
    QByteArray unknown_encoding{};
};

/// The encoding the declaration `<?xml ... encoding="..."?>` at the start of `bytes` names; empty when none.
QByteArray declaredEncoding(const QByteArray& bytes);

/// Decodes the bytes as their byte order mark, else their declaration, says; UTF-8 when neither names an
/// encoding this system knows.
DecodedFile decodeProjectFile(const QByteArray& bytes);

/// Where a text breaks a rule that is checked before parsing, and which.
struct MarkupFault {
    int line = 0;    ///< from 1
    int column = 0;  ///< from 1
    QString reason;
};

/// The first place where `text` holds a character XML cannot hold (as itself or as a character reference),
/// nests elements deeper than `deepest_nesting`, or declares a document type of its own (whose entities could
/// nest elements without limit), or refers to an entity XML does not declare itself; none when it does none of
/// these. A text that passes has each reference to a character beyond U+FFFF replaced by that character, which
/// the parser would cut to its low 16 bits.
std::optional<MarkupFault> markupFault(QString& text);

/// Gives each `entry` and `name` element of `document`, parsed from `text`, the text of blanks alone that `text`
/// holds for it (as characters or as references), which the parser drops as the spacing between elements: such a
/// text is a value as written. Every other text of blanks alone stays dropped.
void keepBlankTexts(QDomDocument& document, const QString& text);

/// Whether XML can hold every character of `text`: no control character but tab, line feed and carriage return,
/// no lone surrogate, neither U+FFFE nor U+FFFF.
bool xmlCanHold(QStringView text);

}  // namespace qvx::h::project
