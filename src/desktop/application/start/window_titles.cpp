/*
 * Decides from a window's title whether that window shows a given file. The title is cut down to
 * its document part, which is first compared as text with the path. If that fails, the possible
 * paths in it go to the caller's test, which may know the file under another name. Two program
 * names have rules of their own that come before this.
 */
#include "start/window_titles.h"

#include <algorithm>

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

// Whether a path may end at `position` of the title's document part `text`: where the part ends, or before "]" or
// " *" (a changed document).
bool path_may_end_at(const QString& text, int position) {
    const QStringView rest = QStringView(text).mid(position);
    return rest.isEmpty() || rest.startsWith(']') || rest.startsWith(QLatin1String(" *"));
}

bool begins_with_whole_path(const QString& text, const QString& path) {
    // The check of the end keeps "/d/a.txt" from matching a title that shows "/d/a.txt.bak".
    return text.startsWith(path) && path_may_end_at(text, path.size());
}

}  // namespace

QStringList shown_paths(const QString& title) {
    const QString part = document_part(title);
    QStringList paths;
    // A name may itself hold "]" or " *", so each possible end is offered, longest first.
    // "/d/a.txt *]" gives "/d/a.txt *]", "/d/a.txt *" and "/d/a.txt". Stopping above 0 keeps the
    // empty name out.
    for (int end = part.size(); end > 0; --end) {
        if (path_may_end_at(part, end)) {
            paths << part.left(end);
        }
    }
    return paths;
}

bool shows_document(const QString& title, const QString& process_base_name, const QString& program_base_name,
                    const QString& file_path, const std::function<bool(const QString& shown)>& is_the_file) {
    const bool same_program = process_base_name.compare(program_base_name, Qt::CaseInsensitive) == 0;
    if (program_base_name.compare("RHINO", Qt::CaseInsensitive) == 0) {
        return !title.isEmpty() && title.startsWith(file_path) && same_program;
    }
    if (program_base_name.compare("excel", Qt::CaseInsensitive) == 0) {
        // Here the file is not compared at all: a titled window of that process is enough.
        return !title.isEmpty() && process_base_name.compare("EXCEL", Qt::CaseInsensitive) == 0;
    }
    if (file_path.isEmpty() || title.isEmpty() || !same_program) {
        return false;
    }
    if (begins_with_whole_path(document_part(title), file_path)) {
        return true;
    }
    // Calling an empty std::function would throw.
    if (!is_the_file) {
        return false;
    }
    const QStringList shown = shown_paths(title);
    return std::any_of(shown.begin(), shown.end(), is_the_file);
}

}  // namespace qvx::qt::start
