#pragma once
// A query on the connection: SQL text of lines, opened (every row fetched at
// once) or executed. A text with :NAME markers is prepared once and reused
// while the text stays the same.

#include "platform/TStrings.h"

#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <map>
#include <optional>
#include <vector>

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
    explicit TFDQuery(TFDConnection &connection);
    ~TFDQuery();
    TFDQuery(const TFDQuery &) = delete;
    TFDQuery &operator=(const TFDQuery &) = delete;

    TStrings SQL;

    void Open();
    void ExecSQL();

    int RecordCount() const { return int(rows_.size()); }
    bool Eof() const { return current_ >= rows_.size(); }
    void Next();
    TFDField FieldByName(const QString &name) const;

    TFDParam &ParamByName(const QString &name);

    void ReleaseStatement() { prepared_.reset(); }

  private:
    void SyncParams(const QString &text);
    void Prepare(const QString &text);

    TFDConnection &connection_;

    QStringList columns_;
    std::vector<std::vector<QVariant>> rows_;
    size_t current_ = 0;

    // The prepared statement and the text it belongs to.
    std::optional<QSqlQuery> prepared_;
    QString preparedText_;
    std::map<QString, TFDParam> params_;
    QStringList paramOrder_;
};
