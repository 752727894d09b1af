#pragma once
// The exception family that the tool's handlers catch: every failure that a
// user reads carries its text here.

#include <QString>
#include <exception>
#include <stdexcept>

class Exception : public std::runtime_error {
  public:
    explicit Exception(const QString &message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString &Message() const { return message_; }

  private:
    QString message_;
};

// A statement or a connection failed; the message is the database's own text.
class EDatabaseError : public Exception {
  public:
    using Exception::Exception;
};

// A text could not be read as a number.
class EConvertError : public Exception {
  public:
    using Exception::Exception;
};

// An object could not be turned into JSON or back.
class EConversionError : public Exception {
  public:
    using Exception::Exception;
};

// A file could not be opened, created, written or closed.
class EInOutError : public Exception {
  public:
    using Exception::Exception;
};

// The text that a user reads of any failure: the tool's own, or what went
// wrong in the standard library (an allocation that failed, say).
QString MessageOf(const std::exception &e);
