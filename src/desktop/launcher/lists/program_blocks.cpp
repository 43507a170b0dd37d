// Where the program blocks of an input file begin and end.

#include <qvx/t/input_lines.h>
#include <qvx/t/text_list.h>

namespace {

// The first word is left out of the search, as it is the keyword itself. Empty parts are dropped,
// so leading blanks do not shift the count.
bool has_word(const QString& text, const char* word) {
    const QStringList words = text.split(QRegExp(QStringLiteral("[ \t]+")), Qt::SkipEmptyParts);
    return std::any_of(words.begin() + (words.isEmpty() ? 0 : 1), words.end(),
                       [&](const QString& each) { return each.compare(QLatin1String(word), Qt::CaseInsensitive) == 0; });
}

bool first_word_is(const QString& text, const char* keyword) {
    return qvx_t_word1cmpi(keyword, text.utf16()) == 0;
}

// The regions that the backward walk of GetNextEnde passes over: marked text, blocks and multi-line
// definitions. Met from their end, each is left at its start.
class SkippedRegions {
  public:
    /// Whether the line (walked backwards) lies in a skipped region.
    bool skips(const QString& text) {
        // The line that opens the region still belongs to it and is skipped; the next one up is
        // looked at again.
        if (closing_ != nullptr) {
            if (opens(text)) closing_ = nullptr;
            return true;
        }
        const int open_text = text.lastIndexOf(QLatin1String("<text>"), -1, Qt::CaseInsensitive);
        const int close_text = text.lastIndexOf(QLatin1String("</text>"), -1, Qt::CaseInsensitive);
        if (close_text >= 0 && close_text > open_text)
            closing_ = "<text>";
        else if (first_word_is(text, "$BLOCK") && has_word(text, "END"))
            closing_ = "$BLOCK";
        else if (first_word_is(text, "#ENDDEF"))
            closing_ = "#DEFINE";
        return closing_ != nullptr;
    }

  private:
    bool opens(const QString& text) const {
        if (qstrcmp(closing_, "<text>") == 0) return text.contains(QLatin1String("<text>"), Qt::CaseInsensitive);
        if (qstrcmp(closing_, "$BLOCK") == 0) return first_word_is(text, "$BLOCK") && has_word(text, "BEG");
        return first_word_is(text, "#DEFINE");
    }

    const char* closing_ = nullptr;
};

bool is_block_boundary(const QString& text) {
    return qvx_t_isSysZeile(text) || qvx_t_isApplyZeile(text) || qvx_t_isChapterZeile(text);
}

}  // namespace

// Bit 1 of `flags` asks for '+' programs, bit 2 for '-' ones; 3 takes both. The start line itself
// may be the answer.
QVX_T_Zeile* QVX_T_Liste::GetNextProg(QVX_T_Zeile* line, int flags) const {
    for (; line; line = line->GetNext()) {
        const int sign = qvx_t_isProgZeile(line->text());
        if ((sign == '+' && (flags & 1)) || (sign == '-' && (flags & 2))) return line;
        // Compared after the line was tested, so the last line counts too, but lines chained on
        // behind it do not.
        if (line == last_) break;
    }
    return nullptr;
}

QVX_T_Zeile* QVX_T_Liste::GetNextEnde(QVX_T_Zeile* line) const {
    if (!line) return nullptr;
    if (line == last_) return line;
    // Searched from behind `line`, which may be a PROG line itself and would otherwise end its own
    // block.
    QVX_T_Zeile* next_program = GetNextProg(line->GetNext(), 3);
    QVX_T_Zeile* block_end = next_program ? next_program->GetPrev() : last_;
    QVX_T_Zeile* earliest_boundary = nullptr;
    SkippedRegions skipped;
    for (QVX_T_Zeile* walked = block_end; walked; walked = walked->GetPrev()) {
        const QString& text = walked->text();
        if (!skipped.skips(text)) {
            if (qvx_t_isEndeZeile(text)) return earliest_boundary ? earliest_boundary->GetPrev() : walked;
            if (is_block_boundary(text)) earliest_boundary = walked;
        }
        if (walked == line) break;
    }
    // No END line was met. A boundary on `line` itself is not used, since the line before it lies
    // outside the block.
    if (earliest_boundary && earliest_boundary != line) return earliest_boundary->GetPrev();
    return block_end;
}
