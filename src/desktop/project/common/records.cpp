#include <qvx/project/records.h>
#include <qvx/project/serialization.h>

#include <stdexcept>

namespace qvx::project {

QStringList blank_list(int count) {
    QStringList list;
    list.reserve(count);
    for (int entry = 0; entry < count; ++entry) {
        list.append(QString());
    }
    return list;
}

void check_index(const QStringList& list, int index) {
    if (index < 0 || index >= list.size()) {
        throw std::invalid_argument("record list index out of range");
    }
}

void copy_entries(QStringList& target, const QStringList& source, int count) {
    if (source.size() < count || target.size() < count) {
        throw std::invalid_argument("record list shorter than its required entries");
    }
    for (int entry = 0; entry < count; ++entry) {
        target[entry] = cut(source[entry], list_entry_limit);
    }
}

namespace {

// Appends every field of a record to a stream.
struct Writer {
    QVX_CProjectSerialization& stream;
    void text(const char*, const QString& value, int) { stream.writeString(value); }
    void list(const char*, const QStringList& value, int) { stream.writeStringArray(value); }
    void integer(const char*, int value) { stream.writeInt(value); }
    void real(const char*, double value) { stream.writeDouble(value); }
    void flag(const char*, bool value) { stream.writeBool(value); }
    template <typename Enumeration>
    void enumeration(const char*, Enumeration value) {
        stream.writeInt(static_cast<int>(value));
    }
};

// Takes every field of a record from a stream, reading on after a failed read.
struct Reader {
    QVX_CProjectSerialization& stream;
    bool complete = true;
    void take(bool read) { complete = read && complete; }
    void text(const char*, QString& value, int) { take(stream.readString(value)); }
    void list(const char*, QStringList& value, int) { take(stream.readStringArray(value)); }
    void integer(const char*, int& value) { take(stream.readInt(value)); }
    void real(const char*, double& value) { take(stream.readDouble(value)); }
    void flag(const char*, bool& value) { take(stream.readBool(value)); }
    // An enumeration whose read fails keeps its value.
    template <typename Enumeration>
    void enumeration(const char*, Enumeration& value) {
        int read_value = static_cast<int>(value);
        const bool read = stream.readInt(read_value);
        if (read) {
            value = static_cast<Enumeration>(read_value);
        }
        take(read);
    }
};

}  // namespace

template <typename Record>
void write_record(const Record& record, QVX_CProjectSerialization& stream) {
    Writer writer{stream};
    record.visitFields(writer);
}

template <typename Record>
bool read_record(Record& record, QVX_CProjectSerialization& stream) {
    Reader reader{stream};
    record.visitFields(reader);
    return reader.complete;
}

}  // namespace qvx::project

using qvx::project::read_record;
using qvx::project::write_record;

#define QVX_RECORD_STREAMING(Class)                                                                            \
    void Class::serialize(QVX_CProjectSerialization& stream) const { write_record(*this, stream); }            \
    bool Class::deserialize(QVX_CProjectSerialization& stream) { return read_record(*this, stream); }

QVX_RECORD_STREAMING(QVX_CProjectData)
QVX_RECORD_STREAMING(QVX_CDrawingData)
QVX_RECORD_STREAMING(QVX_CIndexData)
QVX_RECORD_STREAMING(QVX_CEbtData)
QVX_RECORD_STREAMING(QVX_CConDevData)
QVX_RECORD_STREAMING(QVX_CRCData)
QVX_RECORD_STREAMING(QVX_CSCData)
QVX_RECORD_STREAMING(QVX_CBoltData)
QVX_RECORD_STREAMING(QVX_CSCSumData)
QVX_RECORD_STREAMING(QVX_CSCPostype)
QVX_RECORD_STREAMING(QVX_CDozeData)
QVX_RECORD_STREAMING(QVX_CDirorBarData)

QVX_CProjectData::QVX_CProjectData(const QVX_CProjectData& other) { assignLimited(other, "AcProjName"); }

QVX_CProjectData& QVX_CProjectData::operator=(const QVX_CProjectData& other) {
    if (this != &other) {
        assignLimited(other, "AcProjName");
    }
    return *this;
}

bool QVX_CProjectData::init() {
    const QString kept = m_Appendix;
    *this = QVX_CProjectData();
    m_AcProjName.clear();
    m_Appendix = kept;
    return true;
}

QVX_CDrawingData& QVX_CDrawingData::operator=(const QVX_CDrawingData& other) {
    if (this != &other) {
        assignLimited(other, "Index");
    }
    return *this;
}

const QString& QVX_CDrawingData::getUserAtt(int index) const {
    qvx::project::check_index(m_UserAtt, index);
    return m_UserAtt[index];
}

void QVX_CDrawingData::setUserAtt(const QString& value, int index) {
    qvx::project::check_index(m_UserAtt, index);
    m_UserAtt[index] = qvx::project::cut(value, qvx::project::list_entry_limit);
}

QVX_CEbtData::QVX_CEbtData(const QVX_CEbtData& other) { assignLimited(other, ""); }

QVX_CEbtData& QVX_CEbtData::operator=(const QVX_CEbtData& other) {
    if (this != &other) {
        assignLimited(other, "");
    }
    return *this;
}

namespace {

const QString& entry_of(const QStringList& list, int index) {
    qvx::project::check_index(list, index);
    return list[index];
}

void set_entry(QStringList& list, int index, const QString& value) {
    qvx::project::check_index(list, index);
    list[index] = qvx::project::cut(value, qvx::project::list_entry_limit);
}

}  // namespace

const QString& QVX_CEbtData::getPartProp(int index) const { return entry_of(m_PartProp, index); }
void QVX_CEbtData::setPartProp(int index, const QString& value) { set_entry(m_PartProp, index, value); }
const QString& QVX_CEbtData::getPartView(int index) const { return entry_of(m_PartView, index); }
void QVX_CEbtData::setPartView(int index, const QString& value) { set_entry(m_PartView, index, value); }
const QString& QVX_CEbtData::getPartViewName(int index) const { return entry_of(m_PartViewName, index); }
void QVX_CEbtData::setPartViewName(int index, const QString& value) { set_entry(m_PartViewName, index, value); }
const QString& QVX_CEbtData::getProdNumber() const { return entry_of(m_PartProp, 0); }

QString QVX_CEbtData::getProducerDescription(bool use_description) const {
    if ((m_DwgType & 1) == 0) {
        return m_Description;
    }
    constexpr int last_entry = 4;
    qvx::project::check_index(m_PartProp, last_entry);
    QString description = use_description ? m_Description : m_PartProp[1];
    for (int entry = 2; entry <= last_entry; ++entry) {
        const QString& part = m_PartProp[entry];
        if (part.isEmpty()) {
            continue;
        }
        if (!description.isEmpty()) {
            description += QLatin1Char(' ');
        }
        description += part;
    }
    return description;
}
