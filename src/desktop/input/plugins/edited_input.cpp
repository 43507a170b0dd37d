#include "plugins/edited_input.h"

#include <qvx/q/c_api.h>
#include <qvx/t/input_lines.h>
#include <qvx/t/text_list.h>

#include <QDir>
#include <QFileInfo>

#include "qvx/h/generated_input.h"

namespace qvx::h {

namespace {

const QString program_tag = QStringLiteral("VORP");

int inputLanguage() {
    const int setting = 108;
    return qvx_q_setting(&setting);
}

QString firstNonBlank(const QString& text) {
    for (const QChar c : text) {
        if (c != ' ' && c != '\t') {
            return QString(c);
        }
    }
    return QString();
}

bool isSectionReference(const QString& text) {
    return (text.startsWith(QLatin1String("$ DB ")) || text.startsWith(QLatin1String("DB "))) &&
           text.indexOf(QLatin1String("_sections\\section_"), 1) > 0;
}

// The number after the last "_" of a section file's name (its leading digits, at most four), else 0.
int sectionNumber(const QString& file) {
    const int underscore = file.lastIndexOf('_');
    if (underscore < 1 || !QFileInfo::exists(QDir::fromNativeSeparators(QString(file).replace('\\', '/')))) {
        return 0;
    }
    QString digits;
    for (const QChar c : file.mid(underscore + 1, 4)) {
        if (!c.isDigit()) {
            break;
        }
        digits += c;
    }
    return digits.toInt();
}

// "DB "..."" naming an existing section file becomes a reference to the section by its number.
void referToSection(QVX_T_Liste& lines, QVX_T_Zeile* line) {
    QString text = line->text();
    const int open = text.indexOf('"');
    const int close = text.lastIndexOf('"');
    if (open < 0 || close <= open + 1) {
        return;
    }
    const int number = sectionNumber(text.mid(open + 1, close - open - 1));
    if (number <= 0) {
        return;
    }
    text.replace(open + 1, close - open - 1, QStringLiteral("SECT:%1").arg(number));
    if (text.startsWith('$')) {
        text.remove(0, 2);
    }
    lines.ResetStr(line, text);
}

bool isHeading(const QString& text) {
    return text.startsWith(QLatin1String("KOPF")) || text.startsWith(QLatin1String("HEAD"));
}

// What the walk over the edited lines found.
struct Walk {
    int visited = 0;
    int headings = 0;
    int blockStarts = 0;
    int dropped = 0;  ///< lines of the old block start and its heading or comment
    int language = 0;
};

// The line after a block start belongs to it: a comment or a heading goes with the block start.
void takeBlockStartFollower(const QVX_T_Zeile* follower, Walk& walk, int& position) {
    const QString& text = follower->text();
    if (firstNonBlank(text) == QLatin1String("$")) {
        ++position;
    } else if (isHeading(text)) {
        walk.language = text.startsWith(QLatin1String("HEAD")) ? 1 : 0;
        ++walk.headings;
        ++position;
    }
}

Walk walkLines(QVX_T_Liste& lines) {
    Walk walk;
    walk.language = inputLanguage();
    int position = 0;
    for (QVX_T_Zeile* line = lines.GetFirst(); line != nullptr && walk.headings <= 1; line = line->GetNext()) {
        ++walk.visited;
        ++position;
        if (isSectionReference(line->text())) {
            referToSection(lines, line);
            continue;
        }
        if (isHeading(line->text())) {
            ++walk.headings;
        }
        if (qvx_t_isProgZeile(line->text()) == 0) {
            continue;
        }
        ++walk.blockStarts;
        if (QVX_T_Zeile* follower = line->GetNext()) {
            takeBlockStartFollower(follower, walk, position);
            line = follower;
        }
        walk.dropped = position;
    }
    return walk;
}

void insertInFront(QVX_T_Liste& lines, const QString& text) {
    QStringList block = text.split('\n');
    if (!block.isEmpty() && block.last().isEmpty()) {
        block.removeLast();
    }
    QVX_T_Zeile* after = nullptr;
    for (const QString& each : block) {
        after = lines.Append(after, each);
    }
}

}  // namespace

void frameEditedInput(QVX_T_Liste& lines, QVX_H_PluginParameter* parameter) {
    const Walk walk = walkLines(lines);
    if (walk.visited == 0) {
        return;
    }
    // Only a single block is framed anew; with several, every line the user wrote stays.
    const bool single = walk.headings <= 1 && walk.blockStarts <= 1;
    if (single && walk.dropped > 0) {
        lines.Delete(lines.GetFirst(), walk.dropped);
    }
    QString block = qvx_h_generateAutomatic(program_tag);
    if (single) {
        block += qvx_h_generatePROG(parameter, program_tag, QString(), QString(), walk.language, 1);
    }
    insertInFront(lines, block);
}

}  // namespace qvx::h
