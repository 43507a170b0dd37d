#pragma once
// The stream through which a project record writes itself as a flat sequence of typed values and reads
// itself back.

#include <QString>
#include <QStringList>

/// An ordered sequence of values. Writes append at the end; reads take the values in order from the start
/// and return true when a value was there and was taken, false once the sequence is exhausted. A reader
/// that asks for another type than was written there gets the value converted, where the stream can.
class QVX_CProjectSerialization {
  public:
    QVX_CProjectSerialization() = default;
    QVX_CProjectSerialization(const QVX_CProjectSerialization&) = default;
    QVX_CProjectSerialization& operator=(const QVX_CProjectSerialization&) = default;
    virtual ~QVX_CProjectSerialization() = default;

    virtual void writeBool(bool value) = 0;
    virtual void writeInt(int value) = 0;
    virtual void writeDouble(double value) = 0;
    /// Appends the whole list as one value.
    virtual void writeStringArray(const QStringList& value) = 0;
    virtual void writeString(const QString& value) = 0;

    virtual bool readBool(bool& value) = 0;
    virtual bool readInt(int& value) = 0;
    virtual bool readDouble(double& value) = 0;
    virtual bool readStringArray(QStringList& value) = 0;
    virtual bool readString(QString& value) = 0;
};
