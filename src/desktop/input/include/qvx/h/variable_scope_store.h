#pragma once
// The variables, lists and functions of the text input language that a QDB keeps, by scope, as the variable
// editors read, change and write them back.

#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace qvx::h {

/// A value as it was read, in the database's units, and as it was shown then in the user's units of `unit`. A
/// double converted to the user's units and back is not always the one stored (0.009 m shows as 9.000000000000002
/// mm and comes back as 0.009000000000000001 m; the smallest subnormal metre is 0 km; 1e308 m is no double in mm),
/// so while a record still shows the value as read, the save writes the value read.
struct ReadValue {
    double stored = 0.0;
    double shown = 0.0;
    int unit = 0;
};

/// A plain variable. `value` is in the user's units of `unit` (0 or less: none); -99999 is undefined.
struct VariableRecord {
    QString scopeName;
    QString comment;
    QString name;  ///< clean form: upper case, without "#"
    double value = -99999.0;
    int unit = 0;
    /// The value as read; none for a variable the user added. The save writes it while `value` shows as read,
    /// whatever the variable is named.
    std::optional<ReadValue> asRead = std::nullopt;
    /// The number of the database's scope it was read from; none for a variable the user added.
    std::optional<int> scopeRead = std::nullopt;

    QString hashName() const { return "#" + name; }
};

/// A list variable: (index, value) pairs in index order, values in the user's units of `unit`.
struct ListVariableRecord {
    QString scopeName;
    QString comment;
    QString name;
    std::vector<std::pair<int, double>> values;
    int unit = 0;
    /// The elements as read, by index. The save writes the one read at an index while the element there shows as
    /// read, and an element the list dialog moved to another index as the one read that showed as it does.
    std::map<int, ReadValue> asRead = {};
    /// The number of the database's scope it was read from; none for a list the user added.
    std::optional<int> scopeRead = std::nullopt;

    QString hashName() const { return "#" + name; }
};

/// A function: list `yList` tabulated over list `xList`; `zList` empty or "UNDEFINED" when it has none.
struct FunctionRecord {
    QString scopeName;
    QString comment;
    QString name;
    QString xList;
    QString yList;
    QString zList;

    QString hashName() const { return "#" + name; }
    QString hashXList() const { return "#" + xList; }
    QString hashYList() const { return "#" + yList; }
    QString hashZList() const { return "#" + zList; }
};

/// A scope (a group of variables). `deleted` marks a scope the user took away, which the save empties.
struct ScopeRecord {
    QString name;
    int number = 0;
    bool deleted = false;
    /// Further scope numbers of the database that bear the same name and were read into this scope. Each variable
    /// read from one of them is saved back there; one added or moved into the scope goes under `number`.
    std::vector<int> mergedNumbers;
};

/// The kinds of record `locate` finds.
enum class VariableKind { plain = 0, list = 1, function = 2 };

/// The scope numbers with a meaning of their own.
namespace scope_number {
inline constexpr int general = 0;
inline constexpr int functions = 99999;
inline constexpr int never_loaded = 1000000;
inline constexpr int first_section = 9000000;  ///< plus the section's key low
}  // namespace scope_number

/// The in-memory copy of a QDB's variables through which the editors work: loaded once, changed in memory and
/// saved at most once; nothing reaches the database between. Records belong to a scope by its name. Names are
/// unique across the three kinds and all scopes.
///
/// Three forms: every scope of a database (the general scope always first), one scope of it, or the variables
/// of one section (key high and low), which live in the scope 9000000 + key low and in the section's records.
/// Database index 0 is the attached database.
class VariableScopeStore {
  public:
    static VariableScopeStore multiScope(int database);
    static VariableScopeStore singleScope(int database, int scope);
    static VariableScopeStore section(int database, int kwh, int kwl);

    /// Empties the store and reads it from the database. False when the variables could not be read (another
    /// program holds the file locked, or it is damaged): the store then holds what was read before, and `save`
    /// writes nothing, so that what it lacks is not removed from the database.
    bool load();
    /// Writes every scope back: a deleted scope loses its variables, and a list with an index outside 0 to
    /// 99999 is not written. Nothing is written after a load that failed, nor where two variables or lists of
    /// scopes the next load reads as one (of one name, also after a rename, or of names differing only in
    /// trailing blanks, which the file does not keep) have names that are the same in capitals: the file could not
    /// be read again. False then, and when the database could not be written (another program holds the file
    /// locked, or it is damaged or full): the save stops there and takes back what it wrote, and a later one
    /// writes the store whole.
    bool save();
    /// Whether the last load failed to read the variables.
    bool readFailed() const { return readFailed_; }
    /// Whether the last save wrote nothing because two variables would be read as one.
    bool saveRefusedForName() const { return !readFailed_ && unheldName_.has_value(); }
    /// What to tell the user of the last load that failed, or of a save refused for a name: the variable whose
    /// name the store cannot hold as it is stored, and why; otherwise that the variables could not be read.
    QString readFailureText() const;

    std::vector<VariableRecord>& variables() { return variables_; }
    std::vector<ListVariableRecord>& lists() { return lists_; }
    std::vector<FunctionRecord>& functions() { return functions_; }
    std::vector<ScopeRecord>& scopes() { return scopes_; }
    const std::vector<VariableRecord>& variables() const { return variables_; }
    const std::vector<ListVariableRecord>& lists() const { return lists_; }
    const std::vector<FunctionRecord>& functions() const { return functions_; }
    const std::vector<ScopeRecord>& scopes() const { return scopes_; }

    /// The first record whose name is the clean form of `name`, in any scope; null when none has it.
    VariableRecord* findVariable(const QString& name);
    ListVariableRecord* findList(const QString& name);
    FunctionRecord* findFunction(const QString& name);
    bool nameInUse(const QString& name);

    /// The kind of the record named `name` (plain variables searched first, functions last) and its scope
    /// name, which the caller may change to move it; none when no record has the name.
    struct Located {
        VariableKind kind;
        QString* scopeName;
    };
    std::optional<Located> locate(const QString& name);

    /// The first function that reads the list `name`, or none.
    std::optional<QString> listUsedInFunction(const QString& name) const;

    /// Whether `name` (with or without its "#") may name a variable: as `qvx::qdb::variable::is_valid` says, and
    /// at most 16 bytes long once clean, as the core library keeps it.
    static bool isNameValid(const QString& name);
    /// Whether `name` may name a scope: the rule of variable names, but kept as typed, "#" and all, in at most the
    /// 32 bytes the core library keeps of a scope's name.
    static bool isScopeNameValid(const QString& name);
    /// Whether a new scope may not be named `name`: a scope of the store has that name exactly, deleted ones
    /// included, or it is the general scope's name in English, as which the file's unnamed general scope is read
    /// there.
    bool scopeNameTaken(const QString& name) const;
    /// False when a plain variable has no unit and is not marked "automatic" in its comment.
    bool isValid() const;

    int currentScope() const { return currentScope_; }
    void setKwl(int kwl) { kwl_ = kwl; }
    /// The smallest number from 0 on that no scope of the database has: no scope record (deleted ones included),
    /// no scope read into one of the same name, no scope the load passed over by its name ("DESI"), and no scope
    /// that has a name but no variable. None where every number below the function scope is taken.
    std::optional<int> newScopeNumber() const;

    /// Stores the clean form of `text` as the record's name.
    template <class Record>
    static void setName(Record& record, const QString& text) {
        record.name = cleanName(text);
    }
    /// Upper case, one leading "#" removed.
    static QString cleanName(const QString& text);

    /// The translated names of the general scope and of the functions' scope.
    static QString generalName();
    static QString functionsName();

  private:
    VariableScopeStore() = default;

    /// The index in `scopes_` of each scope name read so far.
    using ScopesRead = std::map<QString, std::size_t>;
    /// A variable whose name the store cannot hold as it is stored, and why (a text to translate).
    struct UnheldName {
        QString scope;
        QString name;
        const char* reason = nullptr;
    };
    /// The variables and lists of one scope name, in the order of the records.
    struct ScopeContents {
        std::vector<const VariableRecord*> variables;
        std::vector<const ListVariableRecord*> lists;
    };

    /// Reads the variable at `position` when it belongs into the store, into the scope record of its scope's name
    /// in `scopesRead` or a new one; false past the last, or when a read failed (which sets `readFailed_`).
    bool readVariable(int position, ScopesRead& scopesRead);
    /// Reads the elements of the list at `position` into `list`; false when a read failed.
    bool readListValues(int position, const char* name, int count, ListVariableRecord& list) const;
    /// Takes the numbers of the scopes the database names, also those without a variable, so that no new scope is
    /// given one of them, and shows those of this store's scopes that have no variable: a scope saved empty keeps
    /// its name, and is read into the scope of the same name in `scopesRead` where one was read.
    void readNamedScopesWithoutVariables(ScopesRead& scopesRead);
    /// Whether a named scope `number` without variables has a record in this store.
    bool showsWithoutVariables(int number) const;
    /// Takes away the name of the scope `number`; false when the database could not be written.
    bool forgetName(int number) const;
    /// Each false when the database could not be written.
    /// Writes everything, or takes back what it wrote when a write fails.
    bool saveWhole();
    bool saveScopes();
    /// The scopes as they are saved: those of one name are one, as the next load reads them, where a caller renamed
    /// one to another's name; a deleted scope stays apart.
    std::vector<ScopeRecord> scopesToSave() const;
    /// The first variable or list whose name another of a scope the next load reads as one has in capitals.
    std::optional<UnheldName> nameSavedTwice() const;
    bool saveScope(const ScopeRecord& scope, int number, const ScopeContents& contents);
    /// The number a record of `scope`, saved under `number`, read from the scope `scopeRead`, is written under.
    int numberToWrite(const ScopeRecord& scope, int number, std::optional<int> scopeRead) const;
    bool writeList(const ListVariableRecord& list, int number) const;
    bool writeFunction(const FunctionRecord& function) const;
    std::map<QString, ScopeContents> contentsByScope() const;

    std::vector<VariableRecord> variables_;
    std::vector<ListVariableRecord> lists_;
    std::vector<FunctionRecord> functions_;
    std::vector<ScopeRecord> scopes_;
    int databaseIndex_ = 0;
    bool singleScope_ = false;
    bool sectionMode_ = false;
    int kwl_ = -1;
    int currentScope_ = -1;
    int kwh_ = -1;
    int loadIndex_ = 0;
    bool readFailed_ = false;
    /// The numbers of the database's scopes that may have no scope record: passed over for their name, or named.
    std::set<int> passedOver_;
    /// The scope and clean name of every variable read, to tell two that would be saved as one.
    std::set<std::pair<QString, QString>> namesRead_;
    std::optional<UnheldName> unheldName_;
};

/// Whether the variables of the attached database can be read whole: false while another program holds the file
/// locked, and where its variables record is damaged, of which the reading calls give only what it still holds.
bool attachedVariablesReadWhole();

}  // namespace qvx::h

/// The scope number of a section's variables: 9000000 + `section`.
int qvx_h_getScopeNumberForSection(int section);

/// Appends the names (without "#") of the plain variables of `scope` of the attached database, in load order,
/// and then, with `withLists`, those of its lists. False, and nothing appended, when the variables could not be
/// read (another program holds the file locked, or it is damaged), which is never a scope without variables.
bool qvx_h_getVariablesOnScope(int scope, QStringList& names, bool withLists);
