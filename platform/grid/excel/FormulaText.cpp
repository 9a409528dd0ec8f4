// A small tokenizer and precedence-climbing parser shared by both directions. References,
// names, numbers, errors and array constants are carried as the text they were written in;
// only operators, literals and function calls are rewritten.
#include "grid/excel/FormulaText.h"

#include <QStringList>
#include <QVarLengthArray>
#include <algorithm>

namespace grid::excel {

namespace {

enum class Tok { Number, String, Word, Error, Array, Op, LParen, RParen, Comma, End };

// A token's text is a view into the formula being read (a string keeps its quotes, as doubled
// quotes inside it are kept, so it is written out again as it was read) or into the static
// spelling of an error.
struct Token {
    Tok kind;
    QStringView text;
};

bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('.') || c == QLatin1Char('$') ||
           c == QLatin1Char('\\') || c == QLatin1Char('?');
}

struct ParseError {};

// A formula's tokens and tree nodes, in place for a short one.
using Tokens = QVarLengthArray<Token, 32>;

void tokenize(QStringView s, Tokens &out) {
    out.reserve(s.size() + 1); // never more tokens than characters, and End
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('"')) {
            const qsizetype start = i;
            ++i;
            for (;;) {
                if (i >= n) throw ParseError{};
                if (s[i] == QLatin1Char('"')) {
                    if (i + 1 < n && s[i + 1] == QLatin1Char('"')) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            out.push_back({Tok::String, s.mid(start, i - start)});
        } else if (c == QLatin1Char('#')) {
            static constexpr QStringView errors[] = {u"#NULL!", u"#DIV/0!", u"#VALUE!", u"#REF!", u"#NAME?", u"#NUM!",
                                                     u"#N/A", u"#GETTING_DATA"};
            bool found = false;
            for (const QStringView e : errors) {
                if (s.mid(i, e.size()).compare(e, Qt::CaseInsensitive) == 0) {
                    out.push_back({Tok::Error, e});
                    i += e.size();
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
            out.push_back({Tok::LParen, s.mid(i++, 1)});
        } else if (c == QLatin1Char(')')) {
            out.push_back({Tok::RParen, s.mid(i++, 1)});
        } else if (c == QLatin1Char(',') || c == QLatin1Char(';')) {
            out.push_back({Tok::Comma, s.mid(i++, 1)});
        } else if (c == QLatin1Char('<') || c == QLatin1Char('>')) {
            const bool two = i + 1 < n && (s[i + 1] == QLatin1Char('=') || (c == QLatin1Char('<') && s[i + 1] == QLatin1Char('>')));
            out.push_back({Tok::Op, s.mid(i, two ? 2 : 1)});
            i += two ? 2 : 1;
        } else if (QLatin1String("+-*/^&=%").contains(c)) {
            out.push_back({Tok::Op, s.mid(i++, 1)});
        } else {
            throw ParseError{};
        }
    }
    out.push_back({Tok::End, {}});
}

// The tree's nodes live in one array and name each other by index: a, b the operands (a alone
// for the one-operand kinds, a the first argument of a function), next the following argument.
struct Node {
    enum Kind { Leaf, String, Bool, Func, Unary, Binary, Percent, Paren, Missing } kind = Leaf;
    QStringView text; // leaf text, function name or operator
    int a = -1, b = -1, next = -1;
};
using Nodes = QVarLengthArray<Node, 32>;

// An operator token is one of the characters "+-*/^&=%<>", or "<=", ">=", "<>": its first
// character tells which it is.
bool isOp(const Token &t, char op) { return t.kind == Tok::Op && t.text.front() == QLatin1Char(op); }

int binaryPrecedence(QStringView op) {
    switch (op.front().unicode()) {
    case '=': case '<': case '>': return 1;
    case '&': return 2;
    case '+': case '-': return 3;
    case '*': case '/': return 4;
    case '^': return 5;
    default: return -1; // "%", which follows its operand
    }
}

class Parser {
public:
    Parser(const Tokens &toks, Nodes &nodes) : t_(toks), nodes_(nodes) {
        nodes_.reserve(toks.size());
    }
    // The root's index.
    int parseAll() {
        const int n = expr(1);
        if (peek().kind != Tok::End) throw ParseError{};
        return n;
    }

private:
    const Token &peek() const { return t_[pos_]; }
    const Token &next() { return t_[pos_++]; }
    int make(Node::Kind k, QStringView text = {}, int a = -1, int b = -1) {
        nodes_.push_back({k, text, a, b});
        return int(nodes_.size()) - 1;
    }

    // Every binary operator of Excel is left-associative.
    int expr(int minPrec) {
        int left = unary();
        for (;;) {
            const Token &op = peek();
            if (op.kind != Tok::Op) break;
            const int p = binaryPrecedence(op.text);
            if (p < minPrec) break;
            next();
            const int right = expr(p + 1);
            left = make(Node::Binary, op.text, left, right);
        }
        return left;
    }

    // Unary signs bind tighter than "^" (-2^2 is 4), "%" tighter still. Nesting is bounded
    // (Excel itself allows 64 levels) so a hostile file cannot exhaust the stack.
    int unary() {
        if (++depth_ > kMaxDepth) throw ParseError{};
        struct Leave {
            int &d;
            ~Leave() { --d; }
        } leave{depth_};
        if (isOp(peek(), '-') || isOp(peek(), '+')) {
            const QStringView sign = next().text;
            return make(Node::Unary, sign, unary());
        }
        int p = primary();
        while (isOp(peek(), '%')) {
            next();
            p = make(Node::Percent, {}, p);
        }
        return p;
    }

    int primary() {
        const Token &tk = next();
        switch (tk.kind) {
        case Tok::Number:
        case Tok::Error:
        case Tok::Array: return make(Node::Leaf, tk.text);
        case Tok::String: return make(Node::String, tk.text);
        case Tok::LParen: {
            const int inner = expr(1);
            if (next().kind != Tok::RParen) throw ParseError{};
            return make(Node::Paren, {}, inner);
        }
        case Tok::Word: {
            if (peek().kind == Tok::LParen) {
                next();
                const int f = make(Node::Func, tk.text);
                if (peek().kind == Tok::RParen) {
                    next();
                    return f;
                }
                for (int last = -1;;) {
                    const int arg = peek().kind == Tok::Comma || peek().kind == Tok::RParen ? make(Node::Missing) : expr(1);
                    (last < 0 ? nodes_[f].a : nodes_[last].next) = arg;
                    last = arg;
                    const Tok sep = next().kind;
                    if (sep == Tok::RParen) break;
                    if (sep != Tok::Comma) throw ParseError{};
                }
                return f;
            }
            if (tk.text.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0) return make(Node::Bool, u"TRUE");
            if (tk.text.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0) return make(Node::Bool, u"FALSE");
            return make(Node::Leaf, tk.text);
        }
        default: throw ParseError{};
        }
    }

    static constexpr int kMaxDepth = 256;
    const Tokens &t_;
    Nodes &nodes_;
    qsizetype pos_ = 0;
    int depth_ = 0;
};

// Upper-cased as QString::toUpper does; ASCII, by far the common case, without a copy.
void appendUpper(QString &out, QStringView s) {
    if (!std::all_of(s.begin(), s.end(), [](QChar c) { return c.unicode() < 128; })) {
        out += s.toString().toUpper();
        return;
    }
    const qsizetype at = out.size();
    out += s;
    for (QChar *c = out.data() + at, *end = out.data() + out.size(); c != end; ++c)
        if (*c >= QLatin1Char('a') && *c <= QLatin1Char('z')) *c = QChar(c->unicode() - 'a' + 'A');
}

// References keep their sheet part as written; the cell part is upper-cased.
void appendReference(QString &out, QStringView t) {
    const qsizetype bang = t.lastIndexOf(QLatin1Char('!'));
    out += t.left(bang + 1);
    appendUpper(out, t.mid(bang + 1));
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
QString shiftReference(QStringView t, int dcol, int drow) {
    const qsizetype bang = t.lastIndexOf(QLatin1Char('!'));
    QStringList parts = t.mid(bang + 1).toString().split(QLatin1Char(':'));
    if (parts.size() > 2) return t.toString();
    if (parts.size() == 1) {
        const QString &p = parts[0];
        const bool hasLetter = std::any_of(p.begin(), p.end(), [](QChar c) { return c.isLetter(); });
        const bool hasDigit = std::any_of(p.begin(), p.end(), [](QChar c) { return c.isDigit(); });
        if (!hasLetter || !hasDigit || !p.back().isDigit()) return t.toString();
    }
    for (QString &p : parts)
        if (!shiftPart(p, dcol, drow)) return QStringLiteral("#REF!");
    return t.left(bang + 1).toString() + parts.join(QLatin1Char(':'));
}

// Writes the tree out, every node appended to one text.
class Writer {
public:
    Writer(const Nodes &nodes, Target target, int dcol, int drow, QString &out)
        : nodes_(nodes), target_(target), dcol_(dcol), drow_(drow), out_(out) {}

    void write(int i) {
        const Node &n = nodes_[i];
        switch (n.kind) {
        case Node::Leaf:
            if (dcol_ || drow_) appendReference(out_, shiftReference(n.text, dcol_, drow_));
            else appendReference(out_, n.text);
            return;
        case Node::String: out_ += n.text; return;
        case Node::Missing: return;
        case Node::Bool:
            out_ += n.text;
            if (target_ == Target::Grid) out_ += QLatin1String("()");
            return;
        case Node::Paren: return wrapped(n.a);
        case Node::Unary:
            out_ += n.text;
            return write(n.a);
        case Node::Percent:
            if (target_ != Target::Grid) {
                write(n.a);
                out_ += QLatin1Char('%');
                return;
            }
            out_ += QLatin1Char('(');
            write(n.a);
            out_ += QLatin1String("/100)");
            return;
        case Node::Binary:
            if (n.text.front() == QLatin1Char('&') && target_ == Target::Grid) {
                out_ += QLatin1String("CONCATENATE(");
                concatParts(i, true);
                out_ += QLatin1Char(')');
                return;
            }
            write(n.a);
            out_ += n.text;
            return write(n.b);
        case Node::Func: return function(n);
        }
    }

private:
    // The operands of a run of "&", in order and between commas; first says that none has been
    // written yet, and the result whether that is still so.
    bool concatParts(int i, bool first) {
        const Node &n = nodes_[i];
        if (n.kind == Node::Binary && n.text.front() == QLatin1Char('&')) return concatParts(n.b, concatParts(n.a, first));
        if (!first) out_ += QLatin1Char(',');
        write(i);
        return false;
    }

    void wrapped(int i) {
        out_ += QLatin1Char('(');
        write(i);
        out_ += QLatin1Char(')');
    }

    void args(const Node &n) {
        out_ += QLatin1Char('(');
        for (int k = n.a; k >= 0; k = nodes_[k].next) {
            if (k != n.a) out_ += QLatin1Char(',');
            write(k);
        }
        out_ += QLatin1Char(')');
    }

    int argCount(const Node &n) const {
        int count = 0;
        for (int k = n.a; k >= 0; k = nodes_[k].next) ++count;
        return count;
    }

    // Node i written apart, for a text that uses it twice.
    QString written(int i) {
        const qsizetype at = out_.size();
        wrapped(i);
        const QString text = out_.sliced(at);
        out_.truncate(at);
        return text;
    }

    void function(const Node &n) {
        if (target_ == Target::ExcelAsIs) {
            out_ += n.text;
            return args(n);
        }
        const qsizetype at = out_.size();
        appendUpper(out_, n.text);
        if (target_ == Target::Grid) {
            for (const QLatin1String prefix : {QLatin1String("_XLFN."), QLatin1String("_XLWS.")})
                if (QStringView(out_).sliced(at).startsWith(prefix)) out_.remove(at, prefix.size());
            return args(n);
        }
        // The grid's own functions, as the Excel expressions of their definitions.
        const int argc = argCount(n);
        const auto is = [&](const char *name) { return QStringView(out_).sliced(at) == QLatin1String(name); };
        const auto as = [&](const char *text) {
            out_.truncate(at);
            out_ += QLatin1String(text);
        };
        if (is("ADD")) {
            as("SUM");
            args(n);
        } else if (is("PMTXL")) {
            as("PMT");
            args(n);
        } else if (is("NEG") && argc == 1) {
            as("(-");
            wrapped(n.a);
            out_ += QLatin1Char(')');
        } else if (is("INVERSE") && argc == 1) {
            as("(1/");
            wrapped(n.a);
            out_ += QLatin1Char(')');
        } else if (is("SQUARE") && argc == 1) {
            as("(");
            wrapped(n.a);
            out_ += QLatin1String("^2)");
        } else if (is("URL") && argc > 0) {
            as("CONCATENATE(");
            write(n.a);
            out_ += QLatin1Char(')');
        } else if (is("XROOT") && argc == 2) {
            as("");
            const QString x = written(n.a), k = written(nodes_[n.a].next);
            out_ += QStringLiteral("IF(AND(%1<0,MOD(%2,2)=1),-POWER(-%1,1/%2),POWER(%1,1/%2))").arg(x, k);
        } else {
            args(n);
        }
    }

    const Nodes &nodes_;
    Target target_;
    int dcol_, drow_;
    QString &out_;
};

QString translate(const QString &text, Target target, bool *ok, int dcol = 0, int drow = 0) {
    QString body = text.trimmed();
    if (body.startsWith(QLatin1Char('='))) body = body.mid(1).trimmed();
    try {
        if (body.size() > kMaxFormulaLength) throw ParseError{};
        Tokens tokens;
        tokenize(body, tokens);
        Nodes nodes;
        const int root = Parser(tokens, nodes).parseAll();
        QString out;
        out.reserve(body.size() + 16);
        Writer(nodes, target, dcol, drow, out).write(root);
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
