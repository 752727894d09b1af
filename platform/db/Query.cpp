/*
 * Runs the query's current text on the connection and keeps parameter values by marker name until
 * the text changes. Current builds the Statement with its values in first-marker order, and a name
 * never set goes as a null.
 */
#include "platform/db/Query.h"

#include "platform/db/Connection.h"

void TFDQuery::Open() {
    // Cleared first, so that if Execute throws, the query reads as empty and at Eof.
    rows_ = {};
    current_ = 0;
    rows_ = connection_.Execute(Current());
}

void TFDQuery::ExecSQL() {
    connection_.Execute(Current());
}

void TFDQuery::Next() {
    if (!Eof())
        ++current_;
}

TFDField TFDQuery::FieldByName(const QString &name) const {
    for (qsizetype i = 0; i < rows_.columns.size(); ++i)
        if (rows_.columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return TFDField(Eof() ? QVariant() : rows_.values[current_][size_t(i)]);
    throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(name));
}

TFDParam &TFDQuery::ParamByName(const QString &name) {
    SyncParams(SQL.Text());
    // The marker's own spelling is the key, whatever case the caller used.
    for (const QString &known : std::as_const(markers_.names))
        if (known.compare(name, Qt::CaseInsensitive) == 0)
            return params_[known];
    throw EDatabaseError(QStringLiteral("Parameter '%1' not found").arg(name));
}

void TFDQuery::SyncParams(const QString &text) {
    if (text == paramText_)
        return;
    // A new text: its markers make a new parameter list.
    paramText_ = text;
    markers_ = FindParamMarkers(text);
    params_.clear();
}

Statement TFDQuery::Current() {
    const QString text = SQL.Text();
    SyncParams(text);
    Statement statement{text, markers_, {}};
    for (const QString &name : std::as_const(markers_.names))
        statement.values.append(params_[name].Value());
    return statement;
}
