/*
 * Checks variable names in their cleaned form: upper case, without a leading '#'. The validity
 * test cleans the name itself, so callers may pass it raw, and the dialog function repeats that
 * test before warning.
 */
#include <qvx/qt/message_box.h>
#include <qvx/qt/variable_names.h>

#include <algorithm>
#include <locale>

namespace qvx::qdb::variable {
namespace {

constexpr std::size_t longest_tail = 15;

bool is_ascii_letter(char character) {
    return (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z');
}

bool is_name_character(char character) {
    return is_ascii_letter(character) || (character >= '0' && character <= '9') || character == '_';
}

}  // namespace

std::string clean_name(const std::string& name) {
    std::string cleaned;
    const std::locale locale;
    for (const char character : name) {
        cleaned += std::toupper(character, locale);
    }
    // Only one '#' goes: "##A" becomes "#A", which is_valid then refuses.
    if (!cleaned.empty() && name.front() == '#') {
        cleaned.erase(0, 1);
    }
    return cleaned;
}

bool is_valid(const std::string& name) {
    if (name.empty()) {
        return false;
    }
    const std::string cleaned = clean_name(name);
    // A lone "#" cleans to nothing, so the empty test must come before front().
    if (cleaned.empty() || !is_ascii_letter(cleaned.front()) ||
        !std::all_of(cleaned.begin(), cleaned.end(), is_name_character)) {
        return false;
    }
    // Letters first, as many as there are; what follows may hold at most 15 characters.
    const auto tail = std::find_if_not(cleaned.begin(), cleaned.end(), is_ascii_letter);
    // Letters after the first non-letter count too: "AB_1C" has the tail "_1C", 3 characters.
    return static_cast<std::size_t>(cleaned.end() - tail) <= longest_tail;
}

// With a null parent nothing is shown, even for an invalid name.
void show_dialog_for_invalid_variable(const std::string& name, QWidget* parent) {
    if (parent != nullptr && !is_valid(name)) {
        QVX_QT_MessageBox::warning(parent, QObject::tr("Quorvex: Error"), QObject::tr("Variable name is not allowed!"),
                                   QString(), QString(), QString(), 0, -1);
    }
}

}  // namespace qvx::qdb::variable
