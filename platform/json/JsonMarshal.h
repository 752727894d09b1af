#pragma once
// Objects to JSON values and back, where the original platform had its JSON
// marshaller and unmarshaller. The layout names the class and carries its Qt
// properties:
//
//     {"type": "Sample", "fields": {"count": 3, "names": ["a", "b"]}}
//
// The fields are the readable and writable Q_PROPERTYs that the class and its
// bases declare, except QObject's own objectName. Kinds carried: Booleans,
// integers (as far as a JSON number holds them exactly: up to 64 bits signed),
// float and double, QString, QDate, QTime and QDateTime as ISO 8601 text (empty
// text for a null one), and lists of these (QStringList, QList<int>,
// QList<QDate>, QVariantList, ...). The elements of a QVariantList come back in
// JSON's own kinds: 64-bit integer, double, QString, bool.
//
// Unmarshal finds the class by name in Qt's meta-type system and makes the
// object through it, so a class that is to be rebuilt needs
//   - its pointer type registered once:  qRegisterMetaType<Sample *>();
//   - a constructor marked Q_INVOKABLE that can be called without arguments.
//
// Every failure raises EConversionError with a text that names the value,
// class or property at fault.

#include <QJsonValue>
#include <QObject>
#include <memory>

class TJSONMarshal {
  public:
    // A new JSON value describing object; object is only read.
    QJsonValue Marshal(const QObject &object) const;
};

class TJSONUnMarshal {
  public:
    // A new object, owned by the caller, built from value.
    std::unique_ptr<QObject> Unmarshal(const QJsonValue &value) const;
};
