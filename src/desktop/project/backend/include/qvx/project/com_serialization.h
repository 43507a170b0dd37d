#pragma once
// The record stream that carries a record to the project database server and back: one array of values
// in the record's stored order.

#include <qvx/project/serialization.h>
#include <qvx/project/server/interfaces.h>

/// Keeps the values as one server record. Flags and integers become integers (a flag 1 or 0), real numbers
/// reals, texts and lists of texts themselves. A read converts a value of another kind: an integer from a
/// real rounds half to even, a real from an integer is exact, a number from text must be the whole text in
/// the C locale and finite, a text from a number is its decimal form, a flag is an integer other than 0. A conversion
/// that cannot be made throws qvx::project::server::ServerError and a list read where no list stands
/// throws std::invalid_argument; neither takes the value.
class QVX_CProjectSerializationCOM : public QVX_CProjectSerialization {
  public:
    /// An empty stream for writing.
    QVX_CProjectSerializationCOM() = default;
    /// A stream that reads `values` from the first.
    explicit QVX_CProjectSerializationCOM(qvx::project::server::Record values);

    /// The values, as they go to the server or came from it.
    qvx::project::server::Record* getArray() { return &values_; }

    void writeBool(bool value) override;
    void writeInt(int value) override;
    void writeDouble(double value) override;
    void writeStringArray(const QStringList& value) override;
    void writeString(const QString& value) override;

    bool readBool(bool& value) override;
    bool readInt(int& value) override;
    bool readDouble(double& value) override;
    /// Empties `value` first, also when nothing is left to read.
    bool readStringArray(QStringList& value) override;
    bool readString(QString& value) override;

  private:
    /// The next value, or null at the end.
    const qvx::project::server::Value* next() const;

    qvx::project::server::Record values_;
    std::size_t read_index_ = 0;
};
