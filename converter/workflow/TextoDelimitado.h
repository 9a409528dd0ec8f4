// The payroll side files' delimited text, as the payroll runtime's Input # and Write # read and
// write it: items separated by commas or line ends (CR, LF or CR LF), an item enclosed in double
// quotes read without them (line ends inside the quotes belong to the item), blanks around an
// unquoted item dropped, a line without items skipped. Lines carry no meaning, only the order.
#pragma once

#include <QString>
#include <optional>

namespace workflow {

class LeitorItens {
public:
    explicit LeitorItens(QString texto) : texto_(std::move(texto)) {}
    // The next item; nothing past the last one.
    std::optional<QString> Proximo();
    // The next item, or the empty text past the last one.
    QString ProximoOuVazio() { return Proximo().value_or(QString()); }
    // The text after the last item read and its separator, as it stands in the file.
    QString Resto() const { return texto_.mid(pos_); }

private:
    QString texto_;
    qsizetype pos_ = 0;
};

// An item read as a 16-bit whole number: #TRUE# is -1, #FALSE# 0, any other text its leading
// number brought to the nearest whole number (a half to the even one); nothing outside the range.
std::optional<qint16> ItemInteiro(const QString &item);

// The item as a line of a file written item by item: enclosed in double quotes, or, for an item
// that holds a double quote (one that was read unquoted), as it stands. Nothing when no form
// reads back as the same item.
std::optional<QString> ItemEscrito(const QString &item);

} // namespace workflow
