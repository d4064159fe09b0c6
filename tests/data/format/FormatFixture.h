#pragma once
// The small clinic databases kept in this folder, one made by each SQLCipher release the program
// is built with (sqlcipher3.mdb on Debian 12, sqlcipher4.mdb on Debian 13) and one made by the
// Windows build (windows-sqlcipher3.mdb). make-fixture.sh makes one with MakeFormatFixture.cpp;
// tst_fileformat.cpp reads and writes each. What they hold:
#include <QString>

#include "db/engine/Database.h"

namespace FormatFixture {

// The database key and the shipped passwords of an installation without a settings file.
inline const QString Key = QStringLiteral("qorvt");
inline const ShippedPasswords Passwords{QStringLiteral("1"), QStringLiteral("123")};

// One patient with one visit that has two bill 1 lines and one bill 2 line.
inline const QString PatientName = QStringLiteral("王芳");
inline constexpr qint64 VisitNumber = 1001;

}  // namespace FormatFixture
