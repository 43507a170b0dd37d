// Boxed values: the variable record, the reading of the design-code INI files and the exchange with a QDB.

#include "qvx/h/boxed_values.h"

#include <qvx/units/c_face.h>

#include <QByteArray>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>

#include "qvx/h/boxed_values_dialog.h"
#include "qvx/h/variable_scope_store.h"
#include "qvx/q/c_api.h"
#include "qvx/q/database_variables.h"
#include "qvx/q/design_ini.h"
#include "qvx/q/variables.h"
#include "variables/variable_writes.h"

namespace {

using Variable = QVX_H_BoxedValueVariable;

constexpr int undefined_database = -99999;
constexpr double undefined_value = -99999.0;
constexpr int name_buffer = 17;
constexpr int comment_buffer = 33;
constexpr int past_last_variable = -3;
// What the core library's reading calls answer when the variables could not be read, and what its value read
// answers then.
constexpr int variables_unread = -4;
constexpr int storage_failed = 4;
constexpr int any_unit = 9999;
constexpr int eurocode_prefix_end = 5;  // "EN199" and the part's digit stand before the first "_"

/// The INI section of the variables of `type`; null for a type that has none.
const char* sectionName(Variable::VariablesType type) {
    switch (type) {
        case Variable::Design:
            return "DESIGN";
        case Variable::Loading:
            return "LOADING";
        case Variable::Combinations:
            return "COMBINATIONS";
    }
    return nullptr;
}

const char* const en_file = "en.ini";

/// A value of the list in the database's units: the list holds what was typed in single precision, so the number
/// is taken as the shortest decimal that single precision reads as it (12.3457, not 12.345700264), which is what was
/// typed, and converted from there. 31 mm is so stored as 0.031 m, not 0.030999999493 m.
double storedOfTyped(float value, int unit) {
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    double typed = value;
    if (written.ec == std::errc())
        std::from_chars(text, written.ptr, typed);
    return qvx_val_user2qdb_d(typed, unit);
}

QString dashesToUnderscores(QString name) {
    return name.replace('-', '_');
}

/// The keys of a section once each, cut at their first "@", in the order they first appear; none when the
/// file or the section is missing.
std::optional<QStringList> sectionKeys(const char* file, const char* section) {
    const auto keys = qvx::q::design_file_keys(file, section);
    if (!keys)
        return std::nullopt;
    QStringList names;
    for (const std::string& key : *keys) {
        const QString name = QString::fromStdString(key).section('@', 0, 0);
        if (!names.contains(name))
            names << name;
    }
    return names;
}

/// The record of a value text "number;unit;comment[;...]", or none when the text has no such form.
std::optional<Variable> parseValue(const QString& key, const QString& name, const QString& text,
                                   Variable::VariablesType type) {
    const QStringList fields = text.split(';');
    if (fields.size() < 3)
        return std::nullopt;
    bool number = false;
    // Values are kept in single precision; "nan", "inf" and numbers beyond its range are no value of the file.
    const float value = static_cast<float>(fields[0].toDouble(&number));
    if (!number || !std::isfinite(value))
        return std::nullopt;
    int unit = 0;
    QString unit_text;
    if (fields[1] != "0") {
        unit = qvx_unit_fromText(fields[1].toUtf8().constData(), any_unit);
        if (unit < 1)
            return std::nullopt;
        unit_text = fields[1];
    }
    return Variable(name, key, value, value, unit, unit_text, fields[2], false, type);
}

/// The QDB scope that keeps the values of `type`: "COMB" for combinations, "DESI" for the others.
int scopeOf(Variable::VariablesType type) {
    return type == Variable::Combinations ? QVX_H_BoxedValuesDialog::getScopeCombNumber()
                                          : QVX_H_BoxedValuesDialog::getScopeDesiNumber();
}

/// The first record of `vars` that names the variable `name`, compared as the store compares names: its ASCII
/// letters in either case, every other character as it stands ("Ä" and "ä" name two variables there), among the
/// records whose values `scope` keeps.
std::vector<Variable>::iterator recordNamed(std::vector<Variable>& vars, const QString& name, int scope) {
    const qvx::q::VariableName wanted = qvx::q::variable_name(0, 0, name.toStdString());
    return std::ranges::find_if(vars, [&](const Variable& record) {
        return scopeOf(record.type) == scope &&
               qvx::q::variable_name(0, 0, record.name.toStdString()) == wanted;
    });
}

/// Whether the store keeps a variable under `name` as it stands: at most so many bytes of UTF-8, not letters, and
/// without the leading "#" that it drops.
bool storeKeepsName(const QString& name) {
    return static_cast<std::size_t>(name.toUtf8().size()) <= qvx::q::variable_name_bytes && !name.startsWith('#');
}

/// Adds `record` to `vars`, in place of the record of the variable it names again: one of the same name whose values
/// the same scope keeps. A combination value and a design value of one name are two variables.
void keep(std::vector<Variable>& vars, Variable record) {
    const auto same = recordNamed(vars, record.name, scopeOf(record.type));
    if (same == vars.end())
        vars.push_back(std::move(record));
    else
        *same = std::move(record);
}

/// Whether the whole number that `text` starts with (a sign, then digits) is 0; no digits count as 0. The
/// digits are looked at, not converted, so a number too long for an integer is not taken for 0.
bool leadingIntegerIsZero(const QString& text) {
    const QString number = text.trimmed();
    int at = number.startsWith('+') || number.startsWith('-') ? 1 : 0;
    for (; at < number.size() && number[at] >= '0' && number[at] <= '9'; ++at)
        if (number[at] != '0')
            return false;
    return true;
}

int scopeNumber(const char* name) {
    int word = 0;
    qvx_text2word(&word, name);
    return word;
}

/// The doubles `database` holds now for the active records of `vars` that show them still, as the list reads them
/// (single precision in the record's unit). Single precision does not give such a double back (0.03 m shown as 30
/// mm comes back as 0.029999999329 m), so writing keeps these whole.
std::map<const Variable*, double> storedAsShown(int database, const std::vector<Variable>& vars) {
    std::map<const Variable*, double> kept;
    qvx_var_attach(-1);
    qvx_var_attach(database);
    for (const Variable& record : vars) {
        double value = 0.0;
        int unit = 0;
        if (!record.active ||
            qvx_var_getValue(scopeOf(record.type), record.name.toUtf8().constData(), 0, &value, &unit) != 0)
            continue;
        const float shown = qvx_val_qdb2user(static_cast<float>(value), record.unit);
        if (std::bit_cast<std::uint32_t>(shown) == std::bit_cast<std::uint32_t>(record.value))
            kept.emplace(&record, value);
    }
    return kept;
}

}  // namespace

QVX_H_BoxedValueVariable::QVX_H_BoxedValueVariable(const QString& name) : name(dashesToUnderscores(name)) {}

QVX_H_BoxedValueVariable::QVX_H_BoxedValueVariable(const QString& name, const QString& key, float value,
                                                   float defaultValue, int unit, const QString& unitText,
                                                   const QString& comment, bool active, VariablesType type)
    : key(key),
      name(dashesToUnderscores(name)),
      active(active),
      value(value),
      defaultValue(defaultValue),
      unit(unit),
      unitText(unitText),
      comment(comment),
      type(type) {}

namespace qvx::h::boxed {

QString variableName(const QString& key) {
    const int underscore = key.indexOf('_');
    if (underscore > eurocode_prefix_end && key.startsWith("EN199", Qt::CaseInsensitive))
        return dashesToUnderscores("EC" + key.mid(eurocode_prefix_end, 1) + "_" + key.mid(underscore + 1));
    return dashesToUnderscores(key);
}

QString nationalFile(const QString& designCode) {
    const int at = designCode.indexOf("_en", 0, Qt::CaseInsensitive);
    return at > 0 ? designCode.left(at) + ".ini" : QString();
}

bool storableValue(const QVX_H_BoxedValueVariable& record) {
    const float stored = qvx_val_user2qdb(record.value, record.unit);
    return std::isfinite(stored) && stored != undefined_value;
}

}  // namespace qvx::h::boxed

QString QVX_H_BoxedValuesDialog::getScopeDesiName() {
    return "DESI";
}

QString QVX_H_BoxedValuesDialog::getScopeCombName() {
    return "COMB";
}

int QVX_H_BoxedValuesDialog::getScopeDesiNumber() {
    return scopeNumber("DESI");
}

int QVX_H_BoxedValuesDialog::getScopeCombNumber() {
    return scopeNumber("COMB");
}

bool QVX_H_BoxedValuesDialog::boxedValuesAllowed(const QString& designCode) {
    if (designCode == "DIN_FB102-2009" || designCode == "DIN_FB103-2009")
        return false;
    const auto value = qvx::q::design_file_value(designCode.toStdString(), "GENERAL", "Qdbase_10_1_IDC");
    if (!value)
        return false;
    return leadingIntegerIsZero(QString::fromStdString(*value));
}

bool QVX_H_BoxedValuesDialog::getVariablesFromIni(const char* file, int codeNumber, const char* codeText,
                                                  QVX_H_BoxedValueVariable::VariablesType type,
                                                  std::vector<QVX_H_BoxedValueVariable>& vars) {
    const char* section = sectionName(type);
    if (!file || !section)
        return false;
    const std::optional<QStringList> keys = sectionKeys(file, section);
    if (!keys)
        return true;
    const qvx::q::IniAsker asker{.country = codeNumber, .code_word = codeText ? codeText : ""};
    for (const QString& key : *keys) {
        const QString name = qvx::h::boxed::variableName(key);
        if (!storeKeepsName(name))
            continue;
        const auto text = qvx::q::design_file_value(file, section, key.toStdString(), asker);
        if (!text)
            continue;
        if (auto record = parseValue(key, name, QString::fromStdString(*text), type))
            keep(vars, std::move(*record));
    }
    return true;
}

bool QVX_H_BoxedValuesDialog::getVariablesFromIni(const char* file, int codeNumber, const char* codeText,
                                                  std::vector<QVX_H_BoxedValueVariable>& vars) {
    for (const auto type : {Variable::Design, Variable::Loading, Variable::Combinations})
        if (!getVariablesFromIni(file, codeNumber, codeText, type, vars))
            return false;
    return true;
}

bool QVX_H_BoxedValuesDialog::getVariablesFromVadoro(int database, std::vector<QVX_H_BoxedValueVariable>& vars,
                                                     int scope) {
    if (database == undefined_database)
        return false;
    qvx_var_attach(-1);
    qvx_var_attach(database);
    // A value missing from a damaged record may be one the QDB keeps.
    if (!qvx::h::attachedVariablesReadWhole())
        return false;
    for (int position = 1;; ++position) {
        char name[name_buffer] = {};
        char comment[comment_buffer] = {};
        int count = 0;
        int unit = 0;
        const int entry_scope = qvx_var_enum(position, &count, name, name_buffer, comment, comment_buffer, &unit);
        if (entry_scope == past_last_variable)
            break;
        if (entry_scope == variables_unread)
            return false;
        if (entry_scope != scope || name[0] == '\0')
            continue;
        // The design routines read each variable from its own scope only.
        const auto record = recordNamed(vars, Variable(QString::fromUtf8(name)).name, scope);
        if (record == vars.end())
            continue;
        double value = 0.0;
        int stored_unit = 0;
        if (qvx_var_getValue(scope, name, count, &value, &stored_unit) == storage_failed)
            return false;
        // The value is in the database's units whatever unit another program stored beside it, and the design
        // routines use it so: it is shown in the variable's own unit. A value that single precision cannot hold in
        // that unit, or the undefined value, is none of the variable's own: it keeps its file default.
        const float shown = qvx_val_qdb2user(static_cast<float>(value), record->unit);
        if (value == undefined_value || !std::isfinite(shown))
            continue;
        record->value = shown;
        record->active = true;
    }
    return true;
}

bool QVX_H_BoxedValuesDialog::getVariablesFromVadoro(int database, std::vector<QVX_H_BoxedValueVariable>& vars) {
    return getVariablesFromVadoro(database, vars, getScopeDesiNumber()) &&
           getVariablesFromVadoro(database, vars, getScopeCombNumber());
}

bool QVX_H_BoxedValuesDialog::writeToVadoro(int database, const std::vector<QVX_H_BoxedValueVariable>& vars) {
    // Both scopes are emptied first: a writing that fails after that takes back what it wrote, so that the next
    // flush does not keep them empty.
    const std::map<const Variable*, double> stored_now = storedAsShown(database, vars);
    std::optional<qvx::h::VariableWrites> writes = qvx::h::VariableWrites::hold({database});
    if (!writes || qvx_var_deleteScope(database, getScopeDesiNumber(), "*") == storage_failed ||
        qvx_var_deleteScope(database, getScopeCombNumber(), "*") == storage_failed)
        return false;
    std::map<qvx::q::VariableName, double> written;
    for (const Variable& record : vars) {
        if (!record.active)
            continue;
        const int scope = scopeOf(record.type);
        const auto kept = stored_now.find(&record);
        const double stored = kept != stored_now.end() ? kept->second : storedOfTyped(record.value, record.unit);
        // A record the list would not read back as written (a name the store refuses or keeps otherwise, a value
        // that is no number or the undefined one, a second value for a variable already written) ends the writing
        // as a file that cannot be written does.
        if (!storeKeepsName(record.name) || !qvx::h::boxed::storableValue(record))
            return false;
        const auto [earlier, first] =
            written.try_emplace(qvx::q::variable_name(0, scope, record.name.toStdString()), stored);
        if (!first && earlier->second != stored)
            return false;
        if (qvx_var_putValue(database, scope, record.name.toUtf8().constData(), record.comment.toUtf8().constData(),
                             stored, record.unit) != 0)
            return false;
    }
    return writes->keep();
}

bool QVX_H_BoxedValuesDialog::readFiles(const QString& designCode, int codeNumber, const char* codeText,
                                        std::vector<QVX_H_BoxedValueVariable>& vars) {
    getVariablesFromIni(en_file, codeNumber, codeText, vars);
    const QString national = qvx::h::boxed::nationalFile(designCode);
    if (!national.isEmpty() && !getVariablesFromIni(national.toUtf8().constData(), codeNumber, codeText, vars))
        return false;
    return getVariablesFromIni(designCode.toUtf8().constData(), codeNumber, codeText, vars);
}

bool QVX_H_BoxedValuesDialog::getVariables(int database, std::vector<QVX_H_BoxedValueVariable>& vars) {
    char name[100] = {};
    char text[100] = {};
    int number = 0;
    if (qvx_qdb_designCode(database, name, text, &number) == 0)
        return false;
    const QByteArray code_text = QString::fromUtf8(text).simplified().toUtf8();
    if (!readFiles(QString::fromUtf8(name), number, code_text.constData(), vars))
        return false;
    return getVariablesFromVadoro(database, vars);
}
