#pragma once
// The in-memory client dataset: a table of records held in memory, with one
// current record, an edit buffer and the notifications that a Delphi dataset
// user expects, in the order such a user expects them:
//
//   Open          BeforeOpen, AfterOpen (it opens empty, so no scroll)
//   Edit          BeforeEdit, AfterEdit; on an empty set it acts as Insert
//   Append/Insert BeforeScroll, AfterScroll (the new record becomes current)
//   Post          BeforePost, then the required check, then AfterPost
//   Cancel        BeforeCancel, AfterCancel
//   First/Next/Prior  BeforeScroll, AfterScroll, even where nothing moves
//
// Append, Insert, Edit's insert and the moves first leave edit or insert
// state: a modified record is posted, an untouched one is cancelled, each with
// its own notifications. A refused Post keeps the dataset in its state; Post
// outside edit or insert raises, Cancel there does nothing.
// Close drops every record and any pending edit, without notifications.
// A notification that throws stops the operation where it stands.

#include "platform/Exception.h"
#include "platform/dataset/Field.h"

#include <QList>
#include <QObject>
#include <QVariant>
#include <functional>
#include <vector>

class TClientDataSet;
// The only dataset kind of this platform.
using TDataSet = TClientDataSet;
using TDataSetNotifyEvent = std::function<void(TDataSet *DataSet)>;

enum class TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };

// A dataset operation that its state does not allow, or a record it refuses.
class EDataSetError : public Exception {
  public:
    using Exception::Exception;
};

class TClientDataSet : public QObject {
    Q_OBJECT
  public:
    explicit TClientDataSet(QObject *owner = nullptr);

    // Fields are declared while the dataset is closed.
    TStringField *AddStringField(const QString &fieldName, int size = TStringField::DefaultSize);
    TFloatField *AddFloatField(const QString &fieldName);
    const QList<TField *> &Fields() const { return fields_; }
    TField *FieldByName(const QString &fieldName) const;

    void Open();
    void Close();
    bool Active() const { return state_ != TDataSetState::dsInactive; }
    TDataSetState State() const { return state_; }

    void Append();
    void Insert();
    void Edit();
    void Post();
    void Cancel();

    void First();
    void Next();
    void Prior();
    bool Bof() const { return bof_; }
    bool Eof() const { return eof_; }
    // A closed dataset holds no records; an unposted record is not counted.
    int RecordCount() const { return static_cast<int>(records_.size()); }

    TDataSetNotifyEvent BeforeOpen, AfterOpen;
    TDataSetNotifyEvent BeforeEdit, AfterEdit;
    TDataSetNotifyEvent BeforePost, AfterPost;
    TDataSetNotifyEvent BeforeCancel, AfterCancel;
    TDataSetNotifyEvent BeforeScroll, AfterScroll;

  private:
    using Record = QList<QVariant>;
    friend class TField;

    QVariant FieldValue(int index) const;
    void SetFieldValue(int index, const QVariant &value);

    bool Editing() const {
        return state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert;
    }
    void BeginRecord(int position);
    void CheckActive() const;
    void CheckInactive() const;
    void CheckRequiredFields() const;
    void CheckBrowseMode();
    void EndEditing();
    void Notify(const TDataSetNotifyEvent &event);
    [[noreturn]] void Fail(const QString &message) const;

    QList<TField *> fields_;
    std::vector<Record> records_;
    TDataSetState state_ = TDataSetState::dsInactive;
    int current_ = -1; // -1 while there is no record
    bool bof_ = true;
    bool eof_ = true;
    Record buffer_;         // the record under edit or insert
    int insertAt_ = 0;      // where an inserted record goes when posted
    bool modified_ = false; // a field was written since Edit, Append or Insert
};
