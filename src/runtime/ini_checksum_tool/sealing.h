#pragma once
// Sealing INI files: the text before the first "[SECURE]", then "[SECURE]", a line feed, "CRC32=" and the
// checksum of that text in signed decimal, with no line break after it.

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <cstdint>
#include <optional>

namespace qvx::ini_checksum {

struct SealedText {
    QByteArray content;
    std::int32_t checksum = 0;
};

/// `text` cut at its first "[SECURE]" and sealed.
SealedText seal_text(const QByteArray& text);

/// Seals the file in its place and gives the checksum; nothing when the file cannot be opened for reading
/// and writing or its new content cannot be written. The new content is written beside the file and renamed
/// over it, keeping the file's permissions, so a failure leaves the file as it was.
std::optional<std::int32_t> seal_file(const QString& path);

/// Writes the input's text and a line feed, sealed, to `output` (replacing it, with the input's permissions less
/// the umask, as a new copy is made) and gives the checksum. An output that is a symbolic link is replaced by the
/// copy, not written through. Nothing, with the output untouched, when both name the same file (links included)
/// or the input cannot be read; nothing when the output cannot be written.
std::optional<std::int32_t> seal_copy(const QString& input, const QString& output);

}  // namespace qvx::ini_checksum
