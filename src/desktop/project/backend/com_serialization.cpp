/*
 * Turns the fields of a record into a flat list of server values and back. Each write appends one
 * value, and each read converts the value at the shared read index and then steps on by one.
 * Values carry no names, so fields must be read in the order in which they were written. Past the
 * end a read returns false.
 */
#include <qvx/project/com_serialization.h>

#include "value_conversion.h"

#include <stdexcept>

using qvx::project::server::Record;
using qvx::project::server::Value;

QVX_CProjectSerializationCOM::QVX_CProjectSerializationCOM(Record values) : values_(std::move(values)) {}

// A truth value travels as the integer 1 or 0, which `readBool` turns back by testing for nonzero.
void QVX_CProjectSerializationCOM::writeBool(bool value) { values_.emplace_back(value ? 1 : 0); }
void QVX_CProjectSerializationCOM::writeInt(int value) { values_.emplace_back(value); }
void QVX_CProjectSerializationCOM::writeDouble(double value) { values_.emplace_back(value); }
void QVX_CProjectSerializationCOM::writeStringArray(const QStringList& value) { values_.emplace_back(value); }
void QVX_CProjectSerializationCOM::writeString(const QString& value) { values_.emplace_back(value); }

const Value* QVX_CProjectSerializationCOM::next() const {
    return read_index_ < values_.size() ? &values_[read_index_] : nullptr;
}

bool QVX_CProjectSerializationCOM::readBool(bool& value) {
    const Value* held = next();
    if (!held) {
        return false;
    }
    value = qvx::project::to_int(*held) != 0;
    ++read_index_;
    return true;
}

bool QVX_CProjectSerializationCOM::readInt(int& value) {
    const Value* held = next();
    if (!held) {
        return false;
    }
    value = qvx::project::to_int(*held);
    // The index moves only after the conversion, so a conversion that throws leaves the stream at
    // the same value.
    ++read_index_;
    return true;
}

bool QVX_CProjectSerializationCOM::readDouble(double& value) {
    const Value* held = next();
    if (!held) {
        return false;
    }
    value = qvx::project::to_double(*held);
    ++read_index_;
    return true;
}

bool QVX_CProjectSerializationCOM::readString(QString& value) {
    const Value* held = next();
    if (!held) {
        return false;
    }
    value = qvx::project::to_text(*held);
    ++read_index_;
    return true;
}

bool QVX_CProjectSerializationCOM::readStringArray(QStringList& value) {
    // The target is emptied before any check, so it is empty after a false return or a throw.
    value.clear();
    const Value* held = next();
    if (!held) {
        return false;
    }
    const auto* list = std::get_if<QStringList>(held);
    if (!list) {
        throw std::invalid_argument("a list of texts was read where another value stands");
    }
    value = *list;
    ++read_index_;
    return true;
}
