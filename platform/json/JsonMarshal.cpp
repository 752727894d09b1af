/*
 * Converts a QObject's readable and writable properties into a JSON object tagged with its class
 * name, and rebuilds an object from such JSON. Marshal walks the fields of the meta-object and
 * passes each value through toJson. Unmarshal finds the class through its registered pointer
 * meta-type, constructs it with newInstance, then converts each JSON field with fromJson against
 * the property's meta-type and writes it. The converters return an empty optional for any kind
 * they do not carry, and the public methods turn that into EConversionError naming property, class
 * and value. Lists recurse element by element in both directions.
 */
#include "platform/json/JsonMarshal.h"

#include "platform/Exception.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QMetaProperty>
#include <QSequentialIterable>
#include <QTime>
#include <QVariant>
#include <optional>
#include <utility>

namespace {

// Both directions use these keys, so the layout that is written is the layout that is read.
const QString TypeKey = QStringLiteral("type");
const QString FieldsKey = QStringLiteral("fields");

QList<QMetaProperty> fieldsOf(const QMetaObject &meta);
QMetaProperty fieldNamed(const QMetaObject &meta, const QString &name);
const QMetaObject &classNamed(const QString &name);
std::optional<QJsonValue> toJson(const QVariant &value);
std::optional<QVariant> fromJson(const QJsonValue &json, QMetaType type);
QString jsonText(const QJsonValue &value);

} // namespace

QJsonValue TJSONMarshal::Marshal(const QObject &object) const {
    const QMetaObject &meta = *object.metaObject();
    QJsonObject fields;
    for (const QMetaProperty &property : fieldsOf(meta)) {
        // The optional is empty for an unsupported type and also for an unsigned value beyond the
        // qint64 range.
        const std::optional<QJsonValue> value = toJson(property.read(&object));
        if (!value)
            throw EConversionError(
                QStringLiteral("The value of property \"%1\" of class \"%2\" (type %3) cannot be "
                               "written as JSON")
                    .arg(property.name(), meta.className(), property.typeName()));
        fields.insert(property.name(), *value);
    }
    // The class name written here is the one classNamed looks up on the way back, so a round trip
    // needs the pointer type registered under that name.
    return QJsonObject{{TypeKey, meta.className()}, {FieldsKey, fields}};
}

std::unique_ptr<QObject> TJSONUnMarshal::Unmarshal(const QJsonValue &value) const {
    if (!value.isObject())
        throw EConversionError(
            QStringLiteral("Cannot make an object of the JSON value %1: it is not a JSON object")
                .arg(jsonText(value)));
    const QJsonObject layout = value.toObject();
    // A missing key reads as undefined, which fails these checks before anything is built.
    if (!layout.value(TypeKey).isString() || !layout.value(FieldsKey).isObject())
        throw EConversionError(
            QStringLiteral("Cannot make an object of a JSON object without a text \"type\" and an "
                           "object \"fields\""));

    const QMetaObject &meta = classNamed(layout.value(TypeKey).toString());
    // newInstance gives null without a Q_INVOKABLE constructor callable with no arguments. From
    // here the unique_ptr owns the object, so a throw further down frees it.
    std::unique_ptr<QObject> object(meta.newInstance());
    if (!object)
        throw EConversionError(
            QStringLiteral("The class \"%1\" has no invokable constructor without arguments")
                .arg(meta.className()));

    const QJsonObject fields = layout.value(FieldsKey).toObject();
    // Fields are written in the JSON object's key order. A property absent from the JSON keeps the
    // value its constructor gave it, and an unknown key throws in fieldNamed.
    for (auto field = fields.begin(); field != fields.end(); ++field) {
        const QMetaProperty property = fieldNamed(meta, field.key());
        const std::optional<QVariant> fieldValue = fromJson(field.value(), property.metaType());
        // write also returns false when the value cannot be converted to the property's type; that
        // case is reported the same way as a kind mismatch.
        if (!fieldValue || !property.write(object.get(), *fieldValue))
            throw EConversionError(QStringLiteral("The property \"%1\" of class \"%2\" is of type "
                                                  "%3 and cannot take the JSON value %4")
                                       .arg(field.key(), meta.className(), property.typeName(),
                                            jsonText(field.value())));
    }
    return object;
}

namespace {

// QObject's own properties (objectName) come first; a field is a property
// declared after them that can be read and written back.
bool isField(const QMetaProperty &property) {
    // propertyIndex counts from the root of the whole class chain. Comparing it with QObject's own
    // count therefore skips objectName and keeps the properties of every class between QObject and
    // meta.
    return property.propertyIndex() >= QObject::staticMetaObject.propertyCount() &&
           property.isReadable() && property.isWritable();
}

QList<QMetaProperty> fieldsOf(const QMetaObject &meta) {
    QList<QMetaProperty> fields;
    for (int index = 0; index < meta.propertyCount(); ++index)
        if (isField(meta.property(index)))
            fields.append(meta.property(index));
    return fields;
}

QMetaProperty fieldNamed(const QMetaObject &meta, const QString &name) {
    // indexOfProperty searches the class and its bases. A name that resolves to objectName or to a
    // read-only property is refused through isField.
    const int index = meta.indexOfProperty(name.toUtf8().constData());
    if (index < 0 || !isField(meta.property(index)))
        throw EConversionError(
            QStringLiteral("The class \"%1\" has no property \"%2\"").arg(meta.className(), name));
    return meta.property(index);
}

// Qt registers a class's pointer type under the class name as well.
const QMetaObject &classNamed(const QString &name) {
    // Example: the name Sample looks up the type "Sample*". Without qRegisterMetaType<Sample *>(),
    // the lookup gives an invalid type, whose flags lack PointerToQObject.
    const QMetaType pointer = QMetaType::fromName((name + u'*').toUtf8());
    if (!pointer.flags().testFlag(QMetaType::PointerToQObject))
        throw EConversionError(QStringLiteral("Unknown class \"%1\"").arg(name));
    return *pointer.metaObject();
}

std::optional<QJsonValue> unsignedToJson(quint64 value) {
    // A value above the qint64 maximum has no exact signed form, so it gives no JSON value at all
    // instead of a negative one.
    if (!std::in_range<qint64>(value))
        return std::nullopt;
    return QJsonValue(qint64(value));
}

std::optional<QJsonValue> listToJson(const QVariant &value) {
    // A type that offers no sequential view, such as a plain custom struct, ends here as
    // unsupported.
    if (!value.canConvert<QSequentialIterable>())
        return std::nullopt;
    QJsonArray array;
    for (const QVariant &element : value.value<QSequentialIterable>()) {
        const std::optional<QJsonValue> json = toJson(element);
        // One element that cannot be converted fails the whole list, so no partial array is ever
        // written.
        if (!json)
            return std::nullopt;
        array.append(*json);
    }
    return array;
}

std::optional<QJsonValue> toJson(const QVariant &value) {
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return QJsonValue(value.toBool());
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
        // Every signed width is widened to qint64, which QJsonValue holds directly.
        return QJsonValue(value.toLongLong());
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return unsignedToJson(value.toULongLong());
    case QMetaType::Float:
    case QMetaType::Double:
        return QJsonValue(value.toDouble());
    case QMetaType::QString:
        return QJsonValue(value.toString());
    case QMetaType::QDate:
        // A null date gives empty text, which timeFromJson reads back as a null date.
        return QJsonValue(value.toDate().toString(Qt::ISODate));
    case QMetaType::QTime:
        return QJsonValue(value.toTime().toString(Qt::ISODateWithMs));
    case QMetaType::QDateTime:
        return QJsonValue(value.toDateTime().toString(Qt::ISODateWithMs));
    default:
        return listToJson(value);
    }
}

// A whole number in the range of T; 2.5 or 1e300 is none.
template <typename T> std::optional<QVariant> integerFromJson(const QJsonValue &json) {
    const qint64 number = json.toInteger();
    // Three checks: the value must be a number; the integer taken from it must compare equal to it
    // again, so 2.5 (read as 2) fails; and it must fit T, so 70000 fails for short.
    if (!json.isDouble() || QJsonValue(number) != json || !std::in_range<T>(number))
        return std::nullopt;
    return QVariant::fromValue(static_cast<T>(number));
}

// Empty text stands for the null date or time that wrote it.
template <typename T>
std::optional<QVariant> timeFromJson(const QJsonValue &json, Qt::DateFormat format) {
    if (!json.isString())
        return std::nullopt;
    // Empty text gives the default-constructed, null value, matching what a null value marshals
    // to.
    if (json.toString().isEmpty())
        return QVariant::fromValue(T());
    const T value = T::fromString(json.toString(), format);
    // Text that does not parse in the given format gives an invalid value and fails the field.
    if (!value.isValid())
        return std::nullopt;
    return QVariant::fromValue(value);
}

// An element of a QVariantList: whatever JSON kind it is, except null and
// object, which no list element is written as.
std::optional<QVariant> anyFromJson(const QJsonValue &json) {
    if (json.isArray())
        return fromJson(json, QMetaType::fromType<QVariantList>());
    if (json.isBool() || json.isDouble() || json.isString())
        return json.toVariant();
    return std::nullopt;
}

std::optional<QVariant> listFromJson(const QJsonValue &json, QMetaType type) {
    // canView rejects any type that has no sequential view before a list is built for it.
    if (!json.isArray() || !QMetaType::canView(type, QMetaType::fromType<QSequentialIterable>()))
        return std::nullopt;
    // The list is a default-constructed value of the property's own type. The view appends into
    // that same variant, so list holds the elements afterwards.
    QVariant list(type);
    QSequentialIterable elements = list.view<QSequentialIterable>();
    // The element type drives the recursion: for QList<QDate>, each item is converted with
    // fromJson as a QDate.
    const QMetaType elementType = elements.metaContainer().valueMetaType();
    for (const QJsonValue &item : json.toArray()) {
        // addValue would coerce a wrong kind silently, so each element is checked first.
        const std::optional<QVariant> element = fromJson(item, elementType);
        if (!element)
            return std::nullopt;
        elements.addValue(*element);
    }
    return list;
}

std::optional<QVariant> fromJson(const QJsonValue &json, QMetaType type) {
    switch (type.id()) {
    case QMetaType::Bool:
        return json.isBool() ? std::optional<QVariant>(json.toBool()) : std::nullopt;
    case QMetaType::Short:
        return integerFromJson<short>(json);
    case QMetaType::UShort:
        return integerFromJson<ushort>(json);
    case QMetaType::Int:
        return integerFromJson<int>(json);
    case QMetaType::UInt:
        return integerFromJson<uint>(json);
    case QMetaType::Long:
        return integerFromJson<long>(json);
    case QMetaType::ULong:
        return integerFromJson<ulong>(json);
    case QMetaType::LongLong:
        return integerFromJson<qlonglong>(json);
    case QMetaType::ULongLong:
        return integerFromJson<qulonglong>(json);
    case QMetaType::Float:
        // The double is narrowed to float, so precision beyond float is lost.
        return json.isDouble() ? std::optional<QVariant>(float(json.toDouble())) : std::nullopt;
    case QMetaType::Double:
        return json.isDouble() ? std::optional<QVariant>(json.toDouble()) : std::nullopt;
    case QMetaType::QString:
        return json.isString() ? std::optional<QVariant>(json.toString()) : std::nullopt;
    case QMetaType::QDate:
        return timeFromJson<QDate>(json, Qt::ISODate);
    case QMetaType::QTime:
        return timeFromJson<QTime>(json, Qt::ISODateWithMs);
    case QMetaType::QDateTime:
        return timeFromJson<QDateTime>(json, Qt::ISODateWithMs);
    case QMetaType::QVariant:
        // A QVariant property accepts any JSON kind except null and object.
        return anyFromJson(json);
    default:
        return listFromJson(json, type);
    }
}

// QJsonDocument writes only arrays and objects, so a value is written as the
// one element of an array and shown without the brackets.
QString jsonText(const QJsonValue &value) {
    const QByteArray inArray = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    // Example: the string abc is written as ["abc"]; dropping the first and last byte leaves "abc"
    // with its quotes.
    return QString::fromUtf8(inArray.mid(1, inArray.size() - 2));
}

} // namespace
