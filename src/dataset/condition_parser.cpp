/*
 * Turns a condition text into the Node tree declared in condition_parser.h. A Lexer hands out one
 * Token at a time from the text it refers to. The Parser holds the current and previous token and
 * descends from OR through AND and NOT to a single comparison, building Nodes and Operands as it
 * goes. Every fault goes through fail, which throws dataset::Error quoting the shortened text and
 * the fault, so the first fault met in reading order is the one reported. A depth counter bounds
 * how deeply parentheses and NOT may nest.
 */
#include "condition_parser.h"

#include "datetime.h"
#include "error.h"

#include <QStringList>
#include <algorithm>
#include <utility>

namespace dataset::condition {

namespace {

using NodePtr = std::unique_ptr<Node>;

// ---------------------------------------------------------------------------
// Reading the text

struct Token {
    // End is both the default and the kind the lexer returns once only blanks remain.
    enum class Kind { Name, Keyword, Text, Number, Operator, Open, Close, End };
    Kind kind = Kind::End;
    QString source; // the token as written
    // A Number token leaves value empty; parseOperand reads its source instead.
    QString value;  // Name: last part, bare; Keyword: upper case; Text: the value
    // Index of the token's first character; for End it is the text's length, and parse uses it to
    // quote whatever follows a complete expression.
    qsizetype position = 0;
};

[[noreturn]] void fail(const QString &text, const QString &what)
{
    throw Error(QStringLiteral("Chybný filtr „%1“: %2.").arg(shortened(text), what));
}

QString quoted(const QString &text)
{
    return QStringLiteral("„%1“").arg(shortened(text));
}

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isNameStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool isNameChar(QChar c)
{
    // Marks count as name characters so a combining accent after a letter stays in the name; only
    // ASCII digits do.
    return isNameStart(c) || isAsciiDigit(c) || c.isMark();
}

bool isOperatorChar(QChar c)
{
    // '!' is accepted here only so that "!=" reads as one token; a lone "!" is refused by
    // readOperator.
    return c == QLatin1Char('=') || c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('!');
}

const QStringList &keywords()
{
    // Matched only against a single bare name, so [AND], "NULL" and X.NOT stay field names.
    static const QStringList list{QStringLiteral("AND"), QStringLiteral("OR"),   QStringLiteral("NOT"),
                                  QStringLiteral("IS"),  QStringLiteral("NULL"), QStringLiteral("TRUE"),
                                  QStringLiteral("FALSE")};
    return list;
}

// Reads one token at a time, so the first fault in reading order is the
// one reported.
class Lexer {
public:
    explicit Lexer(const QString &text) : text_(text) {}

    Token next()
    {
        // The End token carries empty source and value.
        if (!skipBlanks())
            return Token{Token::Kind::End, {}, {}, text_.size()};
        return readToken();
    }

private:
    bool atEnd() const { return pos_ >= text_.size(); }
    QChar peek(qsizetype ahead = 0) const
    {
        return pos_ + ahead < text_.size() ? text_.at(pos_ + ahead) : QChar();
    }

    bool skipBlanks()
    {
        while (!atEnd() && peek().isSpace())
            ++pos_;
        return !atEnd();
    }

    Token make(Token::Kind kind, qsizetype start, const QString &value = {}) const
    {
        return Token{kind, text_.mid(start, pos_ - start), value, start};
    }

    Token readToken()
    {
        const QChar c = peek();
        if (c == QLatin1Char('(') || c == QLatin1Char(')')) {
            ++pos_;
            // pos_ has already moved past the parenthesis, so the token starts one character back.
            return make(c == QLatin1Char('(') ? Token::Kind::Open : Token::Kind::Close, pos_ - 1);
        }
        if (c == QLatin1Char('\''))
            return readText();
        if (isNameStart(c) || c == QLatin1Char('[') || c == QLatin1Char('"'))
            return readName();
        // A '-' starts a number only when a digit follows, so "-5" is one Number token.
        if (isAsciiDigit(c) || (c == QLatin1Char('-') && isAsciiDigit(peek(1))))
            return readNumber();
        if (isOperatorChar(c))
            return readOperator();
        // Checked only after the number rule, so "--" is refused as a comment, while a '-'
        // followed by anything else falls through to the next line.
        if (c == QLatin1Char('-') && peek(1) == QLatin1Char('-'))
            fail(text_, QStringLiteral("komentáře nejsou dovoleny"));
        fail(text_, QStringLiteral("nedovolený znak %1").arg(quoted(c)));
    }

    // A doubled quote inside stands for one quote: 'O''Brien' gives the value O'Brien, and source
    // keeps the text as written, quotes included.
    Token readText()
    {
        const qsizetype start = pos_++;
        QString value;
        for (;;) {
            if (atEnd())
                fail(text_, QStringLiteral("neukončený text"));
            const QChar c = text_.at(pos_++);
            if (c != QLatin1Char('\'')) {
                value += c;
            } else if (peek() == QLatin1Char('\'')) {
                value += c;
                ++pos_;
            } else {
                return make(Token::Kind::Text, start, value);
            }
        }
    }

    // A bracketed or double-quoted part: letters, digits, '_' and blanks.
    QString readEnclosedPart(QChar close)
    {
        const qsizetype start = pos_++;
        // The first closing character ends the part and there is no escape, so a bracketed name
        // cannot hold ']'.
        const qsizetype end = text_.indexOf(close, pos_);
        if (end < 0)
            fail(text_, QStringLiteral("neukončený název %1").arg(quoted(text_.mid(start))));
        const QString part = text_.mid(pos_, end - pos_);
        pos_ = end + 1;
        // Blanks inside are allowed ([Datum odjezdu]), but a part made only of blanks is refused.
        const bool valid = !part.trimmed().isEmpty()
            && std::all_of(part.begin(), part.end(),
                           [](QChar c) { return isNameChar(c) || c == QLatin1Char(' '); });
        if (!valid)
            fail(text_, QStringLiteral("chybný název %1").arg(quoted(text_.mid(start, pos_ - start))));
        return part;
    }

    QString readBarePart()
    {
        const qsizetype start = pos_;
        while (!atEnd() && isNameChar(peek()))
            ++pos_;
        return text_.mid(start, pos_ - start);
    }

    // Name := Part ('.' Part)*, Part := bare | [bracketed] | "quoted".
    Token readName()
    {
        const qsizetype start = pos_;
        QString last;
        // Stays true only for one unbracketed part without a dot; only such a name can be a
        // keyword.
        bool bareSingle = true;
        for (;;) {
            const QChar c = peek();
            if (c == QLatin1Char('[')) {
                last = readEnclosedPart(QLatin1Char(']'));
                bareSingle = false;
            } else if (c == QLatin1Char('"')) {
                last = readEnclosedPart(QLatin1Char('"'));
                bareSingle = false;
            } else if (isNameStart(c)) {
                last = readBarePart();
            } else {
                // Quotes the name so far plus the offending character, e.g. "Vyjezdy.1" for a dot
                // followed by a digit.
                fail(text_, QStringLiteral("chybný název %1").arg(quoted(text_.mid(start, pos_ - start + 1))));
            }
            if (peek() != QLatin1Char('.'))
                break;
            ++pos_;
            bareSingle = false;
        }
        const QString upper = last.toUpper();
        // "and" becomes the Keyword AND, while Vyjezdy.Null stays a Name with value "Null".
        if (bareSingle && keywords().contains(upper))
            return make(Token::Kind::Keyword, start, upper);
        // value is the last part only: for Vyjezdy.DS, source is "Vyjezdy.DS" and value is "DS".
        return make(Token::Kind::Name, start, last);
    }

    void skipDigits()
    {
        while (!atEnd() && isAsciiDigit(peek()))
            ++pos_;
    }

    // Number := ['-'] digits ['.' digits]
    Token readNumber()
    {
        const qsizetype start = pos_;
        if (peek() == QLatin1Char('-'))
            ++pos_;
        skipDigits();
        // A dot is taken only when a digit follows; otherwise the check below catches it, so "1."
        // fails.
        if (peek() == QLatin1Char('.') && isAsciiDigit(peek(1))) {
            ++pos_;
            skipDigits();
        }
        if (!atEnd() && (isNameChar(peek()) || peek() == QLatin1Char('.'))) {
            // Swallows the rest of the malformed run so the message quotes all of it, e.g. "1.5.2"
            // or "12abc".
            while (!atEnd() && (isNameChar(peek()) || peek() == QLatin1Char('.')))
                ++pos_;
            fail(text_, QStringLiteral("chybné číslo %1").arg(quoted(text_.mid(start, pos_ - start))));
        }
        return make(Token::Kind::Number, start);
    }

    Token readOperator()
    {
        static const QStringList known{QStringLiteral("="),  QStringLiteral("<>"), QStringLiteral("!="),
                                       QStringLiteral("<"),  QStringLiteral(">"),  QStringLiteral("<="),
                                       QStringLiteral(">=")};
        const qsizetype start = pos_;
        // Takes the longest run of operator characters, so "==" or "=<" is one token that gets
        // refused rather than split in two.
        while (!atEnd() && isOperatorChar(peek()))
            ++pos_;
        Token token = make(Token::Kind::Operator, start);
        if (!known.contains(token.source))
            fail(text_, QStringLiteral("neznámý operátor %1").arg(quoted(token.source)));
        return token;
    }

    const QString &text_;
    qsizetype pos_ = 0;
};

// ---------------------------------------------------------------------------
// The grammar
//   or-expr  := and-expr (OR and-expr)*
//   and-expr := not-expr (AND not-expr)*
//   not-expr := NOT not-expr | primary
//   primary  := '(' or-expr ')' | operand op operand | operand IS [NOT] NULL

class Parser {
public:
    // Members start in declaration order (text_, lexer_, current_), so the first token is read
    // only once the lexer exists; a fault in that first token already throws here.
    explicit Parser(const QString &text) : text_(text), lexer_(text), current_(lexer_.next()) {}

    NodePtr parse()
    {
        NodePtr root = parseOr();
        // Anything left after the top-level expression is an error, e.g. the "b" in "a = 1 b" or a
        // surplus ")".
        if (current().kind != Token::Kind::End)
            fail(QStringLiteral("nadbytečný text %1 za koncem výrazu")
                     .arg(quoted(text_.mid(current().position).trimmed())));
        return root;
    }

private:
    // Deeper nesting than any condition the program builds or a person
    // writes; keeps the recursion here and in the engines bounded.
    static constexpr int MaxDepth = 100;

    [[noreturn]] void fail(const QString &what) const { condition::fail(text_, what); }

    const Token &current() const { return current_; }
    const Token &previous() const { return previous_; }
    void advance()
    {
        // previous_ is kept so messages can name the token that came before the fault.
        previous_ = std::exchange(current_, lexer_.next());
    }
    bool atKeyword(const char *keyword) const
    {
        return current().kind == Token::Kind::Keyword && current().value == QLatin1String(keyword);
    }
    bool acceptKeyword(const char *keyword)
    {
        if (!atKeyword(keyword))
            return false;
        advance();
        return true;
    }

    // A lone item is returned unwrapped, so And and Or nodes always have at least two children;
    // "a=1 OR b=2 OR c=3" gives one flat Or with three children.
    NodePtr parseChain(Node::Kind kind, const char *keyword, NodePtr (Parser::*parseItem)())
    {
        NodePtr first = (this->*parseItem)();
        if (!atKeyword(keyword))
            return first;
        auto node = std::make_unique<Node>();
        node->kind = kind;
        node->children.push_back(std::move(first));
        while (acceptKeyword(keyword))
            node->children.push_back((this->*parseItem)());
        return node;
    }

    NodePtr parseOr() { return parseChain(Node::Kind::Or, "OR", &Parser::parseAnd); }
    NodePtr parseAnd() { return parseChain(Node::Kind::And, "AND", &Parser::parseNot); }

    NodePtr parseNot()
    {
        if (!acceptKeyword("NOT"))
            return parsePrimary();
        auto node = std::make_unique<Node>();
        node->kind = Node::Kind::Not;
        // Taken before recursing, so a run of more than MaxDepth NOTs fails instead of recursing
        // without limit.
        const DepthGuard guard(*this);
        node->children.push_back(parseNot());
        return node;
    }

    NodePtr parsePrimary()
    {
        if (current().kind == Token::Kind::Open) {
            advance();
            const DepthGuard guard(*this);
            NodePtr inner = parseOr();
            // Tells the end of the text apart from some other token where ")" belongs.
            if (current().kind == Token::Kind::End)
                fail(QStringLiteral("neočekávaný konec výrazu, chybí „)“"));
            if (current().kind != Token::Kind::Close)
                fail(QStringLiteral("chybí „)“ před %1").arg(quoted(current().source)));
            advance();
            return inner;
        }

        auto node = std::make_unique<Node>();
        node->left = parseOperand();
        if (acceptKeyword("IS")) {
            node->kind = Node::Kind::IsNull;
            node->negated = acceptKeyword("NOT");
            if (!acceptKeyword("NULL"))
                fail(QStringLiteral("za IS má být NULL nebo NOT NULL"));
            // Checked only after the whole IS [NOT] NULL has been read, so a missing NULL is
            // reported first.
            if (node->left.kind != Operand::Kind::Field)
                fail(QStringLiteral("IS NULL se píše jen za název pole"));
            return node;
        }
        node->kind = Node::Kind::Compare;
        // The left operand is passed in so a field followed by '(' can be reported as a function
        // call.
        node->op = parseOperator(node->left);
        node->right = parseOperand();
        return node;
    }

    CompareOp parseOperator(const Operand &left)
    {
        const Token &token = current();
        // End, a Name and any keyword other than AND/OR fail with their own messages; the rest
        // fall to the generic message below. "a AND b = 1" gives "za „a“ chybí operátor
        // porovnání", and "Foo(1)" gives "funkce nejsou dovoleny („Foo“)".
        switch (token.kind) {
        case Token::Kind::Operator: {
            const CompareOp op = operatorOf(token.source);
            advance();
            return op;
        }
        case Token::Kind::End:
            fail(QStringLiteral("neočekávaný konec výrazu"));
        case Token::Kind::Open:
            if (left.kind == Operand::Kind::Field)
                fail(QStringLiteral("funkce nejsou dovoleny (%1)").arg(quoted(previous().source)));
            break;
        case Token::Kind::Name:
            fail(QStringLiteral("neznámý operátor %1").arg(quoted(token.source)));
        case Token::Kind::Keyword:
            if (token.value != QLatin1String("AND") && token.value != QLatin1String("OR"))
                fail(QStringLiteral("neznámý operátor %1").arg(quoted(token.source)));
            break;
        case Token::Kind::Text:
        case Token::Kind::Number:
        case Token::Kind::Close:
            break;
        }
        fail(QStringLiteral("za %1 chybí operátor porovnání").arg(quoted(previous().source)));
    }

    static CompareOp operatorOf(const QString &op)
    {
        if (op == QLatin1String("="))
            return CompareOp::Equal;
        if (op == QLatin1String("<>") || op == QLatin1String("!="))
            return CompareOp::NotEqual;
        if (op == QLatin1String("<"))
            return CompareOp::Less;
        if (op == QLatin1String(">"))
            return CompareOp::Greater;
        if (op == QLatin1String("<="))
            return CompareOp::LessEqual;
        // Reached only for ">=", because readOperator admits just the seven known texts.
        return CompareOp::GreaterEqual;
    }

    Operand parseOperand()
    {
        const Token &token = current();
        Operand operand;
        switch (token.kind) {
        case Token::Kind::Name:
            operand.kind = Operand::Kind::Field;
            operand.text = token.source;
            operand.name = token.value;
            break;
        case Token::Kind::Text:
            operand.kind = Operand::Kind::Text;
            operand.text = token.value;
            // Every text literal is tried as a workstation date or time up front, so it can be
            // compared either as text or as a date-time.
            operand.date = DateTime::parseWorkstation(token.value);
            break;
        case Token::Kind::Number:
            operand.kind = Operand::Kind::Number;
            // The source text is kept beside the parsed value, so against a text column 007
            // compares as "007" while number holds 7.
            operand.text = token.source;
            operand.number = token.source.toDouble();
            break;
        case Token::Kind::Keyword:
            if (token.value == QLatin1String("TRUE") || token.value == QLatin1String("FALSE")) {
                operand.kind = Operand::Kind::Boolean;
                operand.boolean = token.value == QLatin1String("TRUE");
            } else if (token.value == QLatin1String("NULL")) {
                operand.kind = Operand::Kind::Null;
            } else {
                // AND, OR, NOT or IS where a value should stand.
                fail(QStringLiteral("na místě %1 má být hodnota nebo název pole").arg(quoted(token.source)));
            }
            break;
        case Token::Kind::End:
            fail(QStringLiteral("neočekávaný konec výrazu"));
        case Token::Kind::Operator:
        case Token::Kind::Open:
        case Token::Kind::Close:
            fail(QStringLiteral("na místě %1 má být hodnota nebo název pole").arg(quoted(token.source)));
        }
        // The token is consumed only after it has been accepted as an operand.
        advance();
        return operand;
    }

    class DepthGuard {
    public:
        explicit DepthGuard(Parser &parser) : parser_(parser)
        {
            // The count rises when a guard is made and falls when it leaves scope, so depth_
            // always matches the nesting currently being read.
            if (++parser_.depth_ > MaxDepth)
                parser_.fail(QStringLiteral("výraz je vnořen příliš hluboko"));
        }
        ~DepthGuard() { --parser_.depth_; }
        // Not copyable, so each guard lowers the count exactly once.
        DepthGuard(const DepthGuard &) = delete;
        DepthGuard &operator=(const DepthGuard &) = delete;

    private:
        Parser &parser_;
    };

    // Refers to the caller's text; the parser must not outlive it.
    const QString &text_;
    Lexer lexer_;
    Token current_;
    Token previous_;
    int depth_ = 0;
};

} // namespace

QString shortened(const QString &text)
{
    // A 250-character text is quoted as its first 200 characters followed by "…".
    constexpr qsizetype Longest = 200;
    return text.size() <= Longest ? text : text.left(Longest) + QStringLiteral("…");
}

std::unique_ptr<Node> parse(const QString &text)
{
    // A blank text stops at the first operand with "neočekávaný konec výrazu", which is why
    // callers must handle the empty condition before calling.
    return Parser(text).parse();
}

} // namespace dataset::condition
