#pragma once
// Field objects of the in-memory client dataset: one column each, reading and
// writing the dataset's current record.

#include <QObject>
#include <QString>
#include <QVariant>

class TClientDataSet;

class TField : public QObject {
    Q_OBJECT
  public:
    const QString &FieldName() const { return fieldName_; }
    // Without a label of its own a field shows its name.
    QString DisplayLabel() const;
    void SetDisplayLabel(const QString &label) { displayLabel_ = label; }
    Qt::Alignment Alignment() const { return alignment_; }
    void SetAlignment(Qt::Alignment alignment) { alignment_ = alignment; }
    int DisplayWidth() const { return displayWidth_; }
    void SetDisplayWidth(int width) { displayWidth_ = width; }
    // A required field without a value refuses Post.
    bool Required() const { return required_; }
    void SetRequired(bool required) { required_ = required; }

    // Reads give "" and 0 where the field holds no value. Writes need the
    // dataset in edit or insert state; a text that is not a number raises
    // EConvertError.
    virtual QString AsString() const = 0;
    virtual void SetAsString(const QString &text) = 0;
    virtual double AsFloat() const = 0;
    virtual void SetAsFloat(double value) = 0;

  protected:
    TField(TClientDataSet *dataSet, int index, const QString &fieldName, Qt::Alignment alignment,
           int displayWidth);
    // An invalid QVariant is a field without a value.
    QVariant Value() const;
    void SetValue(const QVariant &value);
    static double TextToFloat(const QString &text);
    static QString FloatToText(double value);

  private:
    TClientDataSet *dataSet_;
    int index_;
    QString fieldName_;
    QString displayLabel_;
    Qt::Alignment alignment_;
    int displayWidth_;
    bool required_ = false;
};

// Text of at most Size characters; a longer text is cut to Size, and an empty
// text leaves the field without a value.
class TStringField : public TField {
    Q_OBJECT
  public:
    static constexpr int DefaultSize = 20;

    int Size() const { return size_; }
    QString AsString() const override;
    void SetAsString(const QString &text) override;
    double AsFloat() const override;
    void SetAsFloat(double value) override;

  private:
    friend class TClientDataSet;
    TStringField(TClientDataSet *dataSet, int index, const QString &fieldName, int size);
    int size_;
};

// A double; an empty text written into it leaves the field without a value.
class TFloatField : public TField {
    Q_OBJECT
  public:
    QString AsString() const override;
    void SetAsString(const QString &text) override;
    double AsFloat() const override;
    void SetAsFloat(double value) override;

  private:
    friend class TClientDataSet;
    TFloatField(TClientDataSet *dataSet, int index, const QString &fieldName);
};
