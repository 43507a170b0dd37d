#include "start/window_titles.h"

namespace qvx::qt::start {
namespace {

constexpr QChar soft_hyphen(0x00AD);

// The title's document part: behind the first " - [", else behind the first " - ".
QString document_part(QString title) {
    title.replace(soft_hyphen, '-');
    for (const QString& separator : {QString(" - ["), QString(" - ")}) {
        const int found = title.indexOf(separator);
        if (found >= 0) {
            return title.mid(found + separator.size());
        }
    }
    return title;
}

// The path must end where the title's document part ends, or before "]" or " *" (a changed document).
bool begins_with_whole_path(const QString& text, const QString& path) {
    if (!text.startsWith(path)) {
        return false;
    }
    const QString rest = text.mid(path.size());
    return rest.isEmpty() || rest.startsWith(']') || rest.startsWith(" *");
}

}  // namespace

bool shows_document(const QString& title, const QString& process_base_name, const QString& program_base_name,
                    const QString& file_path) {
    const bool same_program = process_base_name.compare(program_base_name, Qt::CaseInsensitive) == 0;
    if (program_base_name.compare("RHINO", Qt::CaseInsensitive) == 0) {
        return !title.isEmpty() && title.startsWith(file_path) && same_program;
    }
    if (program_base_name.compare("excel", Qt::CaseInsensitive) == 0) {
        return !title.isEmpty() && process_base_name.compare("EXCEL", Qt::CaseInsensitive) == 0;
    }
    if (file_path.isEmpty() || title.isEmpty()) {
        return false;
    }
    return same_program && begins_with_whole_path(document_part(title), file_path);
}

}  // namespace qvx::qt::start
