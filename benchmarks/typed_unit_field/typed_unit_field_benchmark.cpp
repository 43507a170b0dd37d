// Checking 100,000 texts in a length field as each keystroke does, beside reading the same texts with the
// units library alone: a field makes its unit validator once, so the check must stay within three times the
// reading.

#include <qvx/bench/side_by_side.h>
#include <qvx/h/line_edit.h>
#include <qvx/units/c_face.h>
#include <qvx/units/input_context.h>

#include <QApplication>
#include <locale>
#include <string>
#include <vector>

namespace {

constexpr int geometric_length = 1001;
constexpr int text_count = 100'000;
constexpr int rounds = 5;

std::vector<QString> typed_texts() {
    const char* const forms[] = {"250mm", "1.5 m", "12", "3 cm", "0.75", "abc", "7.25m", "40 mm", "2", "1e-3 m"};
    std::vector<QString> texts;
    texts.reserve(text_count);
    for (int i = 0; i < text_count; ++i)
        texts.emplace_back(QString::fromLatin1(forms[i % std::size(forms)]));
    return texts;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    qvx_set_unitset(0);
    const std::vector<QString> texts = typed_texts();

    StrLineEdit rec;
    rec.kind = geometric_length;
    rec.minVal = 0;
    rec.maxVal = 10;
    rec.bitctrl = 0;
    QVX_H_LineEdit field(nullptr, &rec, "length");
    int accepted = 0, read = 0;
    const auto check = [&] {
        accepted = 0;
        for (QString text : texts) {
            int pos = static_cast<int>(text.size());
            accepted += field.validateVal(text, pos) == QValidator::Acceptable;
        }
    };

    const auto context = qvx::units::v1::get_active_input_context();
    const std::locale& classic = std::locale::classic();
    const auto parse = [&] {
        read = 0;
        for (const QString& text : texts)
            read += context.parse(text.toStdWString(), static_cast<qvx::units::v1::UnitId>(geometric_length), classic)
                        .has_value();
    };

    const bool held =
        qvx::bench::report(qvx::bench::compare("checking 100,000 texts in a length field vs reading them as quantities",
                                               check, parse, rounds, 0),
                           {3.0});
    // Of each ten texts one is no number; one more lies beyond the field's range of 0 to 10 m.
    bool checked = qvx::bench::report_produced("length field: texts accepted", accepted, text_count / 10 * 8);
    checked = qvx::bench::report_produced("texts read as quantities", read, text_count / 10 * 9) && checked;
    return held && checked ? 0 : 1;
}
