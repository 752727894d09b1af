#pragma once
// A list of text lines, as the SQL text of a query and the parameter list of a
// connection are held.

#include <QString>
#include <QStringList>

class TStrings {
  public:
    void Clear() { lines_.clear(); }
    void Add(const QString &line) { lines_.append(line); }
    const QStringList &Lines() const { return lines_; }

    // The lines joined with a line break between them.
    QString Text() const { return lines_.join(QLatin1Char('\n')); }

    // The value of the first "name=value" line with this name, or empty.
    QString Value(const QString &name) const {
        const QString prefix = name + QLatin1Char('=');
        for (const QString &line : lines_)
            if (line.startsWith(prefix, Qt::CaseInsensitive))
                return line.mid(prefix.size());
        return {};
    }

  private:
    QStringList lines_;
};
