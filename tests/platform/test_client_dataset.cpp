/*
 * Tests TClientDataSet: the order of notifications each operation fires, the state and current
 * record it leaves, navigation with Bof and Eof, text cut to the field size, number conversion,
 * field lookup and required-field messages. Names builds a dataset with a required five-character
 * NME labelled "Nome" and a float VAL, fills it, and only then hooks every notification into a
 * log. Run adds an exception's message to the same log, so a table case states its events and the
 * error that stops them as one list. Records reads back the posted rows without changing the log.
 */
#include "platform/dataset/ClientDataSet.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <utility>

static void PrintTo(const QString &text, std::ostream *os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

// A dataset of names (required, 5 characters) and amounts, filled with the
// given names, on its first record, logging every notification from then on.
struct Names {
    TClientDataSet ds;
    // Members are initialised in declaration order, so both fields are declared on ds before the
    // constructor opens it; declaring a field once open raises, as tested below.
    TStringField *name = ds.AddStringField("NME", 5);
    TFloatField *amount = ds.AddFloatField("VAL");
    QStringList log;

    explicit Names(const QStringList &names) {
        ds.setObjectName("cds_Nomes");
        // Required-field messages quote this label, e.g. "Field 'Nome' must have a value".
        name->SetDisplayLabel("Nome");
        name->SetRequired(true);
        ds.Open();
        for (const QString &text : names) {
            ds.Append();
            name->SetAsString(text);
            ds.Post();
        }
        // Leaves the first record current; Listen comes last, so neither the fill nor this move is
        // logged.
        ds.First();
        Listen();
    }

    void Listen() {
        const std::pair<TDataSetNotifyEvent TClientDataSet::*, const char *> events[] = {
            {&TClientDataSet::BeforeOpen, "BeforeOpen"},
            {&TClientDataSet::AfterOpen, "AfterOpen"},
            {&TClientDataSet::BeforeEdit, "BeforeEdit"},
            {&TClientDataSet::AfterEdit, "AfterEdit"},
            {&TClientDataSet::BeforePost, "BeforePost"},
            {&TClientDataSet::AfterPost, "AfterPost"},
            {&TClientDataSet::BeforeCancel, "BeforeCancel"},
            {&TClientDataSet::AfterCancel, "AfterCancel"},
            {&TClientDataSet::BeforeScroll, "BeforeScroll"},
            {&TClientDataSet::AfterScroll, "AfterScroll"},
        };
        for (const auto &[event, label] : events)
            ds.*event = [this, label](TDataSet *dataSet) {
                EXPECT_EQ(dataSet, &ds);
                log << label;
            };
    }

    // Runs the script, logging the message of an exception that stops it.
    void Run(const std::function<void(Names &)> &script) {
        try {
            script(*this);
        } catch (const Exception &e) {
            // Only Exception errors are caught; the message becomes the last log entry.
            log << e.Message();
        }
    }

    // The posted records in order; walking them logs nothing.
    QStringList Records() {
        if (!ds.Active())
            return {};
        // Cancel drops a pending insert or edit so that only posted records are read; the log is
        // set aside so this Cancel and the walk below leave it as the script left it.
        ds.Cancel();
        const QStringList kept = std::exchange(log, {});
        QStringList records;
        for (ds.First(); !ds.Eof(); ds.Next())
            records << name->AsString();
        // RecordCount must agree with the records walked from First to Eof.
        EXPECT_EQ(ds.RecordCount(), records.size());
        log = kept;
        return records;
    }
};

struct OperationCase {
    const char *what;
    QStringList before;
    std::function<void(Names &)> script;
    QStringList log;
    TDataSetState state;
    QString current;   // the name field right after the script
    QStringList after; // the posted records once a pending edit is cancelled
};

using enum TDataSetState;

const OperationCase operationCases[] = {
    {"reopening drops the records and opens empty",
     {"Ana"},
     [](Names &n) {
         n.ds.Close();
         n.ds.Open();
     },
     {"BeforeOpen", "AfterOpen"},
     dsBrowse,
     "",
     {}},
    {"append and post keeps the new record current",
     {"Ana"},
     [](Names &n) {
         // Append scrolls to the new record, so its scroll pair comes before the post pair.
         n.ds.Append();
         n.name->SetAsString("Bia");
         n.ds.Post();
     },
     {"BeforeScroll", "AfterScroll", "BeforePost", "AfterPost"},
     dsBrowse,
     "Bia",
     {"Ana", "Bia"}},
    {"append and cancel returns to the record before",
     {"Ana"},
     [](Names &n) {
         n.ds.Append();
         n.name->SetAsString("Bia");
         n.ds.Cancel();
     },
     {"BeforeScroll", "AfterScroll", "BeforeCancel", "AfterCancel"},
     dsBrowse,
     "Ana",
     {"Ana"}},
    {"insert places the record before the current one",
     {"Ana", "Bia"},
     [](Names &n) {
         n.ds.Next();
         // Next makes "Bia" current and Insert puts the new record before it, giving Ana, Eva,
         // Bia.
         n.ds.Insert();
         n.name->SetAsString("Eva");
         n.ds.Post();
     },
     {"BeforeScroll", "AfterScroll", "BeforeScroll", "AfterScroll", "BeforePost", "AfterPost"},
     dsBrowse,
     "Eva",
     {"Ana", "Eva", "Bia"}},
    {"edit and post changes the record",
     {"Ana"},
     [](Names &n) {
         n.ds.Edit();
         n.name->SetAsString("Eva");
         n.ds.Post();
     },
     {"BeforeEdit", "AfterEdit", "BeforePost", "AfterPost"},
     dsBrowse,
     "Eva",
     {"Eva"}},
    {"edit and cancel restores the record",
     {"Ana"},
     [](Names &n) {
         n.ds.Edit();
         n.name->SetAsString("Eva");
         n.ds.Cancel();
     },
     {"BeforeEdit", "AfterEdit", "BeforeCancel", "AfterCancel"},
     dsBrowse,
     "Ana",
     {"Ana"}},
    {"edit on an empty set inserts",
     {},
     [](Names &n) { n.ds.Edit(); },
     {"BeforeScroll", "AfterScroll"},
     dsInsert,
     "",
     {}},
    {"post without the required field is refused and keeps inserting",
     {},
     [](Names &n) {
         n.ds.Append();
         n.amount->SetAsFloat(1);
         // BeforePost has already fired when the empty NME is refused, so AfterPost never runs and
         // the record stays in insert state until Records cancels it.
         n.ds.Post();
     },
     {"BeforeScroll", "AfterScroll", "BeforePost", "Field 'Nome' must have a value"},
     dsInsert,
     "",
     {}},
    {"an emptied required field refuses post and keeps editing",
     {"Ana"},
     [](Names &n) {
         n.ds.Edit();
         n.name->SetAsString("");
         n.ds.Post();
     },
     {"BeforeEdit", "AfterEdit", "BeforePost", "Field 'Nome' must have a value"},
     dsEdit,
     "",
     {"Ana"}},
    {"moving posts a modified record first",
     {"Ana", "Bia"},
     [](Names &n) {
         n.ds.Edit();
         n.name->SetAsString("Eva");
         // Next posts the modified record before scrolling, so the post pair comes before the
         // scroll pair and the first record keeps "Eva".
         n.ds.Next();
     },
     {"BeforeEdit", "AfterEdit", "BeforePost", "AfterPost", "BeforeScroll", "AfterScroll"},
     dsBrowse,
     "Bia",
     {"Eva", "Bia"}},
    {"moving cancels an untouched new record first",
     {"Ana"},
     [](Names &n) {
         n.ds.Append();
         // A new record with no changes is cancelled, not posted, before First scrolls.
         n.ds.First();
     },
     {"BeforeScroll", "AfterScroll", "BeforeCancel", "AfterCancel", "BeforeScroll", "AfterScroll"},
     dsBrowse,
     "Ana",
     {"Ana"}},
    {"moving with a modified record that post refuses stays put",
     {"Ana"},
     [](Names &n) {
         n.ds.Append();
         n.amount->SetAsFloat(2);
         // Next tries to post the modified record first; the refusal stops the move, leaving no
         // scroll after the post attempt.
         n.ds.Next();
     },
     {"BeforeScroll", "AfterScroll", "BeforePost", "Field 'Nome' must have a value"},
     dsInsert,
     "",
     {"Ana"}},
    {"writing outside edit is refused",
     {"Ana"},
     [](Names &n) { n.name->SetAsString("Eva"); },
     {"cds_Nomes: Dataset not in edit or insert mode"},
     dsBrowse,
     "Ana",
     {"Ana"}},
    {"post outside edit is refused",
     {"Ana"},
     [](Names &n) { n.ds.Post(); },
     {"cds_Nomes: Dataset not in edit or insert mode"},
     dsBrowse,
     "Ana",
     {"Ana"}},
    {"appending to a closed dataset is refused",
     {"Ana"},
     [](Names &n) {
         n.ds.Close();
         // Close leaves the dataset inactive, the name reading empty, and Records returning
         // nothing.
         n.ds.Append();
     },
     {"cds_Nomes: Cannot perform this operation on a closed dataset"},
     dsInactive,
     "",
     {}},
};

TEST(ClientDataSet, operations_fireNotificationsInOrderAndKeepTheRecords) {
    // Each case builds its own Names, so no records or handlers carry over between cases.
    for (const OperationCase &c : operationCases) {
        SCOPED_TRACE(c.what);
        Names n(c.before);
        n.Run(c.script);
        EXPECT_EQ(n.log, c.log);
        EXPECT_EQ(n.ds.State(), c.state);
        EXPECT_EQ(n.name->AsString(), c.current);
        // Records comes last because it cancels any pending record.
        EXPECT_EQ(n.Records(), c.after);
    }
}

TEST(ClientDataSet, moves_scrollEvenAtTheEndsAndMarkBofAndEof) {
    struct Step {
        void (TClientDataSet::*move)();
        const char *current;
        bool bof;
        bool eof;
    };
    // An end is marked only after a move fails to pass it: the first Next reaches "Bia" with Eof
    // false, the second sets Eof, and the first Prior from there reaches "Ana" with Bof still
    // false.
    const Step steps[] = {
        {&TClientDataSet::Next, "Bia", false, false}, {&TClientDataSet::Next, "Bia", false, true},
        {&TClientDataSet::Next, "Bia", false, true},  {&TClientDataSet::Prior, "Ana", false, false},
        {&TClientDataSet::Prior, "Ana", true, false}, {&TClientDataSet::Prior, "Ana", true, false},
        {&TClientDataSet::Next, "Bia", false, false}, {&TClientDataSet::First, "Ana", true, false},
    };
    Names n({"Ana", "Bia"});
    // After the fill, First leaves Bof true before any move.
    EXPECT_TRUE(n.ds.Bof());
    int i = 0;
    for (const Step &step : steps) {
        SCOPED_TRACE(++i);
        n.log.clear();
        (n.ds.*step.move)();
        EXPECT_EQ(n.log, QStringList({"BeforeScroll", "AfterScroll"}));
        EXPECT_EQ(n.name->AsString(), step.current);
        EXPECT_EQ(n.ds.Bof(), step.bof);
        EXPECT_EQ(n.ds.Eof(), step.eof);
    }
}

TEST(ClientDataSet, emptySet_isAtBothEnds) {
    Names n({});
    EXPECT_TRUE(n.ds.Bof());
    EXPECT_TRUE(n.ds.Eof());
    // A cancelled append on an empty set leaves no record and both ends still marked.
    n.ds.Append();
    n.ds.Cancel();
    EXPECT_TRUE(n.ds.Bof());
    EXPECT_TRUE(n.ds.Eof());
    EXPECT_EQ(n.ds.RecordCount(), 0);
}

TEST(ClientDataSet, longerText_isCutToTheFieldSize) {
    const struct {
        int size; // 0: declared without a size
        QString text;
        QString kept;
    } cases[] = {
        {5, "Marta", "Marta"},     {5, "Mariana", "Maria"},
        {7, "Balança", "Balança"}, // seven characters, eight bytes
        {3, "Não", "Não"},         {0, "Controle de Qualidade da fruta", "Controle de Qualidad"},
    };
    // Sizes count characters, not UTF-8 bytes: "Balança" is kept whole at 7, "Mariana" is cut to
    // "Maria" at 5, and a field without a size keeps 20 characters, "Controle de Qualidad".
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        TClientDataSet ds;
        TStringField *field = c.size ? ds.AddStringField("TXT", c.size) : ds.AddStringField("TXT");
        ds.Open();
        ds.Append();
        field->SetAsString(c.text);
        ds.Post();
        EXPECT_EQ(field->AsString(), c.kept);
    }
}

TEST(ClientDataSet, numbersAsText_convertWithAFullStopOrRaise) {
    const struct {
        QString text;
        double value;
        QString shown;
        QString error;
    } cases[] = {
        {"20.5", 20.5, "20.5", ""},
        {"3", 3, "3", ""},
        {"", 0, "", ""},
        {"20,5", 0, "", "'20,5' is not a valid floating point value"},
        {"abc", 0, "", "'abc' is not a valid floating point value"},
    };
    // Only a full stop is read as the decimal separator, so "20,5" raises like "abc"; empty text
    // reads back as 0 and "".
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        TClientDataSet ds;
        TFloatField *field = ds.AddFloatField("VAL");
        ds.Open();
        ds.Append();
        try {
            field->SetAsString(c.text);
            EXPECT_TRUE(c.error.isEmpty());
        } catch (const EConvertError &e) {
            EXPECT_EQ(e.Message(), c.error);
        }
        // After a refused conversion the field keeps the empty value the appended record started
        // with.
        EXPECT_EQ(field->AsFloat(), c.value);
        EXPECT_EQ(field->AsString(), c.shown);
    }
}

TEST(ClientDataSet, textField_readsAsNumberOrRaises) {
    TClientDataSet ds;
    TStringField *field = ds.AddStringField("TXT", 10);
    ds.Open();
    ds.Append();
    // A text field stores a number as its text, "12.5", and reads it back; text that is not a
    // number raises on AsFloat.
    field->SetAsFloat(12.5);
    EXPECT_EQ(field->AsString(), "12.5");
    EXPECT_EQ(field->AsFloat(), 12.5);
    field->SetAsString("x");
    EXPECT_THROW(field->AsFloat(), EConvertError);
}

TEST(ClientDataSet, fields_areFoundByNameAndDeclaredOnlyWhileClosed) {
    Names n({});
    EXPECT_EQ(n.ds.FieldByName("VAL"), n.amount);
    EXPECT_EQ(n.ds.Fields(), QList<TField *>({n.name, n.amount}));
    try {
        n.ds.FieldByName("XYZ");
        ADD_FAILURE() << "no exception";
    } catch (const EDataSetError &e) {
        EXPECT_EQ(e.Message(), "cds_Nomes: Field 'XYZ' not found");
    }
    // Adding a field to an open dataset raises and leaves its fields unchanged.
    EXPECT_THROW(n.ds.AddFloatField("NEW"), EDataSetError);
    EXPECT_EQ(n.ds.Fields().size(), 2);
}

TEST(ClientDataSet, label_fallsBackToTheFieldName) {
    TClientDataSet ds;
    TFloatField *field = ds.AddFloatField("TEL_NUM");
    ds.AddStringField("NME")->SetRequired(true);
    // With no label set, the label is the field name, which is also what the required-field
    // message names.
    EXPECT_EQ(field->DisplayLabel(), "TEL_NUM");
    ds.Open();
    ds.Append();
    field->SetAsFloat(1);
    try {
        ds.Post();
        ADD_FAILURE() << "no exception";
    } catch (const EDataSetError &e) {
        EXPECT_EQ(e.Message(), "Field 'NME' must have a value");
    }
}

} // namespace
