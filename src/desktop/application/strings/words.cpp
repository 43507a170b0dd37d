#include <qvx/qt/wide_string.h>

#include <QStringList>

namespace {

bool is_blank(QChar character) {
    return character == ' ' || character == '\t';
}

QStringList words_of(const QString& text, QChar separator) {
    if (separator == ' ') {
        QStringList words;
        QString word;
        for (const QChar character : text) {
            if (!is_blank(character)) {
                word += character;
            } else if (!word.isEmpty()) {
                words << word;
                word.clear();
            }
        }
        if (!word.isEmpty()) {
            words << word;
        }
        return words;
    }
    QStringList words = text.split(separator, Qt::KeepEmptyParts);
    // A separator at the end (or an empty text) leaves no word behind it.
    if (!words.isEmpty() && words.last().isEmpty()) {
        words.removeLast();
    }
    return words;
}

QString trimmed_of_blanks(const QString& word) {
    int first = 0;
    int last = word.size();
    while (first < last && is_blank(word[first])) {
        ++first;
    }
    while (last > first && is_blank(word[last - 1])) {
        --last;
    }
    return word.mid(first, last - first);
}

}  // namespace

int qvx_qt_words(const QString& text, QChar separator) {
    return words_of(text, separator).size();
}

QString qvx_qt_getWord(const QString& text, int number, QChar separator, bool trim) {
    if (text.isEmpty()) {
        return text;
    }
    const QStringList words = words_of(text, separator);
    if (number < 1 || number > words.size()) {
        return QString();
    }
    const QString& word = words[number - 1];
    return trim && separator != ' ' ? trimmed_of_blanks(word) : word;
}
