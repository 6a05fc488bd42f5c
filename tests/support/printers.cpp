#include "tests/support/printers.h"

#include <cstdio>

void PrintTo(const QString& value, std::ostream* os)
{
    if (value.isNull()) {
        *os << "null QString";
        return;
    }
    *os << '"' << value.toUtf8().toStdString() << '"';
}

void PrintTo(const QByteArray& value, std::ostream* os)
{
    *os << '"';
    for (const char ch : value) {
        const auto b = static_cast<unsigned char>(ch);
        if (b == '"' || b == '\\') {
            *os << '\\' << ch;
        } else if (b >= 0x20 && b < 0x7F) {
            *os << ch;
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", b);
            *os << buf;
        }
    }
    *os << '"';
}

void PrintTo(const QStringList& value, std::ostream* os)
{
    *os << '{';
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (i > 0)
            *os << ", ";
        PrintTo(value.at(i), os);
    }
    *os << '}';
}
