/*
 * Evaluates an expression while reading it, without building a tree. Calculate resets the scanner
 * and starts ParseExpression, which descends through terms, powers, modulo and postfix operators
 * to ParsePrimary. ParsePrimary fetches its own first token, and each level returns with token_ on
 * the first token it did not use, which its caller then inspects. Errors travel as exceptions to
 * the two Evaluate overloads, which turn them into text. Variables and answers outlive a call; the
 * scanner state does not.
 */
#include "parser/expression_parser.h"

#include <cctype>

#include "platform/string_table.h"
#include "platform/text.h"
#include "platform/user_interaction.h"

namespace {

bool IsDigitOrPoint(char c) { return (c >= '0' && c <= '9') || c == '.'; }
bool IsNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9'); }

// Length of the UTF-8 sequence starting at s[i], or 0 when it is not one.
size_t Utf8Length(const std::string& s, size_t i) {
  const auto lead = static_cast<unsigned char>(s[i]);
  // The high bits of the lead byte give the length: 0xC3 shifted right by 5 is 6, so two bytes. A
  // continuation byte matches no pattern and gives 0.
  const size_t n = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  if (n == 0 || i + n > s.size()) return 0;
  return platform::text::IsValidUtf8(std::string_view(s).substr(i, n)) ? n : 0;
}

// Which family an error belongs to decides the line shown to the user.
std::string ErrorTextOfCurrentException() {
  using velkor::parser::FormatError;
  using F = ParserErrorFamily;
  try {
    // Rethrows the exception being handled, so this may be called only from inside a catch block;
    // elsewhere it would end the program. The families are siblings, so the order of their
    // handlers does not matter.
    throw;
  } catch (const CSyntaxException& e) {
    return FormatError(F::Syntax, e);
  } catch (const CMathematicException& e) {
    return FormatError(F::Mathematic, e);
  } catch (const CFunctionException& e) {
    return FormatError(F::Function, e);
  } catch (const CParameterException& e) {
    return FormatError(F::Parameter, e);
  } catch (const CVariableException& e) {
    return FormatError(F::Variable, e);
  } catch (const CDomainException& e) {
    return FormatError(F::Domain, e);
  } catch (const CParserException& e) {
    return FormatError(F::Parser, e);
  } catch (...) {
    return platform::LoadText(kParserUnknownErrorText);
  }
}

}  // namespace

// Counts one level of recursion for as long as it lives, so depth_ also falls back when an
// exception unwinds the parser.
class CVCalcParser::NestingGuard {
 public:
  explicit NestingGuard(CVCalcParser& parser) : parser_(parser) {
    if (++parser_.depth_ > kMaxNesting) {
      // A constructor that throws gets no destructor call, so the count is taken back by hand.
      --parser_.depth_;
      throw CNestingTooDeepException();
    }
  }
  ~NestingGuard() { --parser_.depth_; }
  NestingGuard(const NestingGuard&) = delete;
  NestingGuard& operator=(const NestingGuard&) = delete;

 private:
  CVCalcParser& parser_;
};

CVCalcParser::CVCalcParser()
    : pi_(3.141592653589793),
      e_(2.718281828459045),
      token_(kTokenEnd),
      number_(0),
      endFlag_(false),
      position_(0) {
  InitFunctionNames();
  InitConstants();
  ClearAnswers();
  Reset(std::string());
}

CVCalcParser::~CVCalcParser() = default;

void CVCalcParser::ClearAnswers() { answers_.clear(); }

// Prepares the scanner for a new text. Variables and answers are left alone, which lets later
// inputs refer to them.
void CVCalcParser::Reset(const std::string& text) {
  text_ = text;
  token_ = kTokenEnd;
  name_.clear();
  number_ = 0;
  position_ = 0;
  tokenStart_ = 0;
  endFlag_ = false;
  depth_ = 0;
}

bool CVCalcParser::Evaluate(std::string text, double* result) {
  if (text.empty()) return false;
  double value = 0;
  std::string error;
  try {
    value = Calculate(text);
  } catch (...) {
    error = ErrorTextOfCurrentException();
  }
  if (error.empty()) {
    if (result) *result = value;
    return true;
  }
  platform::MessageRequest request;
  request.kind = platform::MessageKind::Error;
  request.text = text + "\n\n" + error;
  platform::UI().ShowMessage(request);
  return false;
}

std::string CVCalcParser::Evaluate(const std::string& text, double& result) {
  try {
    if (text.empty()) throw CMathematicExpressionExpectedException();
    // Assigned only once Calculate has returned, so an error leaves the caller's value as it was.
    result = Calculate(text);
    return {};
  } catch (...) {
    return ErrorTextOfCurrentException();
  }
}

double CVCalcParser::Calculate(const std::string& text) {
  Reset(text);
  const double value = ParseExpression();
  // Anything after a complete expression is a mistake ("2 3", "2)", "1e3"),
  // not something to drop silently.
  if (token_ != kTokenEnd) throw CUnexpectedCharacterException(CharacterAt(tokenStart_));
  // Recorded only after the whole text was accepted, so ANS(1) inside an expression means the
  // previous result. Assignments are not rolled back: "x=3)" raises an error but leaves x at 3.
  answers_.push_front(value);
  return value;
}

std::string CVCalcParser::CharacterAt(size_t offset) const {
  if (offset >= text_.size()) return {};
  const size_t n = Utf8Length(text_, offset);
  if (n > 0) return text_.substr(offset, n);
  return platform::text::FromWindows1252(std::string_view(text_).substr(offset, 1));
}

// Advances to the next token, leaving its value in number_ or its spelling in name_. After the end
// has been reached, further calls keep returning kTokenEnd.
int CVCalcParser::NextToken() {
  if (endFlag_) return token_ = kTokenEnd;
  while (position_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[position_]))) ++position_;
  // Set before anything can throw, since error messages quote the character found here.
  tokenStart_ = position_;
  if (position_ >= text_.size()) {
    endFlag_ = true;
    return token_ = kTokenEnd;
  }
  const char c = text_[position_++];
  switch (c) {
    case '\0':
    case ';':
      // Nothing after the terminator is read.
      endFlag_ = true;
      return token_ = kTokenEnd;
    case '+':
    case '-':
    case '*':
    case '/':
    case '^':
    case '%':
    case '!':
    case '(':
    case ')':
    case ',':
    case '=':
      // The character code serves as the token. The lowest, '!', is 33, so none collides with the
      // named kinds.
      return token_ = c;
    default:
      break;
  }
  const auto byte = static_cast<unsigned char>(c);
  // The degree sign as typed (UTF-8), or as the single byte of older texts.
  if (byte == 0xC2 && position_ < text_.size() && static_cast<unsigned char>(text_[position_]) == 0xB0) {
    ++position_;
    return token_ = kTokenDegree;
  }
  if (byte == 0xB0) return token_ = kTokenDegree;

  if (IsDigitOrPoint(c)) {
    bool point = c == '.';
    // Exponents are not part of a number: "1e3" gives 1 and then the name e3. A second point, as
    // in "1.2.3", is an error.
    while (position_ < text_.size() && IsDigitOrPoint(text_[position_])) {
      if (text_[position_] == '.') {
        if (point) {
          token_ = kTokenEnd;
          throw CDigitExpectedException();
        }
        point = true;
      }
      ++position_;
    }
    number_ = platform::text::ParseDoublePrefix(std::string_view(text_).substr(tokenStart_, position_ - tokenStart_));
    return token_ = kTokenNumber;
  }
  if (IsNameStart(c)) {
    while (position_ < text_.size() && IsNameChar(text_[position_])) ++position_;
    name_ = text_.substr(tokenStart_, position_ - tokenStart_);
    return token_ = kTokenName;
  }
  token_ = kTokenEnd;
  throw CUnexpectedCharacterException(CharacterAt(tokenStart_));
}

// Call with token_ on whatever precedes the expression, such as '(' or '='. In 2+3*4 the first
// term returns 2 at '+', and the second takes 3*4 whole, giving 14.
double CVCalcParser::ParseExpression() {
  NestingGuard guard(*this);
  double value = ParseTerm();
  for (;;) {
    if (token_ == '+') {
      value += ParseTerm();
    } else if (token_ == '-') {
      value -= ParseTerm();
    } else if (token_ == '=') {
      // Reached when '=' follows something other than a bare name, as in "3=4" or "(x)=3".
      throw CLiteralAssignationException();
    } else {
      return value;
    }
  }
}

// Groups from left to right, so 8/4/2 is 1.
double CVCalcParser::ParseTerm() {
  double value = ParsePower();
  for (;;) {
    if (token_ == '*') {
      value *= ParsePower();
    } else if (token_ == '/') {
      const double divisor = ParsePower();
      if (divisor == 0) throw CDivisionByZeroException();
      value /= divisor;
    } else {
      return value;
    }
  }
}

double CVCalcParser::ParsePower() {
  const double base = ParseModulo();
  if (token_ != '^') return base;
  // Powers group to the right: 2^3^2 is 2^9.
  NestingGuard guard(*this);
  return RaisePower(base, ParsePower());
}

// Binds tighter than '*' and '/': 2*7%4 is 2*3, which is 6.
double CVCalcParser::ParseModulo() {
  double value = ParsePostfix();
  while (token_ == '%') {
    // Left to right (10%7%4 is 3), but a power on the right is taken whole:
    // 5%3^2 is 5%9.
    double divisor = ParsePostfix();
    if (token_ == '^') {
      NestingGuard guard(*this);
      divisor = RaisePower(divisor, ParsePower());
    }
    value = Modulo(value, divisor);
  }
  return value;
}

// Postfix operators apply in the order written and may repeat: 3!! is the factorial of 6, 720.
double CVCalcParser::ParsePostfix() {
  double value = ParsePrimary();
  for (;;) {
    if (token_ == kTokenDegree) {
      NextToken();
      value = ToRadians(value);
    } else if (token_ == '!') {
      NextToken();
      value = Factorial(value);
    } else {
      return value;
    }
  }
}

double CVCalcParser::ParsePrimary() {
  switch (NextToken()) {
    case kTokenNumber: {
      // Copied before moving on, because in "2 3" the next token would overwrite number_.
      const double value = number_;
      NextToken();
      return value;
    }
    case '(': {
      const double value = ParseExpression();
      if (token_ != ')') throw CClosingParenthesisExpectedException();
      NextToken();
      return value;
    }
    // The sign belongs to the operand, ahead of postfix operators and powers: -2^2 is 4, and -3!
    // asks for the factorial of -3 and fails.
    case '-': {
      NestingGuard guard(*this);
      return -ParsePrimary();
    }
    case '+': {
      NestingGuard guard(*this);
      return ParsePrimary();
    }
    case kTokenName:
      break;
    default:
      throw CMathematicExpressionExpectedException();
  }

  // Copied because name_ is overwritten as soon as another name is read, for instance inside an
  // argument.
  const std::string name = name_;
  for (size_t i = 0; i < functionNames_.size(); ++i) {
    // Functions are matched first and by exact case, so SIN can never be a variable, while sin is
    // an ordinary name.
    if (functionNames_[i] != name) continue;
    if (NextToken() != '(') throw CIllegalUseOfFonctionNameException(name);
    // Entered with token_ on '(', so the first argument's ParseExpression reads on from there.
    // CallFunction consumes the closing parenthesis itself.
    return CallFunction(static_cast<int>(i));
  }

  NextToken();
  if (token_ == '(') throw CImplicitMultiplicationException();
  if (token_ == '=') {
    if (name == "PI" || name == "E") throw CConstantAssignationException(name);
    // The rest of the expression is the value: x=y=3 sets both.
    const double value = ParseExpression();
    // Stored after the value is computed, so x=x+1 reads the old x: 4 becomes 5. An assignment
    // inside a sum takes all that follows, making 1+x=2+3 store 5 and return 6.
    variables_[name] = value;
    return value;
  }
  // Looked up with find, because operator[] would create the missing variable with value 0.
  const auto it = variables_.find(name);
  if (it == variables_.end()) throw CUndefinedVariableException(name);
  return it->second;
}
