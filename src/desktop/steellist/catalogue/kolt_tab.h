#pragma once
// The reinforcement catalogue: bar diameters, stock mesh types and spacer values of the design code in use,
// read from the code's catalogue file (the norm INI, "DIN_1045.INI" by default) backed by a fallback file
// ("DIN.INI"). A value that the norm INI lacks or leaves empty is looked up in the fallback.
//
// Catalogue layout (INI, UTF-16LE with a byte-order mark in the files shipped):
//   a line "Version=<number>" anywhere in the norm INI;
//   [REINFORCEMENT] MeshTypes, BarTypes and MeshBarTypes: comma lists of names, ended by "#" (the bar lists
//   also by a blank); Mesh_<name> = 19 comma-separated fields; Bar_<name> = 4 to 6 fields;
//   [Spacers] SpacerTypes: a comma list; [SpacerType_<name>] Name, then one key per value, whose first 11
//   characters are a prefix and whose rest is the value's label.

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

#include "plugin/kolt_export.h"

namespace qvx::q {
class Profile;
}

/// One stock mesh type. Fields are numbered as the catalogue entry's comma-separated fields, from 1.
struct QVX_MeshInfo {
    QString name;
    double value1 = 0;              ///< standard length, m
    double value2 = 0;              ///< standard width, m
    double value3 = 0;              ///< weight, kg/m²
    double value4 = 0, value5 = 0;  ///< fields 4 and 5 / 100
    double value6 = 0, value7 = 0;  ///< fields 6 and 7 / 10 / 100
    bool flag8 = false;             ///< field 8 read as a whole number is not 0
    double pair9 = 0, pair10 = 0;   ///< fields 9 and 10 / 1000: the two bar diameters
    bool flag9 = false;             ///< field 9 ends in "d"
    double pair11 = 0, pair12 = 0;  ///< fields 11 and 12 / 1000
    int value13 = 0, value14 = 0;   ///< fields 13 and 14 as whole numbers
    double value15 = 0;             ///< field 15 / 1000
    double pair16 = 0, pair17 = 0;  ///< fields 16 and 17 / 1000
    double pair18 = 0, pair19 = 0;  ///< fields 18 and 19 / 1000
    int counter = 0;
};

/// One spacer value.
struct QVX_ABST {
    QString name;   ///< the "Name" of the spacer type's section
    QString label;  ///< the value's key without its first 11 characters
    double value = 0;
};

/// The catalogue's tables and their reading; what a reader shows for a faulty entry is left to the class
/// that derives from it.
class KOLT_EXPORT QVX_CKoltTabBase {
  public:
    enum ErrorMessage { MeshFormat = 0, BarFormat = 1, SpacerFormat = 2, MissingEntry = 3 };

    /// One bar type.
    struct QVX_DIAM {
        double diameter = 0;  ///< field 1 rounded to hundredths, mm
        double value2 = 0;
        double weight = 0;  ///< kg/m
        double value4 = 0;  ///< field 4 / 100
        int lists = 0;      ///< bit 0: listed under "BarTypes", bit 1: under "MeshBarTypes"
        QString name;
        QString text;    ///< field 5, trimmed
        int number = 6;  ///< field 6
    };

    /// The catalogue version; -1 until a norm INI with a version line was read.
    virtual double getVersion() const { return version_; }
    virtual ~QVX_CKoltTabBase();
    /// `name` without a trailing "-B" or "-BT" (compared with case).
    virtual QString getBaseMeshName(const QString& name) const;

    /// Reads the catalogue from the norm INI and the fallback (an empty name for none). 1 on success, 0 when
    /// the norm INI has no version line or cannot be read: then nothing is read. Faulty entries are reported
    /// through errorOut() and passed over.
    int load(const QString& iniName, const QString& fallBackName);

    int getMeshTypeCount() const { return static_cast<int>(meshTypes_.size()); }
    QString getMeshTypeName(int i) const { return meshTypes_.at(i).name; }
    /// Value 1 of mesh type `i`; 0 outside the list.
    double getMeshTypeFirstValue(int i) const;
    double getMeshTypeSecondValue(int i) const { return meshTypes_.at(i).value2; }
    double getMeshTypeThirdValue(int i) const { return meshTypes_.at(i).value3; }
    /// The first (k = 0) or second (k = 1) bar diameter of mesh type `i`.
    double getMeshTypePairValue(int k, int i) const;
    const QVX_MeshInfo& meshType(int i) const { return meshTypes_.at(i); }

    int getBarTypeCount() const { return static_cast<int>(barTypes_.size()); }
    QString getBarTypeName(int i) const { return barTypes_.at(i).name; }
    double getBarTypeDiameter(int i) const { return barTypes_.at(i).diameter; }
    double getBarTypeWeight(int i) const { return barTypes_.at(i).weight; }
    const QVX_DIAM& barType(int i) const { return barTypes_.at(i); }

    int getSpacerCount() const { return static_cast<int>(spacers_.size()); }
    QString getSpacerLabel(int i) const { return spacers_.at(i).label; }
    double getSpacerValue(int i) const { return spacers_.at(i).value; }
    QString getSpacerName(int i) const { return spacers_.at(i).name; }

  protected:
    QVX_CKoltTabBase() = default;
    /// Shows what is wrong with an entry of `file`; `name` is the missing key, `code` 12 for a missing entry
    /// and 13 for a faulty one.
    virtual void errorOut(ErrorMessage message, const QString& file, const QString& name, int code) const = 0;

  private:
    class Files;
    bool readVersion(const QString& iniName);
    void readMeshTypes(const Files& files);
    bool readMeshType(const Files& files, const QString& name, const QString& value);
    void readBarTypes(const Files& files);
    bool readBarType(const Files& files, const QString& name, int lists);
    void readSpacers(const Files& files);
    bool readSpacerType(const Files& files, const QString& name);

    double version_ = -1.0;
    std::vector<QVX_MeshInfo> meshTypes_;  ///< in reading order; a name read again moves to the end
    std::vector<QVX_DIAM> barTypes_;       ///< ascending by diameter, one per diameter
    std::vector<QVX_ABST> spacers_;
};

/// The module's one catalogue, loaded from the file names that the document open chose.
class KOLT_EXPORT QVX_CKoltTab : public QVX_CKoltTabBase {
  public:
    /// The catalogue of the names set last. It is read on the first call, and read again when the names have
    /// changed since it was read, so that each project is weighed with its own catalogue, or when either file
    /// holds other bytes than when it was read, so that a list opened after an edit weighs with it.
    static QVX_CKoltTab* instance();
    /// Deletes the catalogue; the next instance() reads the files again.
    static void destroy();
    static void setIniFileNames(const QString& iniName, const QString& fallBackName);
    static QString iniName() { return ms_strIniName; }
    static QString fallBackName() { return ms_strFallBackName; }
    ~QVX_CKoltTab() override;

  private:
    QVX_CKoltTab() = default;
    int init();
    void errorOut(ErrorMessage message, const QString& file, const QString& name, int code) const override;

    static QVX_CKoltTab* ms_pInstance;
    static QString ms_strIniName;
    static QString ms_strFallBackName;
    /// Whether the names set last, or the files under them, differ from those this catalogue was read from.
    bool isOutdated() const;

    QString loadedIniName_;
    QString loadedFallBackName_;
    /// A digest of each file's bytes when it was read, so that an edit is seen whatever its time and size.
    QByteArray loadedIniStamp_;
    QByteArray loadedFallBackStamp_;
};
