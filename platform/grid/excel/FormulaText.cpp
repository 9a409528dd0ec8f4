// A small tokenizer and precedence-climbing parser shared by both directions. References,
// names, numbers, errors and array constants are carried as the text they were written in;
// only operators, literals and function calls are rewritten.
#include "grid/excel/FormulaText.h"

#include <QStringList>
#include <algorithm>
#include <memory>
#include <vector>

namespace grid::excel {

namespace {

enum class Tok { Number, String, Word, Error, Array, Op, LParen, RParen, Comma, End };

struct Token {
    Tok kind;
    QString text;
};

bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('.') || c == QLatin1Char('$') ||
           c == QLatin1Char('\\') || c == QLatin1Char('?');
}

struct ParseError {};

std::vector<Token> tokenize(const QString &s) {
    std::vector<Token> out;
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('"')) {
            QString t;
            ++i;
            for (;;) {
                if (i >= n) throw ParseError{};
                if (s[i] == QLatin1Char('"')) {
                    if (i + 1 < n && s[i + 1] == QLatin1Char('"')) {
                        t += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                t += s[i++];
            }
            out.push_back({Tok::String, t});
        } else if (c == QLatin1Char('#')) {
            static const char *errors[] = {"#NULL!", "#DIV/0!", "#VALUE!", "#REF!", "#NAME?", "#NUM!", "#N/A",
                                           "#GETTING_DATA"};
            bool found = false;
            for (const char *e : errors) {
                const QLatin1String el(e);
                if (s.mid(i, el.size()).compare(el, Qt::CaseInsensitive) == 0) {
                    out.push_back({Tok::Error, QString(el)});
                    i += el.size();
                    found = true;
                    break;
                }
            }
            if (!found) throw ParseError{};
        } else if (c == QLatin1Char('{')) {
            const qsizetype end = s.indexOf(QLatin1Char('}'), i);
            if (end < 0) throw ParseError{};
            out.push_back({Tok::Array, s.mid(i, end - i + 1)});
            i = end + 1;
        } else if (c == QLatin1Char('\'')) { // a quoted sheet name, then "!" and a reference
            qsizetype j = i + 1;
            for (;;) {
                if (j >= n) throw ParseError{};
                if (s[j] == QLatin1Char('\'')) {
                    if (j + 1 < n && s[j + 1] == QLatin1Char('\'')) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            if (j + 1 >= n || s[j + 1] != QLatin1Char('!')) throw ParseError{};
            j += 2;
            while (j < n && (isWordChar(s[j]) || s[j] == QLatin1Char(':'))) ++j;
            out.push_back({Tok::Word, s.mid(i, j - i)});
            i = j;
        } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && s[i + 1].isDigit())) {
            qsizetype j = i;
            while (j < n && (s[j].isDigit() || s[j] == QLatin1Char('.'))) ++j;
            if (j < n && (s[j] == QLatin1Char('E') || s[j] == QLatin1Char('e'))) {
                qsizetype k = j + 1;
                if (k < n && (s[k] == QLatin1Char('+') || s[k] == QLatin1Char('-'))) ++k;
                if (k < n && s[k].isDigit()) {
                    while (k < n && s[k].isDigit()) ++k;
                    j = k;
                }
            }
            if (j < n && (s[j] == QLatin1Char(':') || s[j].isLetter() || s[j] == QLatin1Char('$'))) {
                // a row range (1:3) or a name that starts with digits: read it as a word
                while (j < n && (isWordChar(s[j]) || s[j] == QLatin1Char(':'))) ++j;
                out.push_back({Tok::Word, s.mid(i, j - i)});
            } else {
                out.push_back({Tok::Number, s.mid(i, j - i)});
            }
            i = j;
        } else if (isWordChar(c)) {
            qsizetype j = i;
            while (j < n && (isWordChar(s[j]) || s[j] == QLatin1Char(':') || s[j] == QLatin1Char('!'))) {
                if (s[j] == QLatin1Char(':') && (j + 1 >= n || !isWordChar(s[j + 1]))) break;
                ++j;
            }
            out.push_back({Tok::Word, s.mid(i, j - i)});
            i = j;
        } else if (c == QLatin1Char('(')) {
            out.push_back({Tok::LParen, QStringLiteral("(")});
            ++i;
        } else if (c == QLatin1Char(')')) {
            out.push_back({Tok::RParen, QStringLiteral(")")});
            ++i;
        } else if (c == QLatin1Char(',') || c == QLatin1Char(';')) {
            out.push_back({Tok::Comma, QStringLiteral(",")});
            ++i;
        } else if (c == QLatin1Char('<') || c == QLatin1Char('>')) {
            if (i + 1 < n && (s[i + 1] == QLatin1Char('=') || (c == QLatin1Char('<') && s[i + 1] == QLatin1Char('>')))) {
                out.push_back({Tok::Op, s.mid(i, 2)});
                i += 2;
            } else {
                out.push_back({Tok::Op, QString(c)});
                ++i;
            }
        } else if (QStringLiteral("+-*/^&=%").contains(c)) {
            out.push_back({Tok::Op, QString(c)});
            ++i;
        } else {
            throw ParseError{};
        }
    }
    out.push_back({Tok::End, {}});
    return out;
}

struct Node {
    enum Kind { Leaf, String, Bool, Func, Unary, Binary, Percent, Paren, Missing } kind = Leaf;
    QString text; // leaf text, function name or operator
    std::vector<std::unique_ptr<Node>> kids;
};
using NodeP = std::unique_ptr<Node>;

NodeP make(Node::Kind k, QString text = {}) {
    auto n = std::make_unique<Node>();
    n->kind = k;
    n->text = std::move(text);
    return n;
}

int binaryPrecedence(const QString &op) {
    if (op == QLatin1String("=") || op == QLatin1String("<>") || op == QLatin1String("<") ||
        op == QLatin1String(">") || op == QLatin1String("<=") || op == QLatin1String(">="))
        return 1;
    if (op == QLatin1String("&")) return 2;
    if (op == QLatin1String("+") || op == QLatin1String("-")) return 3;
    if (op == QLatin1String("*") || op == QLatin1String("/")) return 4;
    if (op == QLatin1String("^")) return 5;
    return -1;
}

class Parser {
public:
    explicit Parser(std::vector<Token> toks) : t_(std::move(toks)) {}
    NodeP parseAll() {
        NodeP n = expr(1);
        if (peek().kind != Tok::End) throw ParseError{};
        return n;
    }

private:
    const Token &peek() const { return t_[pos_]; }
    Token next() { return t_[pos_++]; }

    // Every binary operator of Excel is left-associative.
    NodeP expr(int minPrec) {
        NodeP left = unary();
        for (;;) {
            const Token &op = peek();
            if (op.kind != Tok::Op) break;
            const int p = binaryPrecedence(op.text);
            if (p < minPrec) break;
            next();
            NodeP right = expr(p + 1);
            NodeP b = make(Node::Binary, op.text);
            b->kids.push_back(std::move(left));
            b->kids.push_back(std::move(right));
            left = std::move(b);
        }
        return left;
    }

    // Unary signs bind tighter than "^" (-2^2 is 4), "%" tighter still. Nesting is bounded
    // (Excel itself allows 64 levels) so a hostile file cannot exhaust the stack.
    NodeP unary() {
        if (++depth_ > kMaxDepth) throw ParseError{};
        struct Leave {
            int &d;
            ~Leave() { --d; }
        } leave{depth_};
        if (peek().kind == Tok::Op && (peek().text == QLatin1String("-") || peek().text == QLatin1String("+"))) {
            NodeP u = make(Node::Unary, next().text);
            u->kids.push_back(unary());
            return u;
        }
        NodeP p = primary();
        while (peek().kind == Tok::Op && peek().text == QLatin1String("%")) {
            next();
            NodeP pc = make(Node::Percent);
            pc->kids.push_back(std::move(p));
            p = std::move(pc);
        }
        return p;
    }

    NodeP primary() {
        Token tk = next();
        switch (tk.kind) {
        case Tok::Number:
        case Tok::Error:
        case Tok::Array: return make(Node::Leaf, tk.text);
        case Tok::String: return make(Node::String, tk.text);
        case Tok::LParen: {
            NodeP inner = expr(1);
            if (next().kind != Tok::RParen) throw ParseError{};
            NodeP p = make(Node::Paren);
            p->kids.push_back(std::move(inner));
            return p;
        }
        case Tok::Word: {
            if (peek().kind == Tok::LParen) {
                next();
                NodeP f = make(Node::Func, tk.text);
                if (peek().kind == Tok::RParen) {
                    next();
                    return f;
                }
                for (;;) {
                    if (peek().kind == Tok::Comma || peek().kind == Tok::RParen) f->kids.push_back(make(Node::Missing));
                    else f->kids.push_back(expr(1));
                    const Token sep = next();
                    if (sep.kind == Tok::RParen) break;
                    if (sep.kind != Tok::Comma) throw ParseError{};
                }
                return f;
            }
            if (tk.text.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0) return make(Node::Bool, QStringLiteral("TRUE"));
            if (tk.text.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0) return make(Node::Bool, QStringLiteral("FALSE"));
            return make(Node::Leaf, tk.text);
        }
        default: throw ParseError{};
        }
    }

    static constexpr int kMaxDepth = 256;
    std::vector<Token> t_;
    std::size_t pos_ = 0;
    int depth_ = 0;
};

QString quoted(const QString &s) {
    QString q = s;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// References keep their sheet part as written; the cell part is upper-cased.
QString referenceText(const QString &t) {
    const qsizetype bang = t.lastIndexOf(QLatin1Char('!'));
    if (bang < 0) return t.toUpper();
    return t.left(bang + 1) + t.mid(bang + 1).toUpper();
}

enum class Target { Grid, Excel, ExcelAsIs };

// Excel's own limit; longer texts are not formulas any spreadsheet wrote.
constexpr qsizetype kMaxFormulaLength = 8192;

// Moves one part of a reference ("$A1", "B", "12"); false when it leaves the sheet.
bool shiftPart(QString &part, int dcol, int drow) {
    qsizetype i = 0;
    const bool colAbs = i < part.size() && part[i] == QLatin1Char('$');
    if (colAbs) ++i;
    const qsizetype colStart = i;
    while (i < part.size() && part[i].isLetter() && part[i].unicode() < 128) ++i;
    const QString letters = part.mid(colStart, i - colStart).toUpper();
    bool rowAbs = i < part.size() && part[i] == QLatin1Char('$');
    if (rowAbs) ++i;
    const QString digits = part.mid(i);
    for (QChar c : digits)
        if (!c.isDigit()) return true; // not a reference part: a name, left alone
    if (letters.size() > 3 || (letters.isEmpty() && digits.isEmpty())) return true;
    if (letters.isEmpty() && colAbs) rowAbs = true; // "$12": the "$" belongs to the row
    QString out;
    if (!letters.isEmpty()) {
        int col = 0;
        for (QChar c : letters) col = col * 26 + (c.unicode() - 'A' + 1);
        if (!colAbs) col += dcol;
        if (col < 1 || col > 16384) return false;
        QString l;
        for (int n = col; n > 0; n = (n - 1) / 26) l.prepend(QChar('A' + (n - 1) % 26));
        out += (colAbs ? QStringLiteral("$") : QString()) + l;
    }
    if (!digits.isEmpty()) {
        qint64 row = digits.toLongLong();
        if (!rowAbs) row += drow;
        if (row < 1 || row > 1048576) return false;
        out += (rowAbs ? QStringLiteral("$") : QString()) + QString::number(row);
    }
    part = out;
    return true;
}

// A reference with an optional sheet part and one or two parts; a lone column or row is a
// reference only inside a range ("A:A", "1:3"), otherwise it is a name and stays.
QString shiftReference(const QString &t, int dcol, int drow) {
    const qsizetype bang = t.lastIndexOf(QLatin1Char('!'));
    const QString sheet = bang < 0 ? QString() : t.left(bang + 1);
    QStringList parts = t.mid(bang + 1).split(QLatin1Char(':'));
    if (parts.size() > 2) return t;
    if (parts.size() == 1) {
        const QString &p = parts[0];
        const bool hasLetter = std::any_of(p.begin(), p.end(), [](QChar c) { return c.isLetter(); });
        const bool hasDigit = std::any_of(p.begin(), p.end(), [](QChar c) { return c.isDigit(); });
        if (!hasLetter || !hasDigit || !p.back().isDigit()) return t;
    }
    for (QString &p : parts)
        if (!shiftPart(p, dcol, drow)) return QStringLiteral("#REF!");
    return sheet + parts.join(QLatin1Char(':'));
}

class Writer {
public:
    explicit Writer(Target target, int dcol = 0, int drow = 0) : target_(target), dcol_(dcol), drow_(drow) {}

    QString write(const Node &n) {
        switch (n.kind) {
        case Node::Leaf:
            if (dcol_ || drow_) return referenceText(shiftReference(n.text, dcol_, drow_));
            return referenceText(n.text);
        case Node::String: return quoted(n.text);
        case Node::Missing: return {};
        case Node::Bool: return target_ == Target::Grid ? n.text + QStringLiteral("()") : n.text;
        case Node::Paren: return QLatin1Char('(') + write(*n.kids[0]) + QLatin1Char(')');
        case Node::Unary: return n.text + write(*n.kids[0]);
        case Node::Percent:
            return target_ == Target::Grid ? QLatin1Char('(') + write(*n.kids[0]) + QStringLiteral("/100)")
                                           : write(*n.kids[0]) + QLatin1Char('%');
        case Node::Binary:
            if (n.text == QLatin1String("&") && target_ == Target::Grid) {
                std::vector<const Node *> parts;
                flattenConcat(n, parts);
                QString out = QStringLiteral("CONCATENATE(");
                for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? QStringLiteral(",") : QString()) + write(*parts[i]);
                return out + QLatin1Char(')');
            }
            return write(*n.kids[0]) + n.text + write(*n.kids[1]);
        case Node::Func: return function(n);
        }
        return {};
    }

private:
    static void flattenConcat(const Node &n, std::vector<const Node *> &out) {
        if (n.kind == Node::Binary && n.text == QLatin1String("&")) {
            flattenConcat(*n.kids[0], out);
            flattenConcat(*n.kids[1], out);
        } else {
            out.push_back(&n);
        }
    }

    QString args(const Node &n, std::size_t from = 0) {
        QString out;
        for (std::size_t i = from; i < n.kids.size(); ++i) out += (i > from ? QStringLiteral(",") : QString()) + write(*n.kids[i]);
        return out;
    }

    QString arg(const Node &n, std::size_t i) {
        if (i >= n.kids.size()) throw ParseError{};
        return QLatin1Char('(') + write(*n.kids[i]) + QLatin1Char(')');
    }

    QString function(const Node &n) {
        QString name = n.text.toUpper();
        if (target_ == Target::Grid) {
            for (const char *prefix : {"_XLFN.", "_XLWS."})
                if (name.startsWith(QLatin1String(prefix))) name = name.mid(int(qstrlen(prefix)));
            return name + QLatin1Char('(') + args(n) + QLatin1Char(')');
        }
        if (target_ == Target::ExcelAsIs) return n.text + QLatin1Char('(') + args(n) + QLatin1Char(')');
        // The grid's own functions, as the Excel expressions of their definitions.
        if (name == QLatin1String("ADD")) return QStringLiteral("SUM(") + args(n) + QLatin1Char(')');
        if (name == QLatin1String("PMTXL")) return QStringLiteral("PMT(") + args(n) + QLatin1Char(')');
        if (name == QLatin1String("NEG") && n.kids.size() == 1) return QStringLiteral("(-") + arg(n, 0) + QLatin1Char(')');
        if (name == QLatin1String("INVERSE") && n.kids.size() == 1) return QStringLiteral("(1/") + arg(n, 0) + QLatin1Char(')');
        if (name == QLatin1String("SQUARE") && n.kids.size() == 1) return QStringLiteral("(") + arg(n, 0) + QStringLiteral("^2)");
        if (name == QLatin1String("URL") && !n.kids.empty()) return QStringLiteral("CONCATENATE(") + write(*n.kids[0]) + QLatin1Char(')');
        if (name == QLatin1String("XROOT") && n.kids.size() == 2) {
            const QString x = arg(n, 0), k = arg(n, 1);
            return QStringLiteral("IF(AND(%1<0,MOD(%2,2)=1),-POWER(-%1,1/%2),POWER(%1,1/%2))").arg(x, k);
        }
        return name + QLatin1Char('(') + args(n) + QLatin1Char(')');
    }

    Target target_;
    int dcol_, drow_;
};

QString translate(const QString &text, Target target, bool *ok, int dcol = 0, int drow = 0) {
    QString body = text.trimmed();
    if (body.startsWith(QLatin1Char('='))) body = body.mid(1).trimmed();
    try {
        if (body.size() > kMaxFormulaLength) throw ParseError{};
        Parser p(tokenize(body));
        NodeP tree = p.parseAll();
        QString out = Writer(target, dcol, drow).write(*tree);
        if (ok) *ok = true;
        return out;
    } catch (const ParseError &) {
        if (ok) *ok = false;
        return body;
    }
}

} // namespace

QString formulaFromExcel(const QString &excel, bool *ok) { return translate(excel, Target::Grid, ok); }
QString formulaToExcel(const QString &grid, bool *ok) { return translate(grid, Target::Excel, ok); }
QString shiftExcelFormula(const QString &excel, int dcol, int drow, bool *ok) {
    return translate(excel, Target::ExcelAsIs, ok, dcol, drow);
}

} // namespace grid::excel
