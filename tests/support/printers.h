#pragma once
// GoogleTest printers for Qt's string types, so that a failed EXPECT_EQ on QString shows the text
// instead of the object's bytes. They live in the global namespace, the namespace of the types,
// where GoogleTest's argument-dependent lookup finds them. Every test binary includes this header
// through its precompiled header list, so that no source sees GoogleTest's default printer for
// these types.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

// The text as quoted UTF-8 ("Ankara"); a null string prints as null.
void PrintTo(const QString& value, std::ostream* os);
// The bytes quoted, with bytes outside printable ASCII as \xNN escapes.
void PrintTo(const QByteArray& value, std::ostream* os);
// The strings in braces, each as PrintTo(QString) prints it.
void PrintTo(const QStringList& value, std::ostream* os);

namespace testing::internal {

// A string literal compared with a QString or QByteArray prints as text, as GoogleTest does for
// one compared with std::string, instead of as a pointer. QString takes a literal as UTF-8.
#define VT_FORMAT_C_STRING_AS_QT(CharType, QtType)                          \
    template <>                                                             \
    class FormatForComparison<CharType*, QtType> {                          \
    public:                                                                 \
        static std::string Format(CharType* value)                          \
        {                                                                   \
            return value ? ::testing::PrintToString(QtType(value))          \
                         : ::testing::PrintToString(static_cast<const void*>(value)); \
        }                                                                   \
    }

VT_FORMAT_C_STRING_AS_QT(char, QString);
VT_FORMAT_C_STRING_AS_QT(const char, QString);
VT_FORMAT_C_STRING_AS_QT(char, QByteArray);
VT_FORMAT_C_STRING_AS_QT(const char, QByteArray);

#undef VT_FORMAT_C_STRING_AS_QT

}  // namespace testing::internal
