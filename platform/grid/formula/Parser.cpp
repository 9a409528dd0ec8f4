// From formula text to postfix code: a tokenizer that keeps each token's place in the text, a
// recursive-descent parser whose depth is capped, and the reference rewriting that structural
// changes and moved formulas need.
#include "grid/formula/Program.h"

#include "grid/Types.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace grid::formula {

namespace {

// Turns formula text into a Program of postfix code with side tables for numbers, strings,
// functions and references, and rewrites references within the text. The text is tokenized whole,
// then Parser descends from comparisons through sums, products and powers to signs, putting each
// operator after its operands. Every reference keeps its place in the text, so the rewriting
// functions can change coordinates and copy everything between references unchanged. The first
// failure ends the parse and drops the code, but references read before it remain. followsByMove
// updates an existing Program instead of compiling again.
enum class Tok : std::uint8_t { End, Number, String, Word, Quoted, ErrorLit, Op, LParen, RParen, Comma, Colon, Bang, Bad };

// Operators as one character: L <=, G >=, N <>.
struct Token {
    Tok kind = Tok::End;
    // The place in the text in UTF-16 units; a reference's start, length and prefix are worked out
    // from these.
    int start = 0, len = 0;
    // The value of a Number, or the Err code of an ErrorLit.
    double num = 0;
    // A Word as written, dollar signs included, or the content of a quoted token without its outer
    // quotes and with doubled quotes made single.
    QString str;
    char16_t op = 0;
};

bool isLetter(char16_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(char16_t c) { return c >= '0' && c <= '9'; }
// The dollar sign belongs to words, so $A$1 arrives as one token and parseCell takes it apart.
bool isWordChar(char16_t c) { return isLetter(c) || isDigit(c) || c == '_' || c == '$'; }

std::vector<Token> tokenize(QStringView t) {
    std::vector<Token> out;
    const int n = int(t.size());
    int i = 0;
    // Gives 0 past the end, so the lookahead below needs no bounds checks of its own.
    auto at = [&](int k) -> char16_t { return k < n ? t[k].unicode() : 0; };
    while (true) {
        while (i < n && (t[i] == QLatin1Char(' ') || t[i] == QLatin1Char('\t') || t[i] == QLatin1Char('\n') ||
                         t[i] == QLatin1Char('\r')))
            ++i;
        Token k;
        k.start = i;
        if (i >= n) {
            // The list always ends with an End token, so the parser has a current token even for
            // an empty text.
            out.push_back(k);
            return out;
        }
        const char16_t c = at(i);
        if (isDigit(c) || (c == '.' && isDigit(at(i + 1)))) {
            int j = i;
            while (isDigit(at(j))) ++j;
            if (at(j) == '.') {
                ++j;
                while (isDigit(at(j))) ++j;
            }
            // The exponent is taken only when a digit follows, so 1e5 is one number while 2E is
            // the number 2 and the word E.
            if ((at(j) == 'e' || at(j) == 'E') &&
                (isDigit(at(j + 1)) || ((at(j + 1) == '+' || at(j + 1) == '-') && isDigit(at(j + 2))))) {
                // Steps over the e and either the sign or the first digit; the loop takes the
                // rest.
                j += 2;
                while (isDigit(at(j))) ++j;
            }
            const QByteArray digits = t.mid(i, j - i).toLatin1();
            k.kind = Tok::Number;
            if (!readNumber(digits.constData(), digits.constData() + digits.size(), k.num)) k.kind = Tok::Bad;
            i = j;
        } else if (c == '"' || c == '\'') {
            int j = i + 1;
            QString s;
            bool closed = false;
            while (j < n) {
                if (at(j) == c) {
                    // A doubled quote stands for one quote character and does not close the token:
                    // "a""b" holds a"b.
                    if (at(j + 1) == c) {
                        s += QChar(c);
                        j += 2;
                        continue;
                    }
                    closed = true;
                    ++j;
                    break;
                }
                s += t[j];
                ++j;
            }
            // Double quotes make a text and single quotes a sheet name; a quote left open makes
            // the token Bad.
            k.kind = closed ? (c == '"' ? Tok::String : Tok::Quoted) : Tok::Bad;
            k.str = std::move(s);
            i = j;
        } else if (c == '#') {
            int j = i + 1;
            while (j < n && (isLetter(at(j)) || isDigit(at(j)) || at(j) == '/')) ++j;
            // The closing mark is taken as part of the error, or the ! of #REF! would be read as a
            // sheet separator.
            if (at(j) == '!' || at(j) == '?') ++j;
            const Err e = errorFromToken(t.mid(i, j - i));
            k.kind = e == Err::None ? Tok::Bad : Tok::ErrorLit;
            k.num = double(int(e));
            i = j;
        } else if (isWordChar(c)) {
            int j = i;
            while (isWordChar(at(j))) ++j;
            k.kind = Tok::Word;
            k.str = t.mid(i, j - i).toString();
            i = j;
        } else {
            ++i;
            switch (c) {
            case '(': k.kind = Tok::LParen; break;
            case ')': k.kind = Tok::RParen; break;
            case ',': k.kind = Tok::Comma; break;
            case ':': k.kind = Tok::Colon; break;
            case '!': k.kind = Tok::Bang; break;
            case '+': case '-': case '*': case '/': case '^': case '=':
                k.kind = Tok::Op;
                k.op = c;
                break;
            case '<':
                k.kind = Tok::Op;
                k.op = '<';
                // i already stands past the first character, so at(i) is the second one of a
                // two-character operator.
                if (at(i) == '=') k.op = 'L', ++i;
                else if (at(i) == '>') k.op = 'N', ++i;
                break;
            case '>':
                k.kind = Tok::Op;
                k.op = '>';
                if (at(i) == '=') k.op = 'G', ++i;
                break;
            // An unknown character does not stop the tokenizer; the parser fails when it reaches
            // the Bad token.
            default: k.kind = Tok::Bad; break;
            }
        }
        k.len = i - k.start;
        out.push_back(std::move(k));
    }
}

// "$AB$12" -> column 28, row 12 with both parts absolute.
bool parseCell(QStringView w, int &col, int &row, bool &absCol, bool &absRow) {
    int i = 0;
    const int n = int(w.size());
    absCol = i < n && w[i] == QLatin1Char('$');
    if (absCol) ++i;
    long long c = 0;
    int letters = 0;
    while (i < n && isLetter(w[i].unicode())) {
        // The letters count from 1, with no zero digit: AB is 1 * 26 + 2 = 28.
        c = c * 26 + (w[i].toUpper().unicode() - 'A' + 1);
        ++i;
        if (++letters > 3) return false;
    }
    if (letters == 0) return false;
    absRow = i < n && w[i] == QLatin1Char('$');
    if (absRow) ++i;
    long long r = 0;
    int digits = 0;
    while (i < n && isDigit(w[i].unicode())) {
        r = r * 10 + (w[i].unicode() - '0');
        ++i;
        // The caps on letters and digits keep both numbers small however long the word is; the
        // grid's limits are checked after the loops.
        if (++digits > 8) return false;
    }
    // The whole word must be used up, so A1B is no cell. col and row are written only on success,
    // absCol and absRow even when the result is false.
    if (digits == 0 || i != n) return false;
    if (c < 1 || c > kMaxColsLimit || r < 1 || r > kMaxRowsLimit) return false;
    col = int(c);
    row = int(r);
    return true;
}

class Parser {
public:
    // The resolver is held by reference and must outlive the parser.
    Parser(QStringView text, const SheetResolver &sheets) : toks_(tokenize(text)), sheets_(sheets) {}

    Program run() {
        expr();
        // Tokens left after a complete expression, as in "1 2", are an error.
        if (ok() && cur().kind != Tok::End) fail(Err::Value);
        if (!ok()) {
            // Keep the references read so far: structural changes still rewrite them.
            p_.code.clear();
        }
        return std::move(p_);
    }

private:
    std::vector<Token> toks_;
    const SheetResolver &sheets_;
    std::size_t pos_ = 0;
    // Open levels of expressions, signs and calls together. A failed enter() leaves it raised,
    // which does not matter because the parse is over by then.
    int depth_ = 0;
    Program p_;

    bool ok() const { return p_.error == Err::None; }
    void next() {
        // Stays on the End token, so a next() after a failure cannot run past the list.
        if (pos_ + 1 < toks_.size()) ++pos_;
    }
    const Token &cur() const { return toks_[pos_]; }
    const Token &peek(int k = 1) const { return toks_[std::min(pos_ + k, toks_.size() - 1)]; }
    void fail(Err e) {
        // The first error wins; later ones are usually only its consequences.
        if (ok()) p_.error = e;
    }
    // argc is narrowed to 16 bits, which is why call() refuses more than 0xFFFF arguments first.
    void put(Op op, int index = 0, int argc = 0) { p_.code.push_back({op, std::uint16_t(argc), index}); }
    // Bounds the recursion, so a deeply nested text gives an error and does not exhaust the stack.
    // Each successful call is paired with a --depth_.
    bool enter() {
        if (++depth_ > kMaxNesting) {
            fail(Err::Value);
            return false;
        }
        return true;
    }

    static int cmpOp(char16_t c) {
        switch (c) {
        case '=': return int(Op::Eq);
        case 'N': return int(Op::Ne);
        case '<': return int(Op::Lt);
        case '>': return int(Op::Gt);
        case 'L': return int(Op::Le);
        case 'G': return int(Op::Ge);
        default: return -1;
        }
    }

    // The operator is put after its right side, which makes equal levels group to the left: 1+2=3
    // becomes 1, 2, Add, 3, Eq. Each level leaves cur() on the first token it did not take.
    void expr() {
        if (!enter()) return;
        additive();
        while (ok() && cur().kind == Tok::Op && cmpOp(cur().op) >= 0) {
            const Op op = Op(cmpOp(cur().op));
            next();
            additive();
            put(op);
        }
        --depth_;
    }
    void additive() {
        multiplicative();
        while (ok() && cur().kind == Tok::Op && (cur().op == '+' || cur().op == '-')) {
            const Op op = cur().op == '+' ? Op::Add : Op::Sub;
            next();
            multiplicative();
            put(op);
        }
    }
    void multiplicative() {
        power();
        while (ok() && cur().kind == Tok::Op && (cur().op == '*' || cur().op == '/')) {
            const Op op = cur().op == '*' ? Op::Mul : Op::Div;
            next();
            power();
            put(op);
        }
    }
    // Left to right (2^3^2 is 64); a sign binds tighter (-2^2 is 4).
    void power() {
        unary();
        while (ok() && cur().kind == Tok::Op && cur().op == '^') {
            next();
            unary();
            put(Op::Pow);
        }
    }
    void unary() {
        if (cur().kind == Tok::Op && (cur().op == '-' || cur().op == '+')) {
            const bool neg = cur().op == '-';
            next();
            // A run of signs recurses here without passing through expr(), so it has to be counted
            // separately.
            if (!enter()) return;
            unary();
            --depth_;
            if (neg) put(Op::Neg);
            return;
        }
        primary();
    }

    void primary() {
        if (!ok()) return;
        // The token list does not change while parsing, so this reference stays valid after
        // next().
        const Token &t = cur();
        switch (t.kind) {
        case Tok::Number:
            p_.nums.push_back(t.num);
            put(Op::Num, int(p_.nums.size() - 1));
            next();
            return;
        case Tok::String:
            p_.strs.push_back(t.str);
            put(Op::Str, int(p_.strs.size() - 1));
            next();
            return;
        case Tok::ErrorLit:
            // The error code itself goes into the index; it has no side table.
            put(Op::Error, int(t.num));
            next();
            return;
        case Tok::LParen:
            next();
            expr();
            if (ok() && cur().kind != Tok::RParen) fail(Err::Value);
            next();
            return;
        case Tok::Quoted: reference(); return;
        case Tok::Word:
            // A word is a function name only when a parenthesis follows. Spaces between them do
            // not matter, because the tokenizer drops them.
            if (peek().kind == Tok::LParen) call();
            else reference();
            return;
        default: fail(Err::Value); return;
        }
    }

    void call() {
        const QString name = cur().str;
        const FunctionSpec *spec = findFunction(name);
        if (!spec) {
            // Tells an unknown function from a plain word that is no cell, which fails with
            // Err::Name as well.
            p_.unknownName = true;
            fail(Err::Name);
        } else {
            // Compares the catalogue's spelling, not the user's, so the case typed makes no
            // difference.
            const QLatin1StringView n(spec->name);
            if (n == QLatin1String("RAND") || n == QLatin1String("NOW") || n == QLatin1String("TODAY"))
                p_.isVolatile = true;
            if (n == QLatin1String("SUBTOTAL")) p_.callsSubtotal = true;
        }
        next();
            next(); // name and "("
        if (!enter()) return;
        int argc = 0;
        // Empty parentheses mean no arguments, while F(,) has two missing ones: a comma or closing
        // parenthesis where an argument should start puts Op::Missing.
        if (cur().kind == Tok::RParen) {
            next();
        } else {
            while (true) {
                if (cur().kind == Tok::Comma || cur().kind == Tok::RParen) put(Op::Missing);
                else expr();
                ++argc;
                if (!ok()) break;
                if (cur().kind == Tok::Comma) {
                    next();
                    continue;
                }
                if (cur().kind == Tok::RParen) {
                    next();
                    break;
                }
                fail(Err::Value); // an unbalanced parenthesis is not repaired
                break;
            }
        }
        --depth_;
        if (!ok() || !spec) return;
        if (argc < spec->minArgs || (spec->maxArgs >= 0 && argc > spec->maxArgs) || argc > 0xFFFF) {
            fail(Err::Value);
            return;
        }
        // Put after the arguments' code, so a call finds its argc operands already computed.
        p_.fns.push_back(spec);
        put(Op::Call, int(p_.fns.size() - 1), argc);
    }

    void reference() {
        RefToken r;
        r.start = cur().start;
        if ((cur().kind == Tok::Quoted || cur().kind == Tok::Word) && peek().kind == Tok::Bang) {
            r.sheetName = cur().str;
            r.sheet = sheets_ ? sheets_(r.sheetName) : 0;
            // 0 means the formula's own sheet, so a name that does not resolve becomes -1. The
            // formula still compiles, and resolveRange refuses the reference later.
            if (r.sheet == 0) r.sheet = -1;
            next();
            next();
            // Covers the name, its quotes, the ! and any spaces, so rewriting can copy them as
            // typed: 9 characters for 'My Tab'!B2.
            r.prefixLength = cur().start - r.start;
        }
        if (cur().kind != Tok::Word || !parseCell(cur().str, r.col, r.row, r.absCol, r.absRow)) {
            fail(cur().kind == Tok::Word ? Err::Name : Err::Value);
            return;
        }
        int end = cur().start + cur().len;
        next();
        if (cur().kind == Tok::Colon) {
            next();
            if (cur().kind != Tok::Word || !parseCell(cur().str, r.col2, r.row2, r.absCol2, r.absRow2)) {
                fail(Err::Value);
                return;
            }
            r.isRange = true;
            end = cur().start + cur().len;
            next();
        } else {
            // A single cell repeats its corner, so later code can treat it as a 1 x 1 range.
            r.col2 = r.col;
            r.row2 = r.row;
            r.absCol2 = r.absCol;
            r.absRow2 = r.absRow;
        }
        r.length = end - r.start;
        p_.refs.push_back(std::move(r));
        put(Op::Ref, int(p_.refs.size() - 1));
    }
};

} // namespace

Program compile(QStringView text, const SheetResolver &sheets) {
    Parser parser(text, sheets);
    Program p = parser.run();
    if (p.ok() && p.code.empty()) p.error = Err::Value; // an empty or blank formula
    return p;
}

bool resolveRange(const RefToken &ref, int ownSheet, RangeRef &out, int dCol, int dRow) {
    if (ref.sheet < 0) return false;
    out.sheet = ref.sheet == 0 ? ownSheet : ref.sheet;
    // Only the parts without a dollar sign move. The corners are ordered afterwards because they
    // can cross: A1:$B1 moved by 3 columns has the corners D and B, and gives B to D.
    const int col = ref.absCol ? ref.col : ref.col + dCol, col2 = ref.absCol2 ? ref.col2 : ref.col2 + dCol;
    const int row = ref.absRow ? ref.row : ref.row + dRow, row2 = ref.absRow2 ? ref.row2 : ref.row2 + dRow;
    out.col = std::min(col, col2);
    out.col2 = std::max(col, col2);
    out.row = std::min(row, row2);
    out.row2 = std::max(row, row2);
    return true;
}

QString referenceText(int col, int row, bool absCol, bool absRow) {
    QString letters;
    // The inverse of parseCell, last letter first: 28 gives B and leaves 27 / 26 = 1, which gives
    // A, so the text is AB.
    for (int n = col; n > 0; n = (n - 1) / 26) letters.prepend(QChar(u'A' + (n - 1) % 26));
    QString s;
    if (absCol) s += QLatin1Char('$');
    s += letters;
    if (absRow) s += QLatin1Char('$');
    s += QString::number(row);
    return s;
}

namespace {

// Replaces each reference the callback rewrites; the callback gives false for #REF!.
template <class F> QString rewrite(const QString &text, const Program &p, F &&f) {
    QString out;
    // The end of the text copied so far. This relies on p.refs being in text order, which holds
    // because the parser reads from left to right.
    int last = 0;
    bool changed = false;
    for (const RefToken &r : p.refs) {
        RefToken moved = r;
        const bool keep = f(moved);
        // Only coordinates are compared, so a reference that does not move keeps its spelling,
        // lower case included.
        if (keep && moved.col == r.col && moved.row == r.row && moved.col2 == r.col2 && moved.row2 == r.row2) continue;
        changed = true;
        out += QStringView(text).mid(last, r.start - last);
        if (!keep) {
            out += QLatin1String("#REF!");
        } else {
            out += QStringView(text).mid(r.start, r.prefixLength);
            out += referenceText(moved.col, moved.row, moved.absCol, moved.absRow);
            if (r.isRange) out += QLatin1Char(':') + referenceText(moved.col2, moved.row2, moved.absCol2, moved.absRow2);
        }
        last = r.start + r.length;
    }
    if (!changed) return text;
    out += QStringView(text).mid(last);
    return out;
}

} // namespace

QString shiftReferences(const QString &text, int formulaSheet, int sheet, bool rows, int at, int count,
                        const SheetResolver &resolve) {
    const Program p = compile(text, resolve);
    const int limit = rows ? kMaxRowsLimit : kMaxColsLimit;
    return rewrite(text, p, [&](RefToken &r) {
        const int target = r.sheet == 0 ? formulaSheet : r.sheet;
        if (target != sheet) return true;
        int &a = rows ? r.row : r.col, &b = rows ? r.row2 : r.col2;
        bool &absA = rows ? r.absRow : r.absCol, &absB = rows ? r.absRow2 : r.absCol2;
        // The corners are ordered first, each taking its dollar sign along, since the cases below
        // assume a <= b.
        if (a > b) {
            std::swap(a, b);
            std::swap(absA, absB);
        }
        if (count > 0) {
            // Lines from at onwards move down, so inserting 2 rows at 3 turns A2:A5 into A2:A7. An
            // end pushed past the grid's limit makes the reference #REF!.
            if (a >= at) a += count;
            if (b >= at) b += count;
            return a <= limit && b <= limit;
        }
        // A negative count deletes the lines from at to end - 1.
        const int d = -count, end = at + d;
        if (!r.isRange) {
            if (a >= at && a < end) return false;
            if (a >= end) a = b = a - d;
            return true;
        }
        // An end inside the deleted block moves to the block's edge. Deleting rows 4 to 6 turns
        // 5..9 into 4..6 and 2..5 into 2..3; a range wholly inside gives 4..3, which is refused
        // below as #REF!.
        const int na = a < at ? a : (a >= end ? a - d : at);
        const int nb = b < at ? b : (b >= end ? b - d : at - 1);
        if (nb < na) return false;
        a = na;
        b = nb;
        return true;
    });
}

namespace {
// A reference's text into `out` (room for 40 characters), as referenceText writes it; its length.
int writeReference(char16_t *out, int col, int row, bool absCol, bool absRow) {
    char16_t letters[8];
    int n = 0, k = 0;
    // The letters and the digits below come out last first, so both are buffered and copied out in
    // reverse.
    for (int c = col; c > 0; c = (c - 1) / 26) letters[n++] = char16_t(u'A' + (c - 1) % 26);
    if (absCol) out[k++] = u'$';
    while (n > 0) out[k++] = letters[--n];
    if (absRow) out[k++] = u'$';
    char16_t digits[12];
    int d = 0;
    for (unsigned v = unsigned(row); v > 0 || d == 0; v /= 10) digits[d++] = char16_t(u'0' + v % 10);
    while (d > 0) out[k++] = digits[--d];
    return k;
}
} // namespace

bool followsByMove(QStringView text, Program &p, int dCol, int dRow, QStringView cand) {
    // Checks whether cand is exactly text with its relative references moved, and if so makes p
    // the program of cand without parsing it. p must have been compiled from text; when the result
    // is false it is unchanged.
    auto move = [](int v, bool abs, int d, int limit, int &out) {
        out = abs ? v : v + d;
        return out >= 1 && out <= limit;
    };
    struct Moved {
        int start, length, col, row, col2, row2;
    };
    // Kept from call to call so that its memory is reused; each thread has its own.
    thread_local std::vector<Moved> moved;
    moved.clear();
    qsizetype pos = 0;
    int last = 0;
    // Matches the next piece of cand and steps past it only when it is equal.
    auto same = [&](QStringView part) {
        if (cand.size() - pos < part.size() || cand.mid(pos, part.size()) != part) return false;
        pos += part.size();
        return true;
    };
    char16_t buf[96];
    for (const RefToken &r : p.refs) {
        Moved m{};
        if (!same(text.mid(last, r.start - last))) return false;
        m.start = int(pos);
        if (!same(text.mid(r.start, r.prefixLength))) return false;
        if (!move(r.col, r.absCol, dCol, kMaxColsLimit, m.col) || !move(r.row, r.absRow, dRow, kMaxRowsLimit, m.row) ||
            !move(r.col2, r.absCol2, dCol, kMaxColsLimit, m.col2) || !move(r.row2, r.absRow2, dRow, kMaxRowsLimit, m.row2))
            return false;
        int n = writeReference(buf, m.col, m.row, r.absCol, r.absRow);
        if (r.isRange) {
            buf[n++] = u':';
            n += writeReference(buf + n, m.col2, m.row2, r.absCol2, r.absRow2);
        }
        // The spelling must be the one writeReference gives, so a candidate with a lower-case
        // reference is refused even if it means the same cell.
        if (!same(QStringView(buf, n))) return false;
        m.length = int(pos) - m.start;
        moved.push_back(m);
        last = r.start + r.length;
    }
    if (cand.mid(pos) != text.mid(last)) return false;
    // The new places are stored only now, after the whole candidate has matched. Sheets, prefixes
    // and dollar signs are the same in both texts.
    for (std::size_t i = 0; i < p.refs.size(); ++i) {
        RefToken &r = p.refs[i];
        const Moved &m = moved[i];
        r.start = m.start;
        r.length = m.length;
        r.col = m.col;
        r.row = m.row;
        r.col2 = m.col2;
        r.row2 = m.row2;
    }
    return true;
}

QString moveLines(const QString &text, int formulaSheet, int sheet, bool rows, int from, int count, int to,
                  const SheetResolver &resolve) {
    auto place = [&](int x) {
        if (x >= from && x < from + count) return x + (to - from);
        if (to < from && x >= to && x < from) return x + count;
        if (to > from && x >= from + count && x < to + count) return x - count;
        return x;
    };
    const Program p = compile(text, resolve);
    return rewrite(text, p, [&](RefToken &r) {
        const int target = r.sheet == 0 ? formulaSheet : r.sheet;
        if (target != sheet) return true;
        int &a = rows ? r.row : r.col, &b = rows ? r.row2 : r.col2;
        bool &absA = rows ? r.absRow : r.absCol, &absB = rows ? r.absRow2 : r.absCol2;
        a = place(a);
        b = r.isRange ? place(b) : a;
        if (a > b) {
            std::swap(a, b);
            std::swap(absA, absB);
        }
        return true;
    });
}

QString moveReferences(const QString &text, int dCol, int dRow) {
    // Compiled without a resolver, because the callback never looks at the sheet and the prefix is
    // copied as typed.
    const Program p = compile(text);
    return rewrite(text, p, [&](RefToken &r) {
        auto move = [](int &v, bool abs, int d, int limit) {
            // Absolute parts stay. A relative part that leaves the grid turns the whole reference
            // into #REF!, as when A1 moves one column to the left.
            if (!abs) v += d;
            return v >= 1 && v <= limit;
        };
        return move(r.col, r.absCol, dCol, kMaxColsLimit) && move(r.row, r.absRow, dRow, kMaxRowsLimit) &&
               move(r.col2, r.absCol2, dCol, kMaxColsLimit) && move(r.row2, r.absRow2, dRow, kMaxRowsLimit);
    });
}

} // namespace grid::formula
