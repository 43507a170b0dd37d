#include <qvx/qt/utf8_text.h>

#include <QByteArray>
#include <QTextCodec>
#include <algorithm>

std::optional<QVX_QT_Utf8Text> qvx_qt_utf8Text(const QByteArray& bytes) {
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    const QString text = QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    if (state.invalidChars != 0)
        return std::nullopt;
    const int cut = state.remainingChars;
    const bool beyond_ascii = std::any_of(bytes.begin(), bytes.end() - cut,
                                          [](char byte) { return static_cast<unsigned char>(byte) > 127; });
    if (cut != 0 && !beyond_ascii)
        return std::nullopt;
    return QVX_QT_Utf8Text{text, cut};
}
