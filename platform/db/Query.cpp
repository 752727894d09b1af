#include "platform/db/Query.h"

#include "platform/db/Connection.h"
#include "platform/db/DatabaseError.h"

#include <QSqlRecord>

namespace {

// The :NAME markers of a text, in order, outside quoted texts and names.
QStringList ParamNames(const QString &text) {
    QStringList names;
    QChar quote;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char(':') && i + 1 < text.size() &&
                   (text[i + 1].isLetter() || text[i + 1] == QLatin1Char('_')) &&
                   (i == 0 || text[i - 1] != QLatin1Char(':'))) {
            qsizetype end = i + 1;
            while (end < text.size() &&
                   (text[end].isLetterOrNumber() || text[end] == QLatin1Char('_')))
                ++end;
            const QString name = text.mid(i + 1, end - i - 1);
            if (!names.contains(name, Qt::CaseInsensitive))
                names.append(name);
            i = end - 1;
        }
    }
    return names;
}

} // namespace

TFDQuery::TFDQuery(TFDConnection &connection) : connection_(connection) {
    connection_.Attach(this);
}

TFDQuery::~TFDQuery() {
    connection_.Detach(this);
}

void TFDQuery::Open() {
    columns_.clear();
    rows_.clear();
    current_ = 0;
    QSqlQuery q(connection_.Database());
    q.setForwardOnly(true);
    if (!q.exec(connection_.Translate(SQL.Text())))
        throw DatabaseError(q.lastError());
    const QSqlRecord record = q.record();
    for (int i = 0; i < record.count(); ++i)
        columns_.append(record.fieldName(i));
    while (q.next()) {
        std::vector<QVariant> row;
        row.reserve(size_t(record.count()));
        for (int i = 0; i < record.count(); ++i)
            row.push_back(q.value(i));
        rows_.push_back(std::move(row));
    }
    if (q.lastError().isValid())
        throw DatabaseError(q.lastError());
}

void TFDQuery::ExecSQL() {
    const QString text = SQL.Text();
    if (ParamNames(text).isEmpty()) {
        QSqlQuery q(connection_.Database());
        if (!q.exec(connection_.Translate(text)))
            throw DatabaseError(q.lastError());
        return;
    }
    Prepare(text);
    for (const QString &name : std::as_const(paramOrder_))
        prepared_->bindValue(QLatin1Char(':') + name, params_[name].Value());
    if (!prepared_->exec())
        throw DatabaseError(prepared_->lastError());
}

void TFDQuery::Next() {
    if (!Eof())
        ++current_;
}

TFDField TFDQuery::FieldByName(const QString &name) const {
    for (qsizetype i = 0; i < columns_.size(); ++i)
        if (columns_[i].compare(name, Qt::CaseInsensitive) == 0)
            return TFDField(Eof() ? QVariant() : rows_[current_][size_t(i)]);
    throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(name));
}

void TFDQuery::SyncParams(const QString &text) {
    if (text == preparedText_)
        return;
    // A new text: its markers make a new parameter list and a new statement.
    prepared_.reset();
    preparedText_ = text;
    paramOrder_ = ParamNames(text);
    params_.clear();
}

TFDParam &TFDQuery::ParamByName(const QString &name) {
    SyncParams(SQL.Text());
    for (const QString &known : std::as_const(paramOrder_))
        if (known.compare(name, Qt::CaseInsensitive) == 0)
            return params_[known];
    throw EDatabaseError(QStringLiteral("Parameter '%1' not found").arg(name));
}

void TFDQuery::Prepare(const QString &text) {
    SyncParams(text);
    QSqlDatabase db = connection_.Database();
    if (prepared_)
        return;
    prepared_.emplace(db);
    if (!prepared_->prepare(connection_.Translate(text))) {
        const QSqlError error = prepared_->lastError();
        prepared_.reset();
        throw DatabaseError(error);
    }
}
