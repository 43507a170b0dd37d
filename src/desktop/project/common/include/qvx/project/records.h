#pragma once
// The records of a reinforcement project: the project head, drawings (plans) with their revision index
// entries, mounting parts, connection devices, the weight rows of steel lists, the items, bolts, sums and
// position settings of SC lists, mesh definitions, the bar rows of Diror meshes and materials.
//
// Every record but the material writes itself to a QVX_CProjectSerialization as a flat sequence of values in
// the order of its field list below, and reads itself back from the same sequence: that sequence is what the
// database stores. Setters of limited texts keep the first characters that fit; reading from a stream
// applies no limits.

#include <qvx/project/record_fields.h>

#include <QString>
#include <QStringList>

class QVX_CProjectSerialization;

/// The project head: sixteen texts.
class QVX_CProjectData {
#define QVX_PROJECT_DATA_FIELDS(X)                                                                             \
    X(Text, Number, 255)                                                                                       \
    X(Text, Description, 255)                                                                                  \
    X(Text, Description2, 255)                                                                                 \
    X(Text, Owner, 255)                                                                                        \
    X(Text, Owner2, 255)                                                                                       \
    X(Text, Appendix, 255)                                                                                     \
    X(Text, Head1, 255)                                                                                        \
    X(Text, Head2, 255)                                                                                        \
    X(Text, Head3, 255)                                                                                        \
    X(Text, Head4, 255)                                                                                        \
    X(Text, Head5, 255)                                                                                        \
    X(Text, Head6, 255)                                                                                        \
    X(Text, Head7, 255)                                                                                        \
    X(Text, Head8, 255)                                                                                        \
    X(Text, Head9, 255)                                                                                        \
    X(Text, AcProjName, 255)
  public:
    QVX_CProjectData() = default;
    /// Copies every field but AcProjName, which stays empty.
    QVX_CProjectData(const QVX_CProjectData& other);
    /// Copies every field but AcProjName, which keeps its value.
    QVX_CProjectData& operator=(const QVX_CProjectData& other);

    /// Empties every field but Appendix. Always true.
    bool init();

    void serialize(QVX_CProjectSerialization& stream) const;
    /// True only when every value was there; see QVX_CProjectSerialization.
    bool deserialize(QVX_CProjectSerialization& stream);

    QVX_PROJECT_RECORD(QVX_CProjectData, QVX_PROJECT_DATA_FIELDS)
};

/// One drawing or plan of a drawing: its texts, five user attributes and the current plan index.
class QVX_CDrawingData {
#define QVX_DRAWING_DATA_FIELDS(X)                                                                             \
    X(Text, DwgFilename, 255)                                                                                  \
    X(Text, Layoutname, 255)                                                                                   \
    X(Text, PlanBez, 255)                                                                                      \
    X(Text, Datum, 255)                                                                                        \
    X(Text, Baut_1, 255)                                                                                       \
    X(Text, Baut_2, 255)                                                                                       \
    X(Text, Erstel, 255)                                                                                       \
    X(Text, Masstab, 255)                                                                                      \
    X(Text, PlGr, 255)                                                                                         \
    X(Text, ZugPl, 255)                                                                                        \
    X(Text, PlanArt, 255)                                                                                      \
    X(List, UserAtt, 5)                                                                                        \
    X(Text, Handle, 17)                                                                                        \
    X(Text, Appendix, 17)                                                                                      \
    X(Text, Index, 255)
  public:
    QVX_CDrawingData() = default;
    QVX_CDrawingData(const QVX_CDrawingData&) = delete;
    /// Copies every field but Index, which keeps its value. Throws std::invalid_argument when either record
    /// holds fewer than 5 user attributes, after the fields before them were copied.
    QVX_CDrawingData& operator=(const QVX_CDrawingData& other);

    /// User attribute `index`. Throws std::invalid_argument for an index outside the list.
    const QString& getUserAtt(int index) const;
    /// Stores the first 255 characters of `value` as user attribute `index`. Throws std::invalid_argument,
    /// changing nothing, for an index outside the list.
    void setUserAtt(const QString& value, int index);

    void serialize(QVX_CProjectSerialization& stream) const;
    bool deserialize(QVX_CProjectSerialization& stream);

    QVX_PROJECT_RECORD(QVX_CDrawingData, QVX_DRAWING_DATA_FIELDS)
};

/// One revision index entry of a plan.
class QVX_CIndexData {
#define QVX_INDEX_DATA_FIELDS(X)                                                                               \
    X(Text, Index, 255)                                                                                        \
    X(Text, Date, 255)                                                                                         \
    X(Text, Name, 255)                                                                                         \
    X(Text, Description, 255)                                                                                  \
    X(Text, Handle, 17)                                                                                        \
    X(Text, Appendix, 17)
  public:
    void serialize(QVX_CProjectSerialization& stream) const;
    bool deserialize(QVX_CProjectSerialization& stream);

    QVX_PROJECT_RECORD(QVX_CIndexData, QVX_INDEX_DATA_FIELDS)
};

/// One mounting part, with twelve part properties (entry 0 the product number), views and view names.
class QVX_CEbtData {
#define QVX_EBT_DATA_FIELDS(X)                                                                                 \
    X(Text, Position, 255)                                                                                     \
    X(Text, Unit, 255)                                                                                         \
    X(Text, Description, 255)                                                                                  \
    X(Text, Material, 255)                                                                                     \
    X(Real, Quantity, 0.0)                                                                                     \
    X(Text, Handle, 17)                                                                                        \
    X(Text, Appendix, 17)                                                                                      \
    X(List, PartProp, 12)                                                                                      \
    X(Text, Catalogue, 255)                                                                                    \
    X(List, PartView, 12)                                                                                      \
    X(Real, UnitScale, 1.0)                                                                                    \
    X(Int, DwgType, 0)                                                                                         \
    X(Text, Appendix2, 255)                                                                                    \
    X(List, PartViewName, 12)                                                                                  \
    X(Text, Producer, 255)
  public:
    QVX_CEbtData() = default;
    /// Copies texts and the first 12 entries of each list through the setters' limits. Throws
    /// std::invalid_argument when a list of `other` holds fewer than 12 entries.
    QVX_CEbtData(const QVX_CEbtData& other);
    /// The same; also throws when a list of this record holds fewer than 12 entries.
    QVX_CEbtData& operator=(const QVX_CEbtData& other);

    // The three lists by index. Getters and setters throw std::invalid_argument, changing nothing, for an
    // index outside the list; setters keep the first 255 characters.
    const QString& getPartProp(int index) const;
    void setPartProp(int index, const QString& value);
    const QString& getPartView(int index) const;
    void setPartView(int index, const QString& value);
    const QString& getPartViewName(int index) const;
    void setPartViewName(int index, const QString& value);

    /// The product number, part property 0. Throws std::invalid_argument when the list is empty.
    const QString& getProdNumber() const;
    /// The part's description as a producer lists it. For a DwgType whose lowest bit is 0 that is
    /// Description. Otherwise it is Description (when `use_description`) or part property 1, followed by
    /// each non-empty one of part properties 2, 3 and 4, single blanks between. Throws std::invalid_argument
    /// when the bit is set and part properties 1 to 4 do not all exist.
    QString getProducerDescription(bool use_description) const;

    void serialize(QVX_CProjectSerialization& stream) const;
    bool deserialize(QVX_CProjectSerialization& stream);

    QVX_PROJECT_RECORD(QVX_CEbtData, QVX_EBT_DATA_FIELDS)
};

/// One connection device.
class QVX_CConDevData {
  public:
    /// The kinds of device, by the letter of the steel list's connecting-element record.
    enum ConDevType : int { ConDevKindM = 100, ConDevKindG = 200, ConDevKindA = 300 };

#define QVX_CON_DEV_DATA_FIELDS(X)                                                                             \
    X(Text, Position, 255)                                                                                     \
    X(Enum, Type, ConDevType, ConDevKindM)                                                                     \
    X(Text, Description, 255)                                                                                  \
    X(Text, Material, 255)                                                                                     \
    X(Text, Appendix, 255)                                                                                     \
    X(Int, Quantity, 0)                                                                                        \
    X(Text, Bestellnummer, 255)

    void serialize(QVX_CProjectSerialization& stream) const;
    bool deserialize(QVX_CProjectSerialization& stream);

    QVX_PROJECT_RECORD(QVX_CConDevData, QVX_CON_DEV_DATA_FIELDS)
};

/// One weight row of a steel list.
class QVX_CRCData {
  public:
    /// The kinds of weight row.
    enum RCtype : int { RCBarSteel = 200, RCMeshSteel = 300, RCSpacers = 350 };

#define QVX_RC_DATA_FIELDS(X)                                                                                  \
    X(Enum, Type, RCtype, RCBarSteel)                                                                          \
    X(Text, Material, 255)                                                                                     \
    X(Real, Weight, 0.0)                                                                                       \
    X(Real, Quantity, 0.0)                                                                                     \
    X(Text, Segment, 255)                                                                                      \
    X(Text, Appendix, 255)

    void serialize(QVX_CProjectSerialization& stream) const;
    bool deserialize(QVX_CProjectSerialization& stream);

    QVX_PROJECT_RECORD(QVX_CRCData, QVX_RC_DATA_FIELDS)
};

/// One item of an SC list. Its texts have no limits.
class QVX_CSCData {
#define QVX_SC_DATA_FIELDS(X)                                                                                  \
    X(Int, MainPos, 0)                                                                                         \
    X(Int, SecPos, 0)                                                                                          \
    X(Int, Count, 0)                                                                                           \
    X(Real, Length, 0.0)                                                                                       \
    X(Text, Name, 0)                                                                                           \
    X(Text, Material, 0)                                                                                       \
    X(Real, Weight, 0.0)                                                                                       \
    X(Real, Circum, 0.0)                                                                                       \
    X(Text, CorMainPos, 0)                                                                                     \
    X(Text, Appendix, 0)
  public:
    void serialize(QVX_CProjectSerialization& stream) const;
    bool deserialize(QVX_CProjectSerialization& stream);

    QVX_PROJECT_RECORD(QVX_CSCData, QVX_SC_DATA_FIELDS)
};

/// One bolt entry of an SC list. Its texts have no limits.
class QVX_CBoltData {
#define QVX_BOLT_DATA_FIELDS(X)                                                                                \
    X(Int, MainPos, 0)                                                                                         \
    X(Int, SecPos, 0)                                                                                          \
    X(Int, Count, 0)                                                                                           \
    X(Text, Name, 0)                                                                                           \
    X(Text, Quality, 0)                                                                                        \
    X(Text, CorMainPos, 0)                                                                                     \
    X(Text, Appendix, 0)
  public:
    void serialize(QVX_CProjectSerialization& stream) const;
    bool deserialize(QVX_CProjectSerialization& stream);

    QVX_PROJECT_RECORD(QVX_CBoltData, QVX_BOLT_DATA_FIELDS)
};

/// The sums of an SC list.
class QVX_CSCSumData {
#define QVX_SC_SUM_DATA_FIELDS(X)                                                                              \
    X(Real, Area, 0.0)                                                                                         \
    X(Real, Weight, 0.0)                                                                                       \
    X(Text, Appendix, 0)
  public:
    void serialize(QVX_CProjectSerialization& stream) const;
    bool deserialize(QVX_CProjectSerialization& stream);

    QVX_PROJECT_RECORD(QVX_CSCSumData, QVX_SC_SUM_DATA_FIELDS)
};

/// The position settings of the SC lists.
class QVX_CSCPostype {
#define QVX_SC_POSTYPE_FIELDS(X)                                                                               \
    X(Flag, PosType, false)                                                                                    \
    X(Int, StartPos, 1)                                                                                        \
    X(Text, Appendix, 255)
  public:
    void serialize(QVX_CProjectSerialization& stream) const;
    bool deserialize(QVX_CProjectSerialization& stream);

    QVX_PROJECT_RECORD(QVX_CSCPostype, QVX_SC_POSTYPE_FIELDS)
};

/// One mesh definition: its longitudinal (Laengs) and transverse (Quer) bars. Texts have no limits.
class QVX_CDozeData {
#define QVX_DOZE_DATA_FIELDS(X)                                                                                \
    X(Real, LaengsMaxLaenge, 0.0)                                                                              \
    X(Real, LaengsAbstand, 0.0)                                                                                \
    X(Real, LaengsDurchmesser, 0.0)                                                                            \
    X(Real, LaengsAbstandAnfang, 0.0)                                                                          \
    X(Real, LaengsAbstandEnde, 0.0)                                                                            \
    X(Real, LaengsRandDurchmesser, 0.0)                                                                        \
    X(Int, LaengsAnzahlAnfang, 0)                                                                              \
    X(Int, LaengsAnzahlEnde, 0)                                                                                \
    X(Int, LaengsStaffelung, 0)                                                                                \
    X(Real, LaengsAbstandKurzerStabAnfang, 0.0)                                                                \
    X(Real, LaengsAbstandKurzerStabEnde, 0.0)                                                                  \
    X(Real, QuerMaxLaenge, 0.0)                                                                                \
    X(Real, QuerAbstand, 0.0)                                                                                  \
    X(Real, QuerDurchmesser, 0.0)                                                                              \
    X(Real, QuerAbstandAnfang, 0.0)                                                                            \
    X(Real, QuerAbstandEnde, 0.0)                                                                              \
    X(Real, QuerRandDurchmesser, 0.0)                                                                          \
    X(Int, QuerAnzahlAnfang, 0)                                                                                \
    X(Int, QuerAnzahlEnde, 0)                                                                                  \
    X(Text, Name, 0)                                                                                           \
    X(Flag, UsedFlag, false)                                                                                   \
    X(Text, Appendix, 0)
  public:
    void serialize(QVX_CProjectSerialization& stream) const;
    bool deserialize(QVX_CProjectSerialization& stream);

    QVX_PROJECT_RECORD(QVX_CDozeData, QVX_DOZE_DATA_FIELDS)
};

/// One bar row of a Diror mesh; the programs that fill it give its values their meaning.
struct QVX_CDirorBarData {
    int intValue = 0;
    double realValue1 = 0.0;
    double realValue2 = 0.0;
    double realValue3 = 0.0;
    double realValue4 = 0.0;
    double realValue5 = 0.0;
    bool flag = false;

    void serialize(QVX_CProjectSerialization& stream) const;
    bool deserialize(QVX_CProjectSerialization& stream);

    /// Hands every field, in stored order, to visitor.integer/real/flag.
    template <typename Visitor>
    void visitFields(Visitor& visitor) const {
        visit(*this, visitor);
    }
    template <typename Visitor>
    void visitFields(Visitor& visitor) {
        visit(*this, visitor);
    }
    template <typename Self, typename Visitor>
    static void visit(Self& self, Visitor& visitor) {
        visitor.integer("intValue", self.intValue);
        visitor.real("realValue1", self.realValue1);
        visitor.real("realValue2", self.realValue2);
        visitor.real("realValue3", self.realValue3);
        visitor.real("realValue4", self.realValue4);
        visitor.real("realValue5", self.realValue5);
        visitor.flag("flag", self.flag);
    }
    bool operator==(const QVX_CDirorBarData&) const = default;
};

/// One material. It is not stored through a stream.
class QVX_CMaterialData {
  public:
    const QString& getMaterial() const { return m_Material; }
    void setMaterial(const QString& value) { m_Material = qvx::project::cut(value, 255); }
    void setAppendix(const QString& value) { m_Appendix = qvx::project::cut(value, 255); }

  private:
    QString m_Material;
    QString m_Appendix;
};
