/*
 * Implements the two field kinds over their dataset. Each field keeps only its column index and
 * hands reads and writes to the dataset, which picks the edit buffer or the stored record. String
 * and float fields convert through one pair of static helpers, so a number written as text and
 * read back goes through the same format both ways.
 */
#include "platform/dataset/Field.h"

#include "platform/Exception.h"
#include "platform/dataset/ClientDataSet.h"

namespace {
constexpr int FloatDisplayWidth = 10;
constexpr int FloatDigits = 15;
} // namespace

TField::TField(TClientDataSet *dataSet, int index, const QString &fieldName,
               Qt::Alignment alignment, int displayWidth)
    : QObject(dataSet), dataSet_(dataSet), index_(index), fieldName_(fieldName),
      alignment_(alignment), displayWidth_(displayWidth) {}

QString TField::DisplayLabel() const {
    return displayLabel_.isEmpty() ? fieldName_ : displayLabel_;
}

QVariant TField::Value() const {
    return dataSet_->FieldValue(index_);
}

void TField::SetValue(const QVariant &value) {
    dataSet_->SetFieldValue(index_, value);
}

// Numbers as text are locale-independent: a full stop before the decimals.
double TField::TextToFloat(const QString &text) {
    bool ok = false;
    // An empty or partly numeric text fails and raises: "1,5" and "12abc" both do.
    const double value = text.toDouble(&ok);
    if (!ok)
        throw EConvertError(QString("'%1' is not a valid floating point value").arg(text));
    return value;
}

QString TField::FloatToText(double value) {
    // Up to 15 significant digits in 'g' form, so 0.1 gives "0.1" and 1e20 gives "1e+20".
    return QString::number(value, 'g', FloatDigits);
}

TStringField::TStringField(TClientDataSet *dataSet, int index, const QString &fieldName, int size)
    : TField(dataSet, index, fieldName, Qt::AlignLeft, size), size_(size) {}

QString TStringField::AsString() const {
    return Value().toString();
}

void TStringField::SetAsString(const QString &text) {
    SetValue(text.isEmpty() ? QVariant() : QVariant(text.left(size_)));
}

double TStringField::AsFloat() const {
    return TextToFloat(AsString());
}

void TStringField::SetAsFloat(double value) {
    // The number is stored as text and then cut to the field's size: in a 5-character field
    // 3.14159 is kept as "3.141".
    SetAsString(FloatToText(value));
}

TFloatField::TFloatField(TClientDataSet *dataSet, int index, const QString &fieldName)
    : TField(dataSet, index, fieldName, Qt::AlignRight, FloatDisplayWidth) {}

QString TFloatField::AsString() const {
    const QVariant value = Value();
    // A field without a value gives an empty text rather than "0", the same text that leaves it
    // without a value when written.
    return value.isValid() ? FloatToText(value.toDouble()) : QString();
}

void TFloatField::SetAsString(const QString &text) {
    SetValue(text.isEmpty() ? QVariant() : QVariant(TextToFloat(text)));
}

double TFloatField::AsFloat() const {
    // An invalid QVariant converts to 0.0, so a float field without a value reads as 0.
    return Value().toDouble();
}

void TFloatField::SetAsFloat(double value) {
    SetValue(value);
}
