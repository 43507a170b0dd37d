#pragma once

// The variables of the text input language that each QDB keeps: their store in the database's key (0, 100),
// the database whose variables are seen, and the copy of one scope into the records of a section.
// docs/core-library.md describes the records.

#include <optional>
#include <string_view>

#include "qvx/q/database.h"
#include "qvx/q/record_view.h"
#include "qvx/q/variables.h"

namespace qvx::q {

/// The key under which a database keeps its variables, as one record.
inline constexpr Key variables_key{0, 100};
/// The kind (first word) of the records of a section's variables.
inline constexpr Word section_variable_kind = 98;
/// The longest name and comment of a variable, in bytes.
inline constexpr std::size_t variable_name_bytes = 16;
inline constexpr std::size_t variable_comment_bytes = 32;
/// The longest scope name, in bytes.
inline constexpr std::size_t scope_name_bytes = 32;

/// The text input variables of the work database are `variables()`; those of a file are read from its key
/// (0, 100) when first asked for, and again after anything else changed the file. Null when no database is
/// open under `index`.
VariableStore* database_variables(int index);

/// Whether the variables of database `index` were read whole from its key (0, 100): false where it holds what this
/// library cannot read whole (a record of another layout, a damaged one, or more than one record), whose store then
/// lacks what could not be read. True for the work database and for an index with nothing open. Throws
/// `StorageError` when the key cannot be read at all (another program holds the file locked).
bool variables_whole(int index);

/// Whether the variables of database `index` may be written back: false, with message 10913 reported, when its
/// key (0, 100) holds what this library cannot read whole (a record of another layout, a damaged one, or more
/// than one record), which a write would replace by the part that was read. True for the work database and
/// for an index with nothing open.
bool variables_writable(int index);

/// Writes the variables of database `index` back into its key (0, 100); nothing when `variables_writable` is
/// false. Throws `StorageError` when the database cannot be written; the next access then reads the key again,
/// so the store shows what is stored.
void store_database_variables(int index);

/// While it lives, the writes back of the variables of database `index` change its store alone, and the store is
/// written into its key (0, 100) once, by `write`: a caller that changes many variables in turn writes the record
/// once, not once for each. Reads see the store as changed. A hold that ends unwritten forgets the changes, and the
/// next access reads the key again. Holds of one database nest; the last one to end decides.
class HeldVariables {
  public:
    explicit HeldVariables(int index);
    ~HeldVariables();
    HeldVariables(const HeldVariables&) = delete;
    HeldVariables& operator=(const HeldVariables&) = delete;

    /// Writes the store into the key where it changed since it was last written. Throws `StorageError` when the
    /// database cannot be written; the next access then reads the key again.
    void write();

  private:
    int index_;
};

/// Makes the variables of database `index` the ones seen; -1 (or 0) sees the work database's again. False,
/// and nothing changes, when no database is open under `index`.
bool attach_variables(int index);
/// The index of the database whose variables are seen; 0 for the work database.
int attached_database();
/// The variables seen: those of the attached database, or the work database's when it has been closed.
VariableStore& attached_variables();

/// Forgets which database is attached and every store read so far: the state of a new process.
void forget_database_variables();

/// Replaces the section records of `key` (those of kind 98; other records of the key stay) by one record for
/// each variable of `scope` in `store`. False, and the key stays as it is, where its section records are not ones
/// this library reads whole: one cut short, nameless, with a zero byte in its name or comment, or longer than its
/// variable, or a name held twice.
bool save_section_variables(const VariableStore& store, int scope, Database& database, Key key);
/// Makes the variables of `scope` in `store` those of the section records of `key`; no such records leave the
/// scope empty. Answers the number of variables read, or none where those records are not ones this library
/// reads whole, as `save_section_variables` has it; the scope then stays as it was. Throws `StorageError` when
/// the records cannot be read; the scope then stays as it was.
std::optional<std::size_t> load_section_variables(VariableStore& store, int scope, const Database& database, Key key);

/// Notes that `scope` of the work database's variables was saved into the section records of `key` in `database`,
/// where they wait for the database's next flush.
void note_section_saved(const Database& database, int scope, Key key);
/// After a flush of `database`: where it failed, the writes waiting for it may be lost, so every scope of the work
/// database saved into its section records since its last flush is read again from them, and formulas and names
/// see what the file holds; a scope whose records cannot be read then is read again after the next flush that
/// succeeds. The scopes stay noted until a flush succeeds.
void section_saves_flushed(const Database& database, bool flushed);

/// Reports message 10913: the section records of `key` in `database` are not ones this library reads whole.
void report_section_variables_unreadable(const Database& database, Key key);

/// The record of a store's owner-0 variables and scope names.
Record encode_variables(const VariableStore& store);

/// A store read back from its record, and whether the record was read whole.
struct DecodedVariables {
    VariableStore store;
    bool whole = true;  ///< false for a record of another layout, a damaged or shortened one, or one that holds a
                        ///< nameless variable, a name twice or a scope named twice
};
/// The variables of a store record. A record of another layout gives none; a damaged or shortened one the
/// variables that are whole in it. A record of no words is an empty store.
DecodedVariables decode_variables(RecordView record);

}  // namespace qvx::q
