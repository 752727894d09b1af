/*
 * Implements the in-memory dataset as a vector of records, a current index and a separate edit
 * buffer. Append, Insert and Edit fill the buffer and switch state. Post copies the buffer into
 * the table and Cancel drops it, and both go through EndEditing, which returns to browse state.
 * Each move and each new record first goes through CheckBrowseMode, so a pending edit is settled
 * before the cursor changes. Failures go through Fail, which puts the dataset's object name in
 * front when it has one.
 */
#include "platform/dataset/ClientDataSet.h"

namespace {
const char *const SDataSetClosed = "Cannot perform this operation on a closed dataset";
const char *const SDataSetOpen = "Cannot perform this operation on an open dataset";
const char *const SNotEditing = "Dataset not in edit or insert mode";
const char *const SFieldNotFound = "Field '%1' not found";
const char *const SFieldRequired = "Field '%1' must have a value";
} // namespace

TClientDataSet::TClientDataSet(QObject *owner) : QObject(owner) {}

TStringField *TClientDataSet::AddStringField(const QString &fieldName, int size) {
    CheckInactive();
    // The field's index is its position in fields_ and so its column in every record; fields are
    // added only while closed, and a closed dataset holds no records.
    auto *field = new TStringField(this, fields_.size(), fieldName, size);
    fields_.append(field);
    return field;
}

TFloatField *TClientDataSet::AddFloatField(const QString &fieldName) {
    CheckInactive();
    auto *field = new TFloatField(this, fields_.size(), fieldName);
    fields_.append(field);
    return field;
}

TField *TClientDataSet::FieldByName(const QString &fieldName) const {
    for (TField *field : fields_)
        if (field->FieldName() == fieldName)
            return field;
    // Fail never returns, so no value is needed after it; the name comparison is case-sensitive.
    Fail(QString(SFieldNotFound).arg(fieldName));
}

void TClientDataSet::Open() {
    if (Active())
        return;
    Notify(BeforeOpen);
    state_ = TDataSetState::dsBrowse;
    Notify(AfterOpen);
}

void TClientDataSet::Close() {
    if (!Active())
        return;
    state_ = TDataSetState::dsInactive;
    records_.clear();
    buffer_.clear();
    current_ = -1;
    bof_ = eof_ = true;
    modified_ = false;
}

void TClientDataSet::Append() {
    CheckActive();
    CheckBrowseMode();
    Notify(BeforeScroll);
    // Once posted the record goes after the last one; until then current_ still names the old
    // record.
    BeginRecord(RecordCount());
    Notify(AfterScroll);
}

void TClientDataSet::Insert() {
    CheckActive();
    CheckBrowseMode();
    Notify(BeforeScroll);
    // On an empty table current_ is -1, so the record goes at 0; otherwise it takes the current
    // record's place and pushes that one down.
    BeginRecord(current_ < 0 ? 0 : current_);
    Notify(AfterScroll);
}

void TClientDataSet::Edit() {
    CheckActive();
    // Already in edit or insert state, the call does nothing and the buffer keeps its pending
    // values.
    if (state_ != TDataSetState::dsBrowse)
        return;
    if (records_.empty()) {
        Insert();
        return;
    }
    Notify(BeforeEdit);
    // The buffer is a copy, so the stored record changes only when Post writes it back, and Cancel
    // needs no undo.
    buffer_ = records_[current_];
    state_ = TDataSetState::dsEdit;
    modified_ = false;
    Notify(AfterEdit);
}

void TClientDataSet::Post() {
    if (!Editing())
        Fail(SNotEditing);
    Notify(BeforePost);
    // BeforePost runs before the check, so a handler can still fill a required field; a refusal
    // throws before any state change.
    CheckRequiredFields();
    if (state_ == TDataSetState::dsInsert) {
        records_.insert(records_.begin() + insertAt_, buffer_);
        // The posted record becomes current: inserting at 2 into 5 records gives 6 records with
        // current_ at 2.
        current_ = insertAt_;
    } else {
        records_[current_] = buffer_;
    }
    EndEditing();
    Notify(AfterPost);
}

void TClientDataSet::Cancel() {
    if (!Editing())
        return;
    Notify(BeforeCancel);
    EndEditing();
    Notify(AfterCancel);
}

void TClientDataSet::First() {
    CheckActive();
    CheckBrowseMode();
    Notify(BeforeScroll);
    current_ = records_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = records_.empty();
    Notify(AfterScroll);
}

void TClientDataSet::Next() {
    CheckActive();
    CheckBrowseMode();
    Notify(BeforeScroll);
    // At the last record Next does not move and only sets eof_: with 3 records and current_ at 2,
    // current_ stays 2.
    if (!eof_) {
        bof_ = false;
        if (current_ + 1 < RecordCount())
            ++current_;
        else
            eof_ = true;
    }
    Notify(AfterScroll);
}

void TClientDataSet::Prior() {
    CheckActive();
    CheckBrowseMode();
    Notify(BeforeScroll);
    if (!bof_) {
        eof_ = false;
        if (current_ > 0)
            --current_;
        else
            bof_ = true;
    }
    Notify(AfterScroll);
}

QVariant TClientDataSet::FieldValue(int index) const {
    // While editing, reads come from the buffer, so a field shows its unposted value.
    if (Editing())
        return buffer_[index];
    if (state_ == TDataSetState::dsBrowse && current_ >= 0)
        return records_[current_][index];
    return QVariant();
}

void TClientDataSet::SetFieldValue(int index, const QVariant &value) {
    if (!Editing())
        Fail(SNotEditing);
    buffer_[index] = value;
    // Any write, even of an unchanged value, marks the record modified, so CheckBrowseMode posts
    // rather than cancels it.
    modified_ = true;
}

// The new record is not in the table until it is posted.
void TClientDataSet::BeginRecord(int position) {
    // A QList of this size holds invalid QVariants, so every field of a new record starts without
    // a value.
    buffer_ = Record(fields_.size());
    insertAt_ = position;
    state_ = TDataSetState::dsInsert;
    modified_ = false;
    bof_ = eof_ = false;
}

void TClientDataSet::CheckActive() const {
    if (!Active())
        Fail(SDataSetClosed);
}

void TClientDataSet::CheckInactive() const {
    if (Active())
        Fail(SDataSetOpen);
}

// The message names the field as the user sees it, so it carries no dataset name.
void TClientDataSet::CheckRequiredFields() const {
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_[i]->Required() && !buffer_[i].isValid())
            throw EDataSetError(QString(SFieldRequired).arg(fields_[i]->DisplayLabel()));
}

void TClientDataSet::CheckBrowseMode() {
    if (!Editing())
        return;
    // A written record is posted and may throw on a missing required field, which stops the move
    // before its BeforeScroll.
    if (modified_)
        Post();
    else
        Cancel();
}

void TClientDataSet::EndEditing() {
    buffer_.clear();
    state_ = TDataSetState::dsBrowse;
    modified_ = false;
    // Both flags come from emptiness alone: true on an empty table, false otherwise, whatever the
    // cursor's position.
    bof_ = eof_ = records_.empty();
}

void TClientDataSet::Notify(const TDataSetNotifyEvent &event) {
    if (event)
        event(this);
}

void TClientDataSet::Fail(const QString &message) const {
    throw EDataSetError(objectName().isEmpty() ? message : objectName() + ": " + message);
}
