#pragma once

// The description of one column of a result view: its item and view, where its values lie in a line, the
// kind of its values and how they are shown (names, unit factor, precision, alignment, output order,
// language).

#include <QString>

#include "qvx/dbo/result_values.h"

class QVX_DBO_ColumnProp {
  public:
    static constexpr int no_element_type = -10000000;
    static constexpr int no_dimension = -99999;

    QVX_DBO_ColumnProp();
    /// A column of `id` whose first value cell is `pos` in a line, with its layout and item fields; the display
    /// fields take their defaults.
    explicit QVX_DBO_ColumnProp(const strcColumnId& id, int pos = 0, int lenVal = 1, int dir = 0, int numDir = 0,
                                int etypIdBase = no_element_type, int etypIdHead = no_element_type, int classId = 0,
                                int elemMode = 0, int elemModePar1 = 0, int elemModePar2 = 0, int elemModePar3 = 0);
    QVX_DBO_ColumnProp(const QVX_DBO_ColumnProp& other);
    /// A copy of `other`; the defaults for null.
    explicit QVX_DBO_ColumnProp(const QVX_DBO_ColumnProp* other);
    QVX_DBO_ColumnProp& operator=(const QVX_DBO_ColumnProp& other);
    virtual ~QVX_DBO_ColumnProp() = default;

    /// By column id.
    virtual bool operator<(const QVX_DBO_ColumnProp& other) const;
    /// The same item, views equal or one null, and the same item and layout fields; display fields are not
    /// compared.
    virtual bool operator==(const QVX_DBO_ColumnProp& other) const;
    /// Takes the display fields of `other` (dimension, unit factor, precision, alignment, format, output order,
    /// repeat flag, language, names). With `checkId`, only when the two column ids match; false otherwise.
    virtual bool set(const QVX_DBO_ColumnProp& other, bool checkId);

    const strcColumnId& getColumnId() const { return id_; }
    const strcItemId& getItemId() const { return id_.itemId; }
    QVX_DBO_Result* getResult() const { return id_.result; }
    int getEtypIdBase() const { return etypIdBase_; }
    int getEtypIdHead() const { return etypIdHead_; }
    int getClassId() const { return classId_; }
    /// The element mode; its three parameters through the pointers that are not null.
    int getElemItemProp(int* par1, int* par2, int* par3) const;
    int getPos() const { return pos_; }
    int getLenVal() const { return lenVal_; }
    int getDir() const { return dir_; }
    int getNumDir() const { return numDir_; }
    float getFacUnit() const { return facUnit_; }
    /// Copies the precision format (8 characters with its zero) into `format` when it is not null.
    void getPrecForm(char* format) const;
    int getDim() const { return dim_; }
    int getPrec() const { return prec_; }
    int getAlign() const { return align_; }
    int getOutputOrder() const { return outputOrder_; }
    bool isVisible() const { return outputOrder_ >= 0; }
    bool getRepeat() const { return repeat_; }
    int getLangua() const { return langua_; }
    float getTol0() const { return tol0_; }
    const QString& getShortNameDef() const { return shortNameDef_; }
    const QString& getLongNameDef() const { return longNameDef_; }

    /// The item id's text form, "record.item".
    QString getName() const;
    /// The names in the column's language: a definition beginning with "@" holds catalogue codes, any other
    /// is plain text with language sections.
    QString getShortName() const;
    QString getLongName() const;

    /// Sets the dimension, and with it the unit factor and the default precision.
    void setDim(int dim);
    /// Sets a precision of 0 to 20, except for integer and text dimensions, which keep the precision of their
    /// dimension (as does any other precision).
    void setPrec(int prec);
    void setAlign(int align);
    void setOutputOrder(int order) { outputOrder_ = order; }
    void setRepeat(bool repeat) { repeat_ = repeat; }
    void setLangua(int language) { langua_ = language; }
    void setShortNameDef(const QString& name) { shortNameDef_ = name; }
    void setLongNameDef(const QString& name) { longNameDef_ = name; }

    /// Writes the text of `cell` (may be null) into `buffer` of `length` characters with its zero.
    void getValueText(char* buffer, int length, const dboReadVal* cell) const;

  private:
    void rebuild_format();
    void recompute_tolerance();

    strcColumnId id_{};
    int etypIdBase_ = no_element_type;
    int etypIdHead_ = no_element_type;
    int classId_ = 0;
    int elemMode_ = 0;
    int elemModePar1_ = 0;
    int elemModePar2_ = 0;
    int elemModePar3_ = 0;
    int pos_ = 0;
    int lenVal_ = 1;
    int dir_ = 0;
    int numDir_ = 0;
    float facUnit_ = 1.0f;
    char precForm_[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', '\0'};
    int dim_ = no_dimension;
    int prec_ = -1;
    int align_ = 0;
    int outputOrder_ = 0;
    bool repeat_ = true;
    int langua_ = 1;
    QString shortNameDef_;
    QString longNameDef_;
    float tol0_ = 0.0f;
};
