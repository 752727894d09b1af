/*
 * Tests a round trip of QObject properties through a JSON layout of the form {"type": class name,
 * "fields": {property: value}}: TJSONMarshal writes the layout, TJSONUnMarshal makes a new object
 * of the named class from it, and both raise EConversionError with a precise message when they
 * refuse. The marshal_test classes give the marshaller one property of each kind it carries, a
 * class without an invokable constructor, and one holding a type JSON cannot carry. SetUpTestSuite
 * registers their pointer types with QMetaType once, ahead of every test that has a class looked
 * up by name. The fixture's helpers turn a marshal-then-unmarshal pass or a thrown error into a
 * value that a plain expectation can compare.
 */
#include "platform/Exception.h"
#include "platform/json/JsonMarshal.h"

#include <QDate>
#include <QDateTime>
#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaProperty>
#include <QSize>
#include <QTime>
#include <QTimeZone>
#include <QVariant>
#include <gtest/gtest.h>
#include <limits>

namespace marshal_test {

// One property of every kind that the marshaller carries, and a derived one
// (total) that it must leave out.
class Specimen : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool flag MEMBER flag)
    Q_PROPERTY(short small MEMBER small)
    Q_PROPERTY(int count MEMBER count)
    Q_PROPERTY(uint ucount MEMBER ucount)
    Q_PROPERTY(qint64 big MEMBER big)
    Q_PROPERTY(quint64 ubig MEMBER ubig)
    Q_PROPERTY(float ratio MEMBER ratio)
    Q_PROPERTY(double amount MEMBER amount)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QDate day MEMBER day)
    Q_PROPERTY(QTime hour MEMBER hour)
    Q_PROPERTY(QDateTime moment MEMBER moment)
    Q_PROPERTY(QStringList names MEMBER names)
    Q_PROPERTY(QList<int> numbers MEMBER numbers)
    Q_PROPERTY(QList<QDate> days MEMBER days)
    Q_PROPERTY(QVariantList mixed MEMBER mixed)
    Q_PROPERTY(int total READ total)

  public:
    // The invokable default constructor is what lets the unmarshaller build a Specimen from its
    // class name; Sealed has none and is refused for that.
    Q_INVOKABLE Specimen() {}
    // total has only a READ accessor, so the marshaller must skip it and the unmarshaller must
    // reject it as an unknown property.
    int total() const { return count + small; }

    // These defaults are what a default object round-trips and what fields missing from the JSON
    // keep.
    bool flag = false;
    short small = 0;
    int count = 0;
    uint ucount = 0;
    qint64 big = 0;
    quint64 ubig = 0;
    float ratio = 0;
    double amount = 0;
    QString name;
    QDate day;
    QTime hour;
    QDateTime moment;
    QStringList names;
    QList<int> numbers;
    QList<QDate> days;
    QVariantList mixed;
};

// Known by name but without an invokable constructor.
class Sealed : public QObject {
    Q_OBJECT
    Q_PROPERTY(int count MEMBER count)

  public:
    int count = 0;
};

// Holds a kind that JSON cannot carry.
class Odd : public QObject {
    Q_OBJECT
    Q_PROPERTY(QSize size MEMBER size)

  public:
    Q_INVOKABLE Odd() {}
    // QSize has no JSON form, so marshalling Odd is expected to fail on this property.
    QSize size{1, 2};
};

} // namespace marshal_test

// Lets a failing check show JSON as text.
static void PrintTo(const QJsonValue &value, std::ostream *out) {
    *out << QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).toStdString();
}

namespace {

using marshal_test::Specimen;

// The class name as written in "type", namespace included.
const QString SpecimenClass = QStringLiteral("marshal_test::Specimen");

// Each property gets an edge value: type minimums, a ucount above the int range, ubig at the
// largest qint64 (the quint64 maximum is expected to fail), a float not exact in binary, text with
// accents, quotes and CR LF, a leap day, a time with milliseconds, null entries inside lists and a
// nested list. objectName is set only to show it is not carried.
std::unique_ptr<Specimen> filledSpecimen() {
    auto specimen = std::make_unique<Specimen>();
    specimen->setObjectName(QStringLiteral("not carried"));
    specimen->flag = true;
    specimen->small = std::numeric_limits<short>::min();
    specimen->count = -7;
    specimen->ucount = 4000000000u;
    specimen->big = std::numeric_limits<qint64>::min();
    specimen->ubig = std::numeric_limits<qint64>::max();
    specimen->ratio = 0.1f;
    specimen->amount = 1.0 / 3;
    specimen->name = QStringLiteral("Maçã \"verde\"\r\n");
    specimen->day = QDate(2024, 2, 29);
    specimen->hour = QTime(23, 59, 58, 999);
    specimen->moment = QDateTime(QDate(2024, 3, 10), QTime(12, 34, 56, 789));
    specimen->names = {QStringLiteral("a"), QString(), QStringLiteral("ç")};
    specimen->numbers = {3, -1, 0};
    specimen->days = {QDate(2000, 1, 1), QDate()};
    specimen->mixed = {1, 2.5, QStringLiteral("x"), true, QVariantList{7, QStringLiteral("y")}};
    return specimen;
}

// QDebug prints a QVariant with its type and value, so a failure message shows a kind mismatch as
// well as a value mismatch.
QString shown(const QVariant &value) {
    QString text;
    QDebug(&text) << value;
    return text;
}

// Starting at QObject's own property count skips objectName; every property the subclass declares,
// read-only total included, is compared through QVariant equality.
void expectSameFields(const QObject &expected, const QObject &actual) {
    const QMetaObject &meta = *expected.metaObject();
    for (int index = QObject::staticMetaObject.propertyCount(); index < meta.propertyCount();
         ++index) {
        const char *name = meta.property(index).name();
        EXPECT_TRUE(expected.property(name) == actual.property(name))
            << name << ": expected " << shown(expected.property(name)).toStdString() << ", got "
            << shown(actual.property(name)).toStdString();
    }
}

class JsonMarshalTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        qRegisterMetaType<Specimen *>();
        qRegisterMetaType<marshal_test::Sealed *>();
        qRegisterMetaType<marshal_test::Odd *>();
    }

    // The copy is a new object owned by the caller; the original is only read.
    static std::unique_ptr<QObject> roundTrip(const QObject &object) {
        return TJSONUnMarshal().Unmarshal(TJSONMarshal().Marshal(object));
    }

    // Any other exception escapes and fails the test; a missing throw yields a sentinel text that
    // cannot match an expected message.
    static QString conversionError(const QJsonValue &value) {
        try {
            TJSONUnMarshal().Unmarshal(value);
        } catch (const EConversionError &error) {
            return error.Message();
        }
        return QStringLiteral("(no error)");
    }
};

TEST_F(JsonMarshalTest, roundTrip_givesEqualObjectOfSameClassForEveryPropertyKind) {
    const std::unique_ptr<Specimen> original = filledSpecimen();
    const std::unique_ptr<QObject> copy = roundTrip(*original);

    // ASSERT ends the test here, since the field comparison assumes the copy is a Specimen.
    ASSERT_NE(qobject_cast<Specimen *>(copy.get()), nullptr);
    expectSameFields(*original, *copy);
    // objectName is not carried, so the copy keeps the empty default.
    EXPECT_EQ(copy->objectName(), QString());
}

// Null dates must stay null rather than turn into some valid date, and empty lists must stay
// empty.
TEST_F(JsonMarshalTest, roundTrip_defaultObject_keepsNullDatesAndEmptyLists) {
    const Specimen original;
    const std::unique_ptr<QObject> copy = roundTrip(original);

    expectSameFields(original, *copy);
    EXPECT_TRUE(copy->property("day").toDate().isNull());
    EXPECT_TRUE(copy->property("moment").toDateTime().isNull());
}

TEST_F(JsonMarshalTest, roundTrip_dateTimeKeepsInstantAndOffset) {
    const QDate date(2023, 12, 31);
    const QTime time(23, 0, 0, 5);
    // Local time, UTC, a fixed offset of 5 * 3600 + 1800 = 19800 seconds and a named zone are
    // tried; QDateTime equality compares instants only, so the offset is checked separately.
    for (const QDateTime &moment : {QDateTime(date, time), QDateTime(date, time, Qt::UTC),
                                    QDateTime(date, time, Qt::OffsetFromUTC, 5 * 3600 + 1800),
                                    QDateTime(date, time, QTimeZone("America/Sao_Paulo"))}) {
        SCOPED_TRACE(moment.toString(Qt::ISODateWithMs).toStdString());
        Specimen original;
        original.moment = moment;

        const QDateTime copied = roundTrip(original)->property("moment").toDateTime();

        EXPECT_EQ(copied, moment);
        EXPECT_EQ(copied.offsetFromUtc(), moment.offsetFromUtc());
    }
}

TEST_F(JsonMarshalTest, marshal_namesClassAndCarriesWritablePropertiesButNotObjectName) {
    // QJsonObject::keys() returns keys sorted, hence the alphabetical lists; objectName and total
    // must be absent, dates are ISO text, a local moment has no zone suffix, a null date in a list
    // becomes an empty string, and the qint64 minimum is kept as an exact integer.
    const QJsonObject layout = TJSONMarshal().Marshal(*filledSpecimen()).toObject();

    EXPECT_EQ(layout.keys(), (QStringList{"fields", "type"}));
    EXPECT_EQ(layout.value("type").toString(), SpecimenClass);
    const QJsonObject fields = layout.value("fields").toObject();
    EXPECT_EQ(fields.keys(), (QStringList{"amount", "big", "count", "day", "days", "flag", "hour",
                                          "mixed", "moment", "name", "names", "numbers", "ratio",
                                          "small", "ubig", "ucount"}));
    EXPECT_EQ(fields.value("day"), QJsonValue("2024-02-29"));
    EXPECT_EQ(fields.value("hour"), QJsonValue("23:59:58.999"));
    EXPECT_EQ(fields.value("moment"), QJsonValue("2024-03-10T12:34:56.789"));
    EXPECT_EQ(fields.value("days"), (QJsonArray{"2000-01-01", ""}));
    EXPECT_EQ(fields.value("big"), QJsonValue(std::numeric_limits<qint64>::min()));
}

// Each message names the property, the class and the QMetaType name of the value, which for
// quint64 is qulonglong.
TEST_F(JsonMarshalTest, marshal_valueThatJsonCannotCarry_raisesConversionErrorNamingProperty) {
    Specimen tooBig;
    tooBig.ubig = std::numeric_limits<quint64>::max();
    const marshal_test::Odd odd;

    for (const auto &[object, message] :
         {std::pair<const QObject *, QString>{
              &tooBig, "The value of property \"ubig\" of class \"marshal_test::Specimen\" (type "
                       "qulonglong) cannot be written as JSON"},
          {&odd, "The value of property \"size\" of class \"marshal_test::Odd\" (type QSize) "
                 "cannot be written as JSON"}}) {
        try {
            TJSONMarshal().Marshal(*object);
            // Reached only if Marshal returned instead of throwing.
            ADD_FAILURE() << "no error for " << object->metaObject()->className();
        } catch (const EConversionError &error) {
            EXPECT_EQ(error.Message(), message);
        }
    }
}

// Rejected in turn: values that are not objects, objects lacking a text "type" or an object
// "fields", an unknown class, a class without an invokable constructor, and fields naming an
// unknown, read-only or QObject-level property.
TEST_F(JsonMarshalTest, unmarshal_valueNotDescribingKnownMakeableClass_raisesConversionError) {
    const QJsonObject noFields;
    const struct {
        QJsonValue value;
        QString message;
    } cases[] = {
        {QJsonArray{1, 2},
         "Cannot make an object of the JSON value [1,2]: it is not a JSON object"},
        {5, "Cannot make an object of the JSON value 5: it is not a JSON object"},
        {"text", "Cannot make an object of the JSON value \"text\": it is not a JSON object"},
        {QJsonValue::Null, "Cannot make an object of the JSON value null: it is not a JSON object"},
        {QJsonObject{{"fields", noFields}},
         "Cannot make an object of a JSON object without a text \"type\" and an object "
         "\"fields\""},
        {QJsonObject{{"type", SpecimenClass}, {"fields", QJsonArray{}}},
         "Cannot make an object of a JSON object without a text \"type\" and an object "
         "\"fields\""},
        {QJsonObject{{"type", "marshal_test::Nope"}, {"fields", noFields}},
         "Unknown class \"marshal_test::Nope\""},
        {QJsonObject{{"type", "marshal_test::Sealed"}, {"fields", noFields}},
         "The class \"marshal_test::Sealed\" has no invokable constructor without arguments"},
        {QJsonObject{{"type", SpecimenClass}, {"fields", QJsonObject{{"color", 1}}}},
         "The class \"marshal_test::Specimen\" has no property \"color\""},
        {QJsonObject{{"type", SpecimenClass}, {"fields", QJsonObject{{"total", 1}}}},
         "The class \"marshal_test::Specimen\" has no property \"total\""},
        {QJsonObject{{"type", SpecimenClass}, {"fields", QJsonObject{{"objectName", "x"}}}},
         "The class \"marshal_test::Specimen\" has no property \"objectName\""},
    };
    for (const auto &[value, message] : cases)
        EXPECT_EQ(conversionError(value), message);
}

// No coercion is expected: 1 is not a bool, 70000 exceeds short's range of -32768 to 32767, 2.5 is
// not an int, text is not a number, -1 is not unsigned, a nonexistent day is not a QDate, a list
// fails on any wrong element, and a mixed list takes neither null nor objects.
TEST_F(JsonMarshalTest, unmarshal_wrongKindedProperty_raisesConversionErrorNamingIt) {
    const struct {
        const char *property;
        QJsonValue value;
        const char *type;
        const char *shownValue;
    } cases[] = {
        {"flag", 1, "bool", "1"},
        {"small", 70000, "short", "70000"},
        {"count", 2.5, "int", "2.5"},
        {"count", "7", "int", "\"7\""},
        {"ucount", -1, "uint", "-1"},
        {"ubig", -1, "qulonglong", "-1"},
        {"ratio", "0.5", "float", "\"0.5\""},
        {"name", 5, "QString", "5"},
        {"day", "2024-02-30", "QDate", "\"2024-02-30\""},
        {"hour", "25:00", "QTime", "\"25:00\""},
        {"moment", "yesterday", "QDateTime", "\"yesterday\""},
        {"names", QJsonArray{"a", 1}, "QStringList", "[\"a\",1]"},
        {"numbers", "1,2", "QList<int>", "\"1,2\""},
        {"numbers", QJsonArray{1, 2.5}, "QList<int>", "[1,2.5]"},
        {"days", QJsonArray{"2024-01-01", 5}, "QList<QDate>", "[\"2024-01-01\",5]"},
        {"mixed", QJsonArray{QJsonValue::Null}, "QVariantList", "[null]"},
        {"mixed", QJsonArray{QJsonObject{}}, "QVariantList", "[{}]"},
    };
    for (const auto &[property, value, type, shownValue] : cases) {
        // Each case is wrapped as a Specimen layout holding only the one bad field.
        const QJsonObject layout{{"type", SpecimenClass},
                                 {"fields", QJsonObject{{property, value}}}};
        EXPECT_EQ(conversionError(layout),
                  QStringLiteral("The property \"%1\" of class \"%2\" is of type %3 and cannot "
                                 "take the JSON value %4")
                      .arg(property, SpecimenClass, type, shownValue));
    }
}

TEST_F(JsonMarshalTest, unmarshal_missingFieldsKeepTheirDefaults) {
    // Only count is given, so every other field must keep the value a default Specimen has.
    const QJsonObject layout{{"type", SpecimenClass}, {"fields", QJsonObject{{"count", 42}}}};

    const std::unique_ptr<QObject> object = TJSONUnMarshal().Unmarshal(layout);

    Specimen expected;
    expected.count = 42;
    expectSameFields(expected, *object);
}

} // namespace

#include "test_json_marshal.moc"
