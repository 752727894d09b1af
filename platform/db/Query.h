#pragma once
// A query on the connection: SQL text of lines, opened (every row fetched at
// once) or executed. A text with :NAME markers takes its values by name; the
// values stay set while the text stays the same.

#include "platform/TStrings.h"
#include "platform/db/Statement.h"

#include <QString>
#include <QVariant>
#include <map>

class TFDConnection;

class TFDField {
  public:
    explicit TFDField(QVariant value) : value_(std::move(value)) {}
    QString AsString() const { return value_.isNull() ? QString() : value_.toString(); }

  private:
    QVariant value_;
};

class TFDParam {
  public:
    void SetAsInteger(int value) { value_ = value; }
    void SetAsString(const QString &value) { value_ = value; }
    const QVariant &Value() const { return value_; }

  private:
    QVariant value_;
};

class TFDQuery {
  public:
    explicit TFDQuery(TFDConnection &connection) : connection_(connection) {}

    TStrings SQL;

    void Open();
    void ExecSQL();

    int RecordCount() const { return int(rows_.values.size()); }
    bool Eof() const { return current_ >= rows_.values.size(); }
    void Next();
    TFDField FieldByName(const QString &name) const;

    TFDParam &ParamByName(const QString &name);

  private:
    // The statement of the current text, with the values of its parameters.
    Statement Current();
    void SyncParams(const QString &text);

    TFDConnection &connection_;

    Rows rows_;
    size_t current_ = 0;

    // The text whose markers the parameters belong to.
    QString paramText_;
    ParamMarkers markers_;
    std::map<QString, TFDParam> params_;
};
