// Feeds arbitrary bytes to the defaults-file reader as a "quorvex.def", asks it for the sections and keys its
// lines seem to name, as the desktop programs ask, then sets one key, stores the file and reads it again: the
// key must read back as written, and every value read before must read as it did.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include <qvx/t/defaults_file.h>
#include <qvx/t/string.h>

#include "fuzz_support.h"
#include "qt_fuzz_support.h"
#include "ini_names.h"

namespace {

constexpr std::size_t most_sections = 6;
constexpr std::size_t most_keys = 12;

void fail(const char* what, const QString& section, const QString& key) {
    std::fprintf(stderr, "defaults fuzz: %s ([%s] %s)\n", what, qPrintable(section), qPrintable(key));
    std::abort();
}

struct Asked {
    QString section, key, value;
    int found = 0;
};

/// Every section with every key, with a few buffer sizes as the C-style callers give.
std::vector<Asked> ask(const qvx::fuzz::IniNames& names, const QString& file) {
    std::vector<Asked> asked;
    for (const auto& name : names.sections) {
        const QString section = QString::fromUtf8(name.data(), static_cast<int>(name.size()));
        QString exists;
        GetQuorvexDefString(section, QString(), "-", exists, file);
        for (const auto& key_name : names.keys) {
            Asked one{section, QString::fromUtf8(key_name.data(), static_cast<int>(key_name.size())), {}, 0};
            one.found = GetQuorvexDefString(one.section, one.key, "<none>", one.value, file);
            unsigned short units[8];
            GetQuorvexDefString(one.section, one.key, "<none>", units, 1, file);
            GetQuorvexDefString(one.section, one.key, "<none>", units, 8, file);
            wchar_t wide[8];
            GetQuorvexDefString(one.section, one.key, "<none>", wide, 8, file);
            asked.push_back(std::move(one));
        }
    }
    return asked;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qvx::fuzz::make_application<QCoreApplication>(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto bytes = qvx::fuzz::text_of(data, size);
    const QString file = qvx::fuzz::write_qt_file(qvx::fuzz::process_folder() / "quorvex.def", bytes);
    CloseQuorvexDef();
    if (!OpenQuorvexDef(file)) {
        return 0;
    }
    auto names = qvx::fuzz::ini_names(bytes, most_sections, most_keys);
    names.sections.emplace_back("Quorvex");
    names.sections.emplace_back("");
    const auto before = ask(names, file);

    const QString section = "FuzzCheck";
    const QString key = "Written";
    if (WriteQuorvexDefString(section, key, "a value", file) && WriteQuorvexDef()) {
        CloseQuorvexDef();
        OpenQuorvexDef(file);
        QString value;
        if (GetQuorvexDefString(section, key, "<none>", value, file) <= 0 || value != "a value") {
            fail("a key written does not read back", section, key);
        }
        for (const auto& asked : ask(names, file)) {
            const auto was = std::find_if(before.begin(), before.end(), [&](const Asked& other) {
                return other.section == asked.section && other.key == asked.key;
            });
            if (was != before.end() && !(asked.section.compare(section, Qt::CaseInsensitive) == 0 &&
                                               asked.key.compare(key, Qt::CaseInsensitive) == 0) &&
                (was->value != asked.value || (was->found > 0) != (asked.found > 0))) {
                fail("a value changed when another key was written", asked.section, asked.key);
            }
        }
    }
    CloseQuorvexDef();
    return 0;
}
