#pragma once
// Boxed values: the named constants of a design code that a QDB may override. Their defaults come from the
// design-code INI files ("en.ini", the national file, the code's own file); the values switched on are kept as
// variables of the scopes "DESI" (design and loading) and "COMB" (combinations) of the QDB.

#include <QString>
#include <vector>

class QVX_H_BoxedValuesDialog;

class QVX_H_BoxedValueVariable {
  public:
    enum VariablesType { Design = 0, Loading = 1, Combinations = 2 };

    explicit QVX_H_BoxedValueVariable(const QString& name);
    QVX_H_BoxedValueVariable(const QString& name, const QString& key, float value, float defaultValue, int unit,
                             const QString& unitText, const QString& comment, bool active, VariablesType type);

    /// Records are the same variable when their names are equal (case counts).
    bool operator==(const QVX_H_BoxedValueVariable& other) const { return name == other.name; }

    QString key;   ///< as written in the INI file, without an "@" suffix
    QString name;  ///< the stored name; every "-" is "_"
    bool active = false;
    float value = -99999.0f;  ///< in the user's units of `unit`
    float defaultValue = -99999.0f;
    int unit = 0;  ///< 0: no unit
    QString unitText;
    QString comment;
    VariablesType type = Design;

  private:
    friend class QVX_H_BoxedValuesDialog;
    QVX_H_BoxedValueVariable() = default;
};

using QVX_H_BoxedValueVariables = std::vector<QVX_H_BoxedValueVariable>;

namespace qvx::h::boxed {

/// The stored name of an INI key: a Eurocode key "EN199n..._REST" gives "ECn_REST"; "-" becomes "_".
QString variableName(const QString& key);

/// The national file of a design code: "DIN_EN1992" gives "DIN.ini"; empty when the code has no "_EN" after its
/// first character.
QString nationalFile(const QString& designCode);

/// Whether the QDB can keep the value of `record` as a value of its own: a number that stays finite in the
/// database's units and is not the undefined -99999 there, which reads back as no value.
bool storableValue(const QVX_H_BoxedValueVariable& record);

}  // namespace qvx::h::boxed
