// The one error the table layer raises: the engine's error number with its Portuguese text.
#pragma once

#include <QString>
#include <exception>
#include <string>

namespace dao {

// Numbers the layer raises; the names say what each means.
enum ErrorNumber : int {
    ErrObjectNotSet = 91,          // a handle that was never opened
    ErrInvalidUseOfNull = 94,      // a Null key value
    ErrInvalidArgument = 3001,     // an unknown comparison, too many key values
    ErrNoCurrentIndex = 3019,
    ErrUpdateWithoutEdit = 3020,
    ErrNoCurrentRecord = 3021,
    ErrDiskIO = 3043,              // a read or write of the file failed
    ErrDuplicateKey = 3022,
    ErrFileNotFound = 3024,
    ErrDiskFull = 3026,
    ErrReadOnly = 3027,
    ErrInvalidPath = 3044,
    ErrCannotOpenFile = 3051,      // in use, locked, no permission, or not writable
    ErrDatabaseDamaged = 3049,     // also: a file a killed writer left that cannot be recovered here
    ErrNullKey = 3058,             // Null in a PrimaryKey field
    ErrTableExists = 3010,
    ErrTableNotFound = 3078,
    ErrFieldTooSmall = 3163,
    ErrRecordDeleted = 3167,
    ErrDatabaseExists = 3204,
    ErrLocked = 3218,              // another connection holds the file while a read or write runs
    ErrNotSupported = 3251,
    ErrItemNotFound = 3265,
    ErrRequiredField = 3314,
    ErrValidationRule = 3317,      // a rule of the file (a trigger, a reference) refused the row
    ErrUnrecognizedFormat = 3343,
    ErrNumericOverflow = 3349,
    ErrObjectInvalid = 3420,       // a closed recordset or database
    ErrTypeConversion = 3421,
    ErrNotAnIndex = 3800,
};

class Error : public std::exception {
public:
    // sqliteCode: SQLite's extended result code behind the failure, 0 when it did not come from SQLite.
    Error(int number, QString description, int sqliteCode = 0, QString path = QString());
    // The standard text of the number, with %1 replaced by the argument; for a fault of the disk
    // (3026, 3043) the argument is its path as well.
    static Error make(int number, const QString &argument = QString(), int sqliteCode = 0);

    int Number() const { return number_; }
    const QString &Description() const { return description_; }
    int SqliteCode() const { return sqliteCode_; }
    // For a fault of the disk: the file or folder the disk refused, when it is known. The text of
    // a full disk names none, and the one who tells the user needs it.
    const QString &Path() const { return path_; }
    const char *what() const noexcept override { return utf8_.c_str(); }

private:
    int number_;
    int sqliteCode_;
    QString description_;
    QString path_;
    std::string utf8_;
};

// The standard Portuguese text of an error number ("" for a number the layer does not know),
// %1 standing for the name the error concerns.
QString standardDescription(int number);

} // namespace dao
