#pragma once

// The core library's text calls in their QString forms, for Qt callers. They are inline over the plain calls,
// so the core library itself needs no Qt; include this header only where Qt is linked.

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "qvx/q/c_api.h"
#include "qvx/q/text.h"
#include "qvx/q/utf8.h"

/// The catalogue text of `code` for `selector` (language × 10 + variant) into `text`: true when the catalogue
/// has it; otherwise false and `text` empty. A null `text` only answers whether the text exists.
inline bool qvx_lib_qconvtext(int selector, const char* code, QString* text) {
    char buffer[512];
    const int length = qvx_q_catalogue_text(selector, code, buffer, static_cast<int>(sizeof buffer));
    if (length < 0) {
        if (text) {
            text->clear();
        }
        return false;
    }
    if (text) {
        if (static_cast<std::size_t>(length) < sizeof buffer) {
            *text = QString::fromUtf8(buffer, length);
        } else {
            std::vector<char> whole(static_cast<std::size_t>(length) + 1);
            qvx_q_catalogue_text(selector, code, whole.data(), static_cast<int>(whole.size()));
            *text = QString::fromUtf8(whole.data(), length);
        }
    }
    return true;
}

/// The text packed in `word_count` words (four characters a word, UTF-8) into `text`: it ends at the first NUL
/// or after the last word, without trailing blanks. Nothing is read beyond the words; no words give "".
inline void qvx_lib_ps2qs(const int* words, QString* text, int word_count) {
    if (!text) {
        return;
    }
    if (!words || word_count <= 0) {
        text->clear();
        return;
    }
    const auto count = static_cast<std::size_t>(word_count);
    std::string characters = qvx::q::unpack_text(std::span<const int>(words, count), count * 4);
    characters.resize(std::min(characters.find('\0'), characters.size()));
    characters.resize(qvx::q::without_cut_character(characters));
    const std::string_view trimmed = qvx::q::trim_blanks(characters);
    *text = QString::fromUtf8(trimmed.data(), static_cast<int>(trimmed.size()));
}

/// `text` as UTF-8 packed into `word_count` words, blank-padded; a text that does not fit is cut before the
/// character that would not fit whole.
inline void qvx_lib_qs2ps(const QString& text, int* words, int word_count) {
    if (!words || word_count <= 0) {
        return;
    }
    const auto count = static_cast<std::size_t>(word_count);
    const QByteArray utf8 = text.toUtf8();
    qvx::q::pack_text(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())), count * 4,
                      std::span<int>(words, count));
}
