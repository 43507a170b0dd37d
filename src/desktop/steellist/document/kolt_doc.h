#pragma once
// The steel-list document: one per open steel list, with its options, layouts, language texts and report state.

#include <QString>
#include <array>
#include <span>
#include <vector>

#include "settings/column_records.h"
#include "settings/options.h"
#include "settings/table_layouts.h"

struct LayoutDefault;
struct LayoutSection;
struct TextEntry;

/// The number of language slots.
inline constexpr int languageSlots = 10;
/// List kinds that have a head and a tail text file.
inline constexpr int listKinds = 11;

class CKoltDoc {
  public:
    CKoltDoc();
    virtual ~CKoltDoc();

    // Locating files and the languages.
    bool FindModuleIni();
    bool FindDataFile(const QString& name, QString& path) const;
    QString ReadLanguageTable();
    int IsLanguageDllChanged(int slot, const QString& library) const;
    bool CheckLanguageFile(const QString& name, QString& path) const;
    void LoadLanguageDll();
    void InitLanguage();
    void StoreCurrentLanguage();
    /// Makes slot `slot` the current language and reads its file.
    void SwitchLanguage(int slot);

    // The language file.
    void SprachTexteLesen(int slot, const QString& library, const QString& fallback);
    void SyncTextSection(const QString& section, std::span<const TextEntry> entries, std::vector<QString>* texts);
    void ReadTextSection(const QString& section, std::vector<QString>& texts);
    static void SplitColumnCaptions(SPALTE& record, const QString& caption);
    void ReadLanguageIni();
    /// Fills a column record from its caption: one line, or two at the first "|"; the width is the longer
    /// line's length, at least `minimum`; a "|" with text behind it sets `twoLines`.
    static void SetColumnCaption(ColumnRecord& record, const QString& caption, int& twoLines, const QString& prefix,
                                 const QString& suffix, int minimum);
    /// Widens the connecting elements' text column to the longest connecting-element text and 2.
    void AdjustConnectionTextColumn();
    void ReadSumProjColumn(SumProjColumn& column, QString& caption, const QString& key, int textWidth, int& twoLines,
                           const QString& defaultValue);

    // The module INI, the options and the table layouts.
    void KoltIniLesen();
    void ReadOptions();
    /// Fills layout table `which` from its section of the language file; text-size mode 1 scales the widths
    /// by the text-size factor, mode 0 adds the two factor records of a bending list.
    void ReadTableLayout(LayoutTable which, int textSizeMode);
    /// Fills record `column` of `table` from a definition: number, width (times `factor`) and caption, or
    /// the fallback caption when the definition gives none.
    static void ReadColumnDefinition(int column, const QString& definition, const LayoutDefault& fallback,
                                     const std::vector<QString>& captions, std::vector<SPALTE>& table, double factor);
    /// The four bending-list tables of the norm, then the section, variable and summary tables.
    void ReadListLayouts();

    QString m_strDocFolder;      ///< folder of the steel list, with a trailing separator
    QString m_strProjectFolder;  ///< folder of the project, with a trailing separator, or empty

    std::array<QString, languageSlots> m_aLanguageSuffix;
    std::array<QString, languageSlots> m_aLanguageName;
    std::array<QString, languageSlots> m_aLanguageDll;
    std::array<QString, languageSlots> m_aLanguageDllStamp;
    QString m_strLanguageFile;
    QString m_strLanguage;

    std::vector<QString> m_aLanguageTexts, m_aSteelListTexts, m_aConnElemTexts, m_aMeshListTexts, m_aSpacerTexts,
        m_aMountPartTexts, m_aMeshCutTexts, m_aSumBendTexts, m_aSumBend2Texts, m_aListMeshTexts, m_aSumProjTexts,
        m_aBendTexts, m_aBendCaptionsDin, m_aBendCaptionsIso, m_aBendCaptionsBs, m_aSectionCaptions,
        m_aVariableCaptions, m_aSumBend2Captions;
    std::array<QString, listKinds> m_aListHeadFile;
    std::array<QString, listKinds> m_aListTailFile;

    KoltOptionBlock m_Options;
    int m_SpaltenGrenzeBild = 1;
    float m_SchriftFaktor1 = 1.0f;
    float m_SchriftFaktor2 = 0.7f;
    std::array<int, 14> m_ListenmatteSpalten{};
    std::vector<int> m_PosPlanText;
    int m_PosPlanTextAnzahl = 0;

    /// The text-size factor of the graphic pages, computed by the page layout.
    double m_TextSizeFactor = 1.0;
    std::array<TableLayout, layoutTableCount> m_Layouts;

    std::array<ColumnGroup, columnTableCount> m_Columns;
    std::array<SumProjColumn, 3> m_SumProjColumns;
    ColumnMinimums m_Minimums;

    int m_WeightDecimals = 3;
    QString m_WeightFormat = QStringLiteral(".3f");
    int m_AngleDecimals = 0;
    QString m_AngleFormat = QStringLiteral(".0f");

  private:
    const LayoutSection& layoutSection(LayoutTable table) const;
    void buildColumnRecords();
    /// Writes every key of the language file that is missing, in the file's order.
    void completeLanguageFile(const QString& fallbackName);
};

/// The stamp of a file's modification time in local time, "%Y %m %d %H %M"; a missing file counts as time zero.
QString fileStamp(const QString& path);
