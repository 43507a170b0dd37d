#include "qvx/h/variable_scope_store.h"

#include <QCoreApplication>
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "qvx/q/c_api.h"
#include "qvx/q/database.h"
#include "qvx/q/database_variables.h"
#include "qvx/q/databases.h"
#include "qvx/q/text.h"
#include "qvx/q/variables.h"
#include "qvx/qt/variable_names.h"
#include "qvx/units/c_face.h"
#include "variables/variable_writes.h"
#include "variables/variables_texts.h"

namespace qvx::h {
namespace {

constexpr int past_last_variable = -3;
// What the core library's reading calls answer when the variables could not be read, and what its value read
// and its section load answer then.
constexpr int variables_unread = -4;
constexpr int storage_failed = 4;
// What a writing call answers when it refuses a name or an index out of range; the other writes go on.
constexpr int refused = 1;
// The buffers the core library fills: a comment of 32 bytes with its terminator, and a name with room for more than
// the 16 bytes a name may have. The library cuts a longer name before a character it would split, up to three
// bytes short of the room, so that with room for 20 every name the store cannot hold reads longer than 16.
constexpr int name_buffer = static_cast<int>(qvx::q::variable_name_bytes) + 4 + 1;
constexpr int comment_buffer = 33;
// What the value read answers where the database has no variable of the name asked for.
constexpr int no_such_variable = 1;
/// The scope of the section of key low `kwl`: 9000000 + `kwl`, where that lies above the scopes of the database
/// itself (0 to 99999, which the section's load would empty and its save write over), within the numbers, and is not
/// the scope no store reads (whose section would be shown without its variables and saved empty).
std::optional<int> sectionScope(int kwl) {
    constexpr int lowest = scope_number::functions + 1 - scope_number::first_section;
    constexpr int highest = std::numeric_limits<int>::max() - scope_number::first_section;
    if (kwl < lowest || kwl > highest || kwl + scope_number::first_section == scope_number::never_loaded)
        return std::nullopt;
    return kwl + scope_number::first_section;
}

// The highest index a list written to the core library may have.
constexpr int highest_list_index = 99999;
constexpr double undefined = -99999.0;
// The record kind of a section's variables.
constexpr int section_record_kind = 98;

const char* const translation_context = "QVX_H_VariablesWidget";
const char* const general_text = QT_TRANSLATE_NOOP("QVX_H_VariablesWidget", "General");

// Why a variable's name cannot be held as it is stored.
const char* const name_too_long = QT_TRANSLATE_NOOP("QVX_H_VariablesWidget", "Its name is longer than 16 bytes.");
const char* const name_empty = QT_TRANSLATE_NOOP("QVX_H_VariablesWidget", "Its name is empty, or only \"#\".");
const char* const name_marked =
    QT_TRANSLATE_NOOP("QVX_H_VariablesWidget", "Its name begins with \"#\", which the editor takes away.");
const char* const name_not_text =
    QT_TRANSLATE_NOOP("QVX_H_VariablesWidget", "Its name holds a zero byte or bytes that are no text.");
const char* const name_twice = QT_TRANSLATE_NOOP(
    "QVX_H_VariablesWidget", "Another variable of a scope of this name has the same name in capitals.");

/// Why the variable stored in `scope` under `name`, read as `clean`, cannot be held as it is: the save, which
/// empties the scope and writes back what the store holds, would remove or rename it. Null where it can.
const char* unheldNameReason(const char* name, int scope, const QString& clean) {
    const QByteArray bytes(name);
    if (static_cast<std::size_t>(bytes.size()) > qvx::q::variable_name_bytes)
        return name_too_long;
    if (clean.isEmpty())
        return name_empty;
    if (bytes.startsWith('#'))
        return name_marked;
    // A name cut at a zero byte is not the one stored, and finds no variable or another one.
    double value = 0;
    int unit = 0;
    if (QString::fromUtf8(bytes).toUtf8() != bytes ||
        qvx_var_getValue(scope, name, 0, &value, &unit) == no_such_variable)
        return name_not_text;
    return nullptr;
}

/// Whether a writing call's answer leaves the save to go on: done, or refused for its own arguments.
bool written(int answer) {
    return answer == 0 || answer == refused;
}

/// The variables of one scope of a store, to be put back as they were.
class ScopeSnapshot {
  public:
    ScopeSnapshot(q::VariableStore& store, int scope) : store_(store), scope_(scope) {
        for (const auto* entry : store.entries(0))
            if (entry->first.axis == scope)
                variables_.emplace_back(*entry);
    }
    void restore() const {
        store_.erase(0, scope_);
        for (const auto& [name, variable] : variables_)
            store_.put(name, variable);
    }

  private:
    q::VariableStore& store_;
    int scope_;
    std::vector<std::pair<q::VariableName, q::Variable>> variables_;
};

bool sameWithoutCase(const QString& left, const char* right) {
    return left.compare(QLatin1String(right), Qt::CaseInsensitive) == 0;
}

/// Whether the attached variables' scope `number` is named "DESI", whose variables the editors pass over.
bool namedDesi(int number) {
    char name[comment_buffer] = {};
    qvx_var_scopeName(number, name, comment_buffer);
    return sameWithoutCase(QString::fromUtf8(name), "DESI");
}

/// A value in the database units the core library keeps it in, and back. The library keeps doubles, so the
/// conversion stays in double precision; values only loaded and saved again are written as read (`ReadValue`).
/// The undefined marker stays what it is in every unit.
double toDatabase(double value, int unit) {
    return value == undefined ? value : qvx_val_user2qdb_d(value, unit);
}
double toUser(double value, int unit) {
    return value == undefined ? value : qvx_val_qdb2user_d(value, unit);
}

ReadValue readValue(double stored, int unit) {
    return {stored, toUser(stored, unit), unit};
}

/// Whether `left` and `right` write alike to the 15 significant digits every double holds (-0 and 0 differ). A
/// value converted to the user's units carries noise beyond them (0.009 m is 9.000000000000002 mm), which no user
/// types: "9" typed back is that value.
bool alikeToTheDigitsADoubleHolds(double left, double right) {
    constexpr int digits = std::numeric_limits<double>::digits10;
    constexpr std::size_t room = 32;
    std::array<char, room> leftText{};
    std::array<char, room> rightText{};
    std::snprintf(leftText.data(), room, "%.*g", digits, left);
    std::snprintf(rightText.data(), room, "%.*g", digits, right);
    return std::strcmp(leftText.data(), rightText.data()) == 0;
}

/// Whether `value` in `unit` still shows `read`: the same double (bit for bit, so that -0 and NaN count), or one the
/// user typed back to what it showed, in the same unit; an infinite one, which nobody types, whatever its unit.
bool showsAsRead(double value, int unit, const ReadValue& read) {
    const bool same = std::bit_cast<std::uint64_t>(value) == std::bit_cast<std::uint64_t>(read.shown) ||
                      alikeToTheDigitsADoubleHolds(value, read.shown);
    return same && (unit == read.unit || std::isinf(value));
}

/// What the save writes of `value` in `unit`, in the database's units.
double databaseValue(double value, int unit, const ReadValue* read) {
    return read && showsAsRead(value, unit, *read) ? read->stored : toDatabase(value, unit);
}

/// The text a function is written as: "TAB(X,Y)", or "TAB(X,Y,Z)" with a third list.
QString functionText(const FunctionRecord& function) {
    QString text = "TAB(#X,#Y,#Z)";
    text.replace("#X", function.xList).replace("#Y", function.yList);
    const bool noZ = function.zList.isEmpty() || sameWithoutCase(function.zList, "UNDEFINED");
    return noZ ? text.remove(",#Z") : text.replace("#Z", function.zList);
}

}  // namespace

VariableScopeStore VariableScopeStore::multiScope(int database) {
    VariableScopeStore store;
    store.databaseIndex_ = database;
    store.loadIndex_ = database;
    return store;
}

VariableScopeStore VariableScopeStore::singleScope(int database, int scope) {
    VariableScopeStore store = multiScope(database);
    store.singleScope_ = true;
    store.currentScope_ = scope;
    return store;
}

VariableScopeStore VariableScopeStore::section(int database, int kwh, int kwl) {
    VariableScopeStore store;
    store.databaseIndex_ = database;
    store.singleScope_ = true;
    store.sectionMode_ = true;
    store.kwl_ = kwl;
    store.currentScope_ = scope_number::first_section;
    store.kwh_ = kwh;
    return store;
}

QString VariableScopeStore::generalName() {
    return QCoreApplication::translate(translation_context, general_text);
}

QString VariableScopeStore::functionsName() {
    return QCoreApplication::translate(translation_context, "Functions");
}

QString VariableScopeStore::readFailureText() const {
    if (!unheldName_)
        return unreadVariablesText();
    return QCoreApplication::translate("QVX_H_VariablesWidget",
                                       "The variable \"%1\" of the scope \"%2\" cannot be edited here. %3 Nothing is "
                                       "changed.")
        .arg(unheldName_->name, unheldName_->scope,
             QCoreApplication::translate(translation_context, unheldName_->reason));
}

QString VariableScopeStore::cleanName(const QString& text) {
    return QString::fromStdString(qdb::variable::clean_name(text.toStdString()));
}

bool VariableScopeStore::isNameValid(const QString& name) {
    // The core library refuses a longer name, so the variable would be dropped when the store is saved.
    const std::string typed = name.toStdString();
    return qdb::variable::is_valid(typed) && qdb::variable::clean_name(typed).size() <= qvx::q::variable_name_bytes;
}

bool VariableScopeStore::isScopeNameValid(const QString& name) {
    // The core library would cut a longer name, and the scope's variables are found by the whole one.
    const std::string typed = name.toStdString();
    return qdb::variable::is_valid(typed) && typed.size() <= qvx::q::scope_name_bytes;
}

bool VariableScopeStore::load() {
    readFailed_ = false;
    unheldName_.reset();
    namesRead_.clear();
    passedOver_.clear();
    variables_.clear();
    lists_.clear();
    functions_.clear();
    scopes_.clear();
    if (loadIndex_ != 0) {
        qvx_var_attach(-1);
        qvx_var_attach(loadIndex_);
    }
    if (!attachedVariablesReadWhole()) {
        readFailed_ = true;
        return false;
    }
    if (!singleScope_)
        scopes_.push_back({generalName(), scope_number::general, false, {}});
    if (sectionMode_) {
        const std::optional<int> scope = sectionScope(kwl_);
        if (!scope) {
            readFailed_ = true;
            return false;
        }
        currentScope_ = *scope;
        // The section's records hold its variables; reading them replaces what the scope held before.
        if (databaseIndex_ != 0 &&
            qvx_var_loadSection(currentScope_, databaseIndex_, kwh_, kwl_, section_record_kind) == storage_failed) {
            readFailed_ = true;
            return false;
        }
        // The section would be shown without its variables and saved empty.
        if (namedDesi(currentScope_)) {
            readFailed_ = true;
            return false;
        }
    }
    ScopesRead scopesRead;
    for (std::size_t at = 0; at < scopes_.size(); ++at)
        scopesRead.emplace(scopes_[at].name, at);
    for (int position = 1; readVariable(position, scopesRead); ++position) {
    }
    readNamedScopesWithoutVariables(scopesRead);
    if (sectionMode_ && databaseIndex_ != 0 && scopes_.empty() && !readFailed_) {
        scopes_.push_back({QString(), currentScope_, false, {}});
    }
    return !readFailed_;
}

void VariableScopeStore::readNamedScopesWithoutVariables(ScopesRead& scopesRead) {
    // The numbers the records hold are gathered once: looking through every record for each named scope took the
    // square of the scopes.
    std::set<int> held;
    for (const ScopeRecord& scope : scopes_) {
        held.insert(scope.number);
        held.insert(scope.mergedNumbers.begin(), scope.mergedNumbers.end());
    }
    for (const auto& [number, stored] : q::attached_variables().scope_names()) {
        if (stored.empty())
            continue;
        passedOver_.insert(number);
        const QString name = QString::fromStdString(stored);
        if (!showsWithoutVariables(number) || sameWithoutCase(name, "DESI") || held.contains(number))
            continue;
        if (const auto [seen, first] = scopesRead.try_emplace(name, scopes_.size()); first)
            scopes_.push_back({name, number, false, {}});
        else
            scopes_[seen->second].mergedNumbers.push_back(number);
    }
}

bool VariableScopeStore::showsWithoutVariables(int number) const {
    // As the variables are read: a section's scope, the functions' and the one no store reads are no scope here.
    if (sectionMode_ || number == scope_number::functions || number == scope_number::never_loaded)
        return false;
    if (singleScope_)
        return number == currentScope_;
    return number != scope_number::general && number < scope_number::functions;
}

bool VariableScopeStore::scopeNameTaken(const QString& name) const {
    // The file keeps the general scope without a name, which every reader shows in its own language: a scope
    // named as it is shown in English would be read into it there.
    return name == QLatin1String(general_text) ||
           std::ranges::any_of(scopes_, [&name](const ScopeRecord& scope) { return scope.name == name; });
}

bool VariableScopeStore::readVariable(int position, ScopesRead& scopesRead) {
    char name[name_buffer] = {}, comment[comment_buffer] = {};
    int count = 0, unit = 0;
    const int scope = qvx_var_enum(position, &count, name, name_buffer, comment, comment_buffer, &unit);
    if (scope == past_last_variable)
        return false;
    if (scope == variables_unread) {
        readFailed_ = true;
        return false;
    }
    if (singleScope_ && scope != currentScope_)
        return true;
    if (scope == scope_number::never_loaded || scope == scope_number::functions)
        return true;
    if (!singleScope_ && scope > scope_number::functions)
        return true;

    char scopeText[comment_buffer] = {};
    if (qvx_var_scopeName(scope, scopeText, comment_buffer) == variables_unread) {
        readFailed_ = true;
        return false;
    }
    QString scopeName = QString::fromUtf8(scopeText);
    // Every scope shows the general one as "General"; a name another program gave it would otherwise make a second
    // record of the number 0, whose save empties what the first wrote.
    if (scope == scope_number::general && (scopeName.isEmpty() || !singleScope_))
        scopeName = generalName();
    if (sameWithoutCase(scopeName, "DESI")) {
        passedOver_.insert(scope);
        return true;
    }
    if (const auto [seen, first] = scopesRead.try_emplace(scopeName, scopes_.size()); first) {
        scopes_.push_back({scopeName, scope, false, {}});
    } else if (ScopeRecord& record = scopes_[seen->second];
               record.number != scope && std::ranges::find(record.mergedNumbers, scope) == record.mergedNumbers.end()) {
        record.mergedNumbers.push_back(scope);
    }

    // A program may have stored a variable under a name this store cannot hold as it is.
    const QString clean = cleanName(QString::fromUtf8(name));
    const char* unheld = unheldNameReason(name, scope, clean);
    if (!unheld && !namesRead_.emplace(scopeName, clean).second)
        unheld = name_twice;
    if (unheld) {
        unheldName_ = UnheldName{scopeName, QString::fromUtf8(name), unheld};
        readFailed_ = true;
        return false;
    }
    const QString note = QString::fromUtf8(comment);
    if (count > 0 && !sameWithoutCase(QString::fromUtf8(name), "VERSION")) {
        ListVariableRecord list{scopeName, note, clean, {}, unit, {}, scope};
        if (!readListValues(position, name, count, list)) {
            readFailed_ = true;
            return false;
        }
        lists_.push_back(std::move(list));
        return true;
    }
    double value = undefined;
    int valueUnit = 0;
    if (qvx_var_getValue(scope, name, count, &value, &valueUnit) == storage_failed) {
        readFailed_ = true;
        return false;
    }
    const ReadValue read = readValue(value, valueUnit);
    variables_.push_back({scopeName, note, clean, read.shown, valueUnit, read, scope});
    return true;
}

bool VariableScopeStore::readListValues(int position, const char* name, int count, ListVariableRecord& list) const {
    for (int index = 0; index <= count; ++index) {
        double value = undefined;
        const int read = qvx_var_getListItem(position, index, name, static_cast<int>(qstrlen(name)) + 1, &value);
        if (read == variables_unread)
            return false;
        if (read < 0)
            continue;
        const ReadValue& element = list.asRead[index] = readValue(value, list.unit);
        list.values.emplace_back(index, element.shown);
    }
    return true;
}

std::map<QString, VariableScopeStore::ScopeContents> VariableScopeStore::contentsByScope() const {
    std::map<QString, ScopeContents> contents;
    for (const VariableRecord& variable : variables_)
        contents[variable.scopeName].variables.push_back(&variable);
    for (const ListVariableRecord& list : lists_)
        contents[list.scopeName].lists.push_back(&list);
    return contents;
}

bool VariableScopeStore::save() {
    // The work database keeps its variables in memory, where no savepoint takes back what a failed save wrote into
    // the section's scope: the scope is put back as it was, the section's records as the file still keeps them, so
    // that no formula or name takes values the file never took nor misses those it keeps. The save writes the scope
    // of the section the key names now, which `setKwl` may have moved from the one loaded.
    std::optional<ScopeSnapshot> before;
    const std::optional<int> sectionNumber = sectionScope(kwl_);
    if (sectionMode_ && sectionNumber && databaseIndex_ != 0 && q::attached_database() == q::Databases::work_index)
        before.emplace(q::attached_variables(), *sectionNumber);
    // A copy that lacks what could not be read would remove that from the database.
    if (!readFailed_)
        unheldName_ = nameSavedTwice();
    const bool saved = !readFailed_ && !unheldName_ && saveWhole();
    if (!saved && before)
        before->restore();
    qvx_qdb_free_ex(databaseIndex_, kwh_, kwl_);
    return saved;
}

bool VariableScopeStore::saveWhole() {
    std::optional<VariableWrites> writes =
        VariableWrites::hold({loadIndex_, sectionMode_ ? databaseIndex_ : loadIndex_});
    if (!writes)
        return false;
    const bool saved = saveScopes() && std::ranges::all_of(functions_, [this](const FunctionRecord& function) {
                           return function.scopeName != functionsName() || writeFunction(function);
                       });
    if (!saved || (sectionMode_ && !scopes_.empty() && databaseIndex_ != 0 &&
                   !written(qvx_var_saveSection(currentScope_, databaseIndex_, kwh_, kwl_, section_record_kind))))
        return false;
    return writes->keep();
}

bool VariableScopeStore::saveScopes() {
    // Each scope's records are found once: looking through every record for each scope took the square of the
    // scopes.
    const std::map<QString, ScopeContents> contents = contentsByScope();
    const ScopeContents none;
    for (const ScopeRecord& scope : scopesToSave()) {
        if (sectionMode_) {
            const std::optional<int> sectionNumber = sectionScope(kwl_);
            if (!sectionNumber)
                return false;
            currentScope_ = *sectionNumber;
        }
        const int number = sectionMode_ ? currentScope_ : scope.number;
        if (number == scope_number::functions || sameWithoutCase(scope.name, "DESI"))
            continue;
        const auto found = contents.find(scope.name);
        if (!saveScope(scope, number, found == contents.end() ? none : found->second))
            return false;
    }
    return true;
}

// Saved one by one, scopes of one name would each write every variable of that name under their own number.
std::vector<ScopeRecord> VariableScopeStore::scopesToSave() const {
    std::vector<ScopeRecord> joined;
    std::map<QString, std::size_t> byName;
    for (const ScopeRecord& scope : scopes_) {
        const auto [seen, first] = byName.try_emplace(scope.name, joined.size());
        if (scope.deleted || first || joined[seen->second].deleted) {
            joined.push_back(scope);
            if (!scope.deleted)
                seen->second = joined.size() - 1;
            continue;
        }
        std::vector<int>& merged = joined[seen->second].mergedNumbers;
        merged.push_back(scope.number);
        merged.insert(merged.end(), scope.mergedNumbers.begin(), scope.mergedNumbers.end());
    }
    return joined;
}

// As the next load tells them apart: by the scope's name as the file keeps it and the variable's clean name.
std::optional<VariableScopeStore::UnheldName> VariableScopeStore::nameSavedTwice() const {
    std::set<std::pair<std::string, QString>> names;
    const auto twice = [&names](const QString& scope, const QString& name) {
        return !names.emplace(std::string(q::trim_blanks(scope.toStdString())), cleanName(name)).second;
    };
    for (const VariableRecord& variable : variables_)
        if (twice(variable.scopeName, variable.name))
            return UnheldName{variable.scopeName, variable.name, name_twice};
    for (const ListVariableRecord& list : lists_)
        if (twice(list.scopeName, list.name))
            return UnheldName{list.scopeName, list.name, name_twice};
    return std::nullopt;
}

bool VariableScopeStore::saveScope(const ScopeRecord& scope, int number, const ScopeContents& contents) {
    if (!written(qvx_var_deleteScope(loadIndex_, number, "*")))
        return false;
    // Scopes of the same name were read as one; each keeps the variables read from it.
    for (const int merged : scope.mergedNumbers)
        if (!written(qvx_var_deleteScope(loadIndex_, merged, "*")))
            return false;
    // A deleted scope loses its name too, which would otherwise show it again, empty, when the file is read.
    if (scope.deleted)
        return forgetName(number) && std::ranges::all_of(scope.mergedNumbers, [this](int merged) {
                   return forgetName(merged);
               });
    // The functions' page writes nothing under its number, but a scope of the database another program named so
    // may hold variables and lists, which are written as in any scope.
    if (scope.name == functionsName() && contents.variables.empty() && contents.lists.empty())
        return true;

    // The general scope is kept without a name; one another program gave it stays as it wrote it. The scopes read
    // into this one keep its name, renamed or not, so that they are read as one again.
    const bool general = scope.name == generalName() && number == scope_number::general;
    const QByteArray scopeText = scope.name.toUtf8();
    const auto nameWritten = [&](int named) {
        return written(
            qvx_var_putScopeName(loadIndex_, named, scopeText.constData(), static_cast<int>(scopeText.size()) + 1));
    };
    if (!general && !(nameWritten(number) && std::ranges::all_of(scope.mergedNumbers, nameWritten)))
        return false;
    for (const VariableRecord* variable : contents.variables) {
        if (!written(qvx_var_putValue(
                loadIndex_, numberToWrite(scope, number, variable->scopeRead), variable->name.toUtf8().constData(),
                variable->comment.toUtf8().constData(),
                databaseValue(variable->value, variable->unit, variable->asRead ? &*variable->asRead : nullptr),
                variable->unit)))
            return false;
    }
    return std::ranges::all_of(contents.lists, [&](const ListVariableRecord* list) {
        return writeList(*list, numberToWrite(scope, number, list->scopeRead));
    });
}

int VariableScopeStore::numberToWrite(const ScopeRecord& scope, int number, std::optional<int> scopeRead) const {
    // A formula reads a variable by its scope's number, which is not to change because another scope has its name.
    // A section's variables go to the scope of the section the key names now.
    if (sectionMode_ || !scopeRead || std::ranges::find(scope.mergedNumbers, *scopeRead) == scope.mergedNumbers.end())
        return number;
    return *scopeRead;
}

bool VariableScopeStore::forgetName(int number) const {
    return written(qvx_var_putScopeName(loadIndex_, number, "", 1));
}

bool VariableScopeStore::writeList(const ListVariableRecord& list, int number) const {
    if (list.values.empty())
        return true;
    const bool indicesInRange = std::ranges::all_of(
        list.values, [](const auto& pair) { return pair.first >= 0 && pair.first <= highest_list_index; });
    if (!indicesInRange)
        return true;
    // The highest index, not the last pair's: an editor may append pairs out of order.
    const int last = std::ranges::max(list.values, {}, &std::pair<int, double>::first).first;
    std::vector<double> elements(static_cast<std::size_t>(std::max(last, 0)) + 1, undefined);
    // An element the list dialog moved to another index is found by what it shows.
    std::unordered_map<std::uint64_t, const ReadValue*> byShown;
    for (const auto& [index, read] : list.asRead)
        byShown.try_emplace(std::bit_cast<std::uint64_t>(read.shown), &read);
    for (const auto& [index, value] : list.values) {
        const auto at = list.asRead.find(index);
        const ReadValue* read =
            at != list.asRead.end() && showsAsRead(value, list.unit, at->second) ? &at->second : nullptr;
        if (!read) {
            const auto moved = byShown.find(std::bit_cast<std::uint64_t>(value));
            read = moved == byShown.end() ? nullptr : moved->second;
        }
        elements[static_cast<std::size_t>(index)] = databaseValue(value, list.unit, read);
    }
    return written(qvx_var_putList(loadIndex_, number, list.name.toUtf8().constData(),
                                   list.comment.toUtf8().constData(), elements.data(), 0,
                                   static_cast<int>(elements.size()) - 1, list.unit));
}

bool VariableScopeStore::writeFunction(const FunctionRecord& function) const {
    const QByteArray text = functionText(function).toUtf8();
    // Single precision, as the stored layout was sized: a whole number of words that holds the text.
    const int words = static_cast<int>(std::trunc(static_cast<float>(text.size()) * 0.25f + 0.9f));
    std::vector<double> elements(static_cast<std::size_t>(words), 0.0);
    qvx_text2words(reinterpret_cast<int*>(elements.data()), words, text.constData());
    return written(qvx_var_putList(loadIndex_, scope_number::functions, function.name.toUtf8().constData(),
                                   function.comment.toUtf8().constData(), elements.data(), 0, words - 1, 0));
}

VariableRecord* VariableScopeStore::findVariable(const QString& name) {
    const auto found = std::ranges::find(variables_, cleanName(name), &VariableRecord::name);
    return found == variables_.end() ? nullptr : &*found;
}

ListVariableRecord* VariableScopeStore::findList(const QString& name) {
    const auto found = std::ranges::find(lists_, cleanName(name), &ListVariableRecord::name);
    return found == lists_.end() ? nullptr : &*found;
}

FunctionRecord* VariableScopeStore::findFunction(const QString& name) {
    const auto found = std::ranges::find(functions_, cleanName(name), &FunctionRecord::name);
    return found == functions_.end() ? nullptr : &*found;
}

bool VariableScopeStore::nameInUse(const QString& name) {
    return findVariable(name) || findList(name) || findFunction(name);
}

std::optional<VariableScopeStore::Located> VariableScopeStore::locate(const QString& name) {
    if (auto* variable = findVariable(name))
        return Located{VariableKind::plain, &variable->scopeName};
    if (auto* list = findList(name))
        return Located{VariableKind::list, &list->scopeName};
    if (auto* function = findFunction(name))
        return Located{VariableKind::function, &function->scopeName};
    return std::nullopt;
}

std::optional<QString> VariableScopeStore::listUsedInFunction(const QString& name) const {
    const QString clean = cleanName(name);
    for (const FunctionRecord& function : functions_) {
        if (function.xList == clean || function.yList == clean || function.zList == clean)
            return function.name;
    }
    return std::nullopt;
}

bool VariableScopeStore::isValid() const {
    return std::ranges::none_of(variables_, [](const VariableRecord& variable) {
        return variable.unit <= 0 && !sameWithoutCase(variable.comment, "automatic");
    });
}

std::optional<int> VariableScopeStore::newScopeNumber() const {
    // A number the load met in the database is taken even where no record holds it: a new scope under it would
    // empty that scope at the save.
    std::set<int> taken(passedOver_.begin(), passedOver_.end());
    for (const ScopeRecord& scope : scopes_) {
        taken.insert(scope.number);
        taken.insert(scope.mergedNumbers.begin(), scope.mergedNumbers.end());
    }
    // The function scope and those above it are not a database scope's: the save writes none of their variables.
    for (int number = scope_number::general; number < scope_number::functions; ++number)
        if (!taken.contains(number))
            return number;
    return std::nullopt;
}

bool attachedVariablesReadWhole() {
    try {
        return q::variables_whole(q::attached_database());
    } catch (const q::StorageError&) {
        return false;
    }
}

}  // namespace qvx::h

int qvx_h_getScopeNumberForSection(int section) {
    // Wrapped as the machine adds: a section beyond the numbers has no scope of its own, which the stores refuse.
    return static_cast<int>(static_cast<unsigned>(section) + qvx::h::scope_number::first_section);
}

bool qvx_h_getVariablesOnScope(int scope, QStringList& names, bool withLists) {
    auto store = qvx::h::VariableScopeStore::singleScope(0, scope);
    if (!store.load())
        return false;
    for (const auto& variable : store.variables())
        names << variable.name;
    if (!withLists)
        return true;
    for (const auto& list : store.lists())
        names << list.name;
    return true;
}
