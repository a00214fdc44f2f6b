/*
 * Checks the expression parser from the outside: the Evaluate form that returns error text, the
 * one that shows a message box, and Calculate, which throws. Much of the behaviour sits in one
 * table whose rows run in order on a shared parser, so variables and stored answers carry over
 * from row to row. The other tests cover what the table does not hold: separate state per parser,
 * nesting depth, running time, exception classes and translated messages.
 */
#include "parser/expression_parser.h"

#include <numbers>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/string_table.h"
#include "platform/testing/recording_user_interaction.h"
#include "platform/testing/temp_dir.h"

namespace {

constexpr double kE = 2.718281828459045;
const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// One row: an expression and either its value or the error line it gives.
// A row without text starts a fresh parser; the rows after it share state.
struct Case {
  const char* text;
  double value;
  // Null means a value is expected; this pointer, not value, decides which checks a row gets.
  const char* error;
};
Case Value(const char* text, double value) { return {text, value, nullptr}; }
Case Error(const char* text, const char* error) { return {text, 0, error}; }
Case NewParser() { return {nullptr, 0, nullptr}; }

// Picks the comparison by the kind of expected value. For finite values the tolerance is relative
// above 1 and absolute below: 19900 allows about 2e-8, while 0.5 allows 1e-12, so results near
// zero are not held to an impossibly small margin.
void ExpectValue(const std::string& text, double actual, double expected) {
  if (std::isnan(expected)) {
    // NaN is unequal to itself, so an equality or distance check would fail even on the right
    // answer.
    EXPECT_TRUE(std::isnan(actual)) << text << " gave " << actual;
  } else if (std::isinf(expected)) {
    // An infinite expectation would make the tolerance infinite too, and a near check would then
    // accept a finite answer. Equality also tells the two infinities apart, as LN(0) needs.
    EXPECT_EQ(actual, expected) << text;
  } else {
    EXPECT_NEAR(actual, expected, 1e-12 * std::max(1.0, std::fabs(expected))) << text;
  }
}

// Rows depend on those above them: pi+PI works because pi=3 ran earlier, and ANS(n) counts back
// from the newest answer. After the fresh parser, three successes leave 8, 6, 2, so ANS(3) gives 2
// and is itself stored in front. Adding or removing a successful row there shifts the later ANS
// numbers; a failing row does not. An assignment also yields its value inside a larger expression:
// 2+z=3 stores 3 in z and gives 5.
TEST(CVCalcParser, ExpressionTable) {
  // The operator rows fix an unusual precedence. Unary minus binds before ^, so -2^2 is (-2)^2 =
  // 4, and -3! is the factorial of -3, an error. % binds tighter than *: 2*3%2 is 2*(3%2) = 2. ^
  // groups to the right, 2^3^2 = 2^9 = 512, and lets a % on its right go first: 2^5%3 is 2^(5%3) =
  // 4, while 5%3^2 is 5%9 = 5.
  const std::vector<Case> cases = {
      // Operators, grouping and precedence.
      Value("1+2", 3),
      Value("10-4-3", 3),
      Value("8/4/2", 1),
      Value("6/2*3", 9),
      Value("2+3*4", 14),
      Value("(2+3)*4", 20),
      Value("2^3^2", 512),
      Value("2^5%3", 4),
      Value("5%3^2", 5),
      Value("2^3%5^2", 8),
      Value("10%7%4", 3),
      Value("20%7*2", 12),
      Value("2*3%2", 2),
      Value("-7%3", -1),
      Value("7.5%2", 1.5),
      Value("-2^2", 4),
      Value("+-+2", -2),
      Value("0^0", 1),
      Value("2^0.5", std::sqrt(2.0)),
      Value("(-8)^(1/3)", kNaN),
      Value("5!", 120),
      Value("0!", 1),
      Value("3!!", 720),
      Value("2*3!", 12),
      Value("170!", 7.257415615307994e306),
      Value("171!", kInf),
      Value("(10^300)!", kInf),
      Value("90\u00B0", std::numbers::pi / 2),
      Value("90\xB0", std::numbers::pi / 2),
      Value("180\u00B0 + 1", std::numbers::pi + 1),
      // Numbers and blanks.
      Value("  12.5  ", 12.5),
      Value(".5", 0.5),
      Value(".", 0),
      Value("5.", 5),
      Value("2;3", 2),
      Value("2 ; $ anything", 2),
      // The 22 functions; angles in degrees.
      Value("ABS(-2.5)", 2.5),
      Value("ACOS(0.5)", 60),
      Value("ASIN(0.5)", 30),
      Value("ATAN(1)", 45),
      Value("COS(60)", 0.5),
      Value("COSH(0)", 1),
      Value("DEG(PI)", 180),
      Value("EXP(1)", kE),
      Value("LN(E)", 1),
      Value("LN(0)", -kInf),
      Value("LOG(1000)", 3),
      Value("LOG(0)", -kInf),
      Value("LOGN(8,2)", 3),
      Value("LOGN(8, 1+1)", 3),
      Value("NAP(5,2)", 20),
      Value("NAP(171,171)", kInf),
      Value("NCP(5,2)", 10),
      Value("NCP(5,5)", 1),
      Value("NCP(5,0)", 1),
      Value("NCP(200,2)", 19900),
      Value("NCP(1000,500)", 2.702882409454366e299),
      Value("RAD(180)", std::numbers::pi),
      Value("SIN(30)", 0.5),
      Value("SIN(30+60)", 1),
      Value("SINH(0)", 0),
      Value("SQRT(16)", 4),
      Value("TAN(45)", 1),
      Value("TANH(0)", 0),
      Value("ABS(SQRT(9)-5)*2", 4),
      // Constants.
      Value("PI", std::numbers::pi),
      Value("E", kE),
      Value("PI*2", 2 * std::numbers::pi),
      // Syntax errors.
      Error("   ", "Syntax error 1004 : Mathematic expression expected"),
      Error("2+", "Syntax error 1004 : Mathematic expression expected"),
      Error("2*", "Syntax error 1004 : Mathematic expression expected"),
      Error("*2", "Syntax error 1004 : Mathematic expression expected"),
      Error(")", "Syntax error 1004 : Mathematic expression expected"),
      Error("ABS()", "Syntax error 1004 : Mathematic expression expected"),
      Error("(2", "Syntax error 1003 : ')' expected"),
      Error("(2 3)", "Syntax error 1003 : ')' expected"),
      Error("ABS(1", "Syntax error 1003 : ')' expected"),
      Error("1.2.3", "Syntax error 1002 : Digit expected"),
      Error("..", "Syntax error 1002 : Digit expected"),
      Error("2#", "Syntax error 1001 : Unexpected character '#'"),
      Error("2 3", "Syntax error 1001 : Unexpected character '3'"),
      Error("2)", "Syntax error 1001 : Unexpected character ')'"),
      Error("1e3", "Syntax error 1001 : Unexpected character 'e'"),
      Error("2 x $", "Syntax error 1001 : Unexpected character 'x'"),
      Error("2(3)", "Syntax error 1001 : Unexpected character '('"),
      Error("2,3", "Syntax error 1001 : Unexpected character ','"),
      Error("2\u20AC", "Syntax error 1001 : Unexpected character '\u20AC'"),
      Error("2\xE9", "Syntax error 1001 : Unexpected character '\u00E9'"),
      Error("\u00BA", "Syntax error 1001 : Unexpected character '\u00BA'"),
      // Mathematic errors.
      Error("5/0", "Mathematic error 2001 : Division by 0"),
      Error("5/(1-1)", "Mathematic error 2001 : Division by 0"),
      Error("7%0", "Mathematic error 2001 : Division by 0"),
      Error("LOGN(8,0)", "Mathematic error 2001 : Division by 0"),
      Error("NCP(-1,0)", "Mathematic error 2002 : 'n' must be positive"),
      Error("NAP(-1,0)", "Mathematic error 2002 : 'n' must be positive"),
      Error("NCP(5,-1)", "Mathematic error 2003 : 'p' must be positive"),
      Error("NCP(2,5)", "Mathematic error 2004 : 'p' must be smaller than 'n'"),
      Error("NAP(2,5)", "Mathematic error 2004 : 'p' must be smaller than 'n'"),
      Error("-3!", "Mathematic error 2005 : A factorial is defined for positive integers"),
      Error("ACOS(2)", "Mathematic error 2006 : Parameter out of range"),
      Error("ASIN(-1.5)", "Mathematic error 2006 : Parameter out of range"),
      Error("SQRT(-1)", "Mathematic error 2007 : Parameter must be positive"),
      Error("LN(-1)", "Mathematic error 2007 : Parameter must be positive"),
      Error("LOG(-1)", "Mathematic error 2007 : Parameter must be positive"),
      Error("LOGN(-8,2)", "Mathematic error 2007 : Parameter must be positive"),
      Error("LOGN(8,-2)", "Mathematic error 2007 : Parameter must be positive"),
      Error("2.5!", "Mathematic error 2008 : Parameter must be an integer"),
      Error("NCP(5,1.5)", "Mathematic error 2008 : Parameter must be an integer"),
      Error("NAP(5.5,1)", "Mathematic error 2008 : Parameter must be an integer"),
      // Function errors: names are case-sensitive.
      Error("x(2)", "Function error 3002 : Implicit multiplication not supported"),
      Error("sin(30)", "Function error 3002 : Implicit multiplication not supported"),
      Error("SIN 30", "Function error 3003 : Illegal use of function name ('SIN')"),
      Error("2*SQRT", "Function error 3003 : Illegal use of function name ('SQRT')"),
      // Parameter errors.
      Error("LOGN(8)", "Parameter error 4001 : Too few parameters. ',' expected"),
      Error("SUM(1,2)", "Parameter error 4001 : Too few parameters. ',' expected"),
      Error("ABS(1,2)", "Parameter error 4002 : Too many parameters. ')' expected"),
      Error("NCP(5,2,1)", "Parameter error 4002 : Too many parameters. ')' expected"),
      // Parser errors.
      Error("SUM(1,2,3,4)", "Parser error 9001 : Warning: Function not supported yet ('sum')"),
      Error("PRODUCT(1,2,3,4)", "Parser error 9001 : Warning: Function not supported yet ('product')"),
      // Variable errors.
      Error("PI=3", "Variable error 5001 : Cannot assign a constant ('PI')"),
      Error("E=1", "Variable error 5001 : Cannot assign a constant ('E')"),
      Error("3=2", "Variable error 5002 : Cannot assign a literal"),
      Error("(2)=3", "Variable error 5002 : Cannot assign a literal"),
      Error("y+1", "Variable error 5003 : Undefined variable 'y'"),
      Error("depth", "Variable error 5003 : Undefined variable 'depth'"),
      Value("pi=3", 3),
      Value("pi+PI", 3 + std::numbers::pi),

      // Variables, assignment and the answer history.
      NewParser(),
      Error("ANS(1)", "Domain error 6001 : The answer requested was not found"),
      Value("x=2", 2),
      Value("x*3", 6),
      Value("ANS(1)+ANS(2)", 8),  // answers while it runs: 6, 2
      Value("ANS(3)", 2),  // answers now 2, 8, 6, 2
      Error("ANS(5)", "Domain error 6001 : The answer requested was not found"),
      Error("ANS(0)", "Domain error 6002 : The answer requested was not found"),
      Error("ANS(1.5)", "Domain error 6003 : The answer requested was not found"),
      Value("ANS(1)", 2),  // failures recorded nothing
      Value("x=y=3", 3),
      Value("x+y", 6),
      Value("2+z=3", 5),
      Value("z", 3),
      Value("X=10", 10),
      Value("x", 3),
      Error("(w=3)+v", "Variable error 5003 : Undefined variable 'v'"),
      Value("w", 3),  // the assignment before the failure stays
      Value("_a1 = 2^3", 8),
      Value("_a1/4", 2),
  };

  std::unique_ptr<CVCalcParser> parser = std::make_unique<CVCalcParser>();
  for (const auto& c : cases) {
    if (!c.text) {
      parser = std::make_unique<CVCalcParser>();
      continue;
    }
    // A marker with an exact binary value: it must come out unchanged when the expression fails.
    const double before = 123.25;
    double value = before;
    const std::string error = parser->Evaluate(c.text, value);
    if (c.error) {
      EXPECT_EQ(error, c.error) << c.text;
      EXPECT_EQ(value, before) << c.text << ": result written on failure";
    } else {
      EXPECT_EQ(error, "") << c.text;
      ExpectValue(c.text, value, c.value);
    }
  }
}

// Follows one parser through failure and success: a failure writes neither the result nor an
// answer, and a success adds an answer without a message. The recorder is not passed to the
// parser, yet it receives its messages.
TEST(CVCalcParser, EvaluateShowsTheErrorBoxAndKeepsTheResult) {
  platform::testing::RecordingUserInteraction ui;
  CVCalcParser parser;
  double result = 7;

  // Passing a pointer selects the form that returns bool and reports through a message box. Empty
  // text is refused silently there.
  EXPECT_FALSE(parser.Evaluate(std::string(), &result));
  EXPECT_TRUE(ui.messages.empty());

  EXPECT_FALSE(parser.Evaluate(std::string("(2"), &result));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].kind, platform::MessageKind::Error);
  EXPECT_EQ(ui.messages[0].text, "(2\n\nSyntax error 1003 : ')' expected");
  EXPECT_EQ(result, 7);
  EXPECT_TRUE(parser.Answers().empty());

  EXPECT_TRUE(parser.Evaluate(std::string("6*7"), &result));
  EXPECT_EQ(result, 42);
  EXPECT_EQ(ui.messages.size(), 1u);
  ASSERT_EQ(parser.Answers().size(), 1u);
  EXPECT_EQ(parser.Answers().front(), 42);

  // The text-returning form never shows a box, and calls an empty text an error.
  double value = 1;
  EXPECT_EQ(parser.Evaluate(std::string(), value), "Syntax error 1004 : Mathematic expression expected");
  // ANS(1) is the 42 stored above, giving 21; the failed empty text in between added no answer.
  EXPECT_EQ(parser.Evaluate(std::string("ANS(1)/2"), value), "");
  EXPECT_EQ(value, 21);
  EXPECT_EQ(ui.messages.size(), 1u);
}

// Calculate throws distinct classes for an unknown variable and a missing answer, so the test can
// tell that both kinds of state stay apart.
TEST(CVCalcParser, ViewsKeepSeparateVariablesAndAnswers) {
  CVCalcParser cad, cam;
  EXPECT_EQ(cad.Calculate("len=5"), 5);
  EXPECT_THROW(cam.Calculate("len"), CUndefinedVariableException);
  EXPECT_THROW(cam.Calculate("ANS(1)"), CAnswerRequestedNotFoundException);
  EXPECT_EQ(cad.Calculate("len*2"), 10);
  EXPECT_EQ(cad.Variables().at("len"), 5);
  EXPECT_EQ(cad.FunctionNames().size(), 22u);
}

// Brackets are not the only way to nest: signs, right-grouping ^, chained assignments and function
// calls do so too, so several shapes are tried. 150 levels (100 for calls) must work and 100000
// must be refused; the exact limit is left open.
TEST(CVCalcParser, DeepNestingIsRefusedWithoutExhaustingTheStack) {
  const auto nested = [](int depth) {
    return std::string(depth, '(') + "1" + std::string(depth, ')');
  };
  // Repeats link and ends with an operand: 1^ with count 2 gives 1^1^1. Brackets opened by link
  // stay open, so a caller that wants a valid call adds the closing ones.
  const auto chain = [](const std::string& link, int count) {
    std::string s;
    for (int i = 0; i < count; ++i) s += link;
    return s + "1";
  };
  CVCalcParser parser;
  EXPECT_EQ(parser.Calculate(nested(150)), 1);
  // 150 is even, so the signs cancel; an odd count would give -1.
  EXPECT_EQ(parser.Calculate(chain("-", 150)), 1);
  EXPECT_EQ(parser.Calculate(chain("1^", 150)), 1);
  EXPECT_EQ(parser.Calculate(chain("ABS(", 100) + std::string(100, ')')), 1);

  const char* tooDeep = "Parser error 9002 : Expression nested too deeply";
  double value = 0;
  // The SQRT( chain has no closing brackets, so getting the depth error and not the missing ')'
  // one shows that parsing stops on the way down.
  for (const auto& text : {nested(100000), chain("-", 100000), chain("2^", 100000), chain("5%2^", 100000), chain("a=", 100000),
                           chain("SQRT(", 100000)}) {
    EXPECT_EQ(parser.Evaluate(text, value), tooDeep) << text.substr(0, 10);
  }
  // The failed attempts leave the parser usable.
  EXPECT_EQ(parser.Calculate("(((2)))*3"), 6);
}

// A double overflows at 171!, so a product can stop once it reaches infinity. Multiplying through
// 10^12 factors would take far longer than the limit, which covers all four calls together.
TEST(CVCalcParser, HugeFactorialsAnswerAtOnce) {
  CVCalcParser parser;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(parser.Calculate("1000000000000!"), kInf);
  EXPECT_EQ(parser.Calculate("(10^300)!"), kInf);
  // Half of n is the worst case for combinations: using the symmetry of p and n-p still leaves
  // 5*10^14 factors.
  EXPECT_EQ(parser.Calculate("NCP(10^15, 5*10^14)"), kInf);
  EXPECT_EQ(parser.Calculate("NAP(10^15, 10^15)"), kInf);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

TEST(CVCalcParserErrors, LeavesCarryNumberMessageAndFamily) {
  // 3001 cannot be reached through the syntax: every table name has a function.
  try {
    throw CUnknownFunctionCalledException("FOO");
  } catch (const CFunctionException& e) {
    // Copying into the base type drops the derived part, so the number and message must be held in
    // the base to pass the checks below.
    const CVCalcParserException copy = e;
    EXPECT_EQ(copy.GetNumber(), 3001);
    EXPECT_EQ(copy.GetMessage(), "Unknown function called ('FOO')");
    EXPECT_EQ(velkor::parser::FormatError(ParserErrorFamily::Function, e),
              "Function error 3001 : Unknown function called ('FOO')");
  }
  // EXPECT_THROW also accepts classes derived from the named one, so these lines check which
  // family a leaf belongs to.
  EXPECT_THROW(throw CNestingTooDeepException(), CParserException);
  EXPECT_THROW(throw CDomParameterMustBeAnIntegerException(), CDomainException);
  EXPECT_THROW(throw CTooManyParametersException(), CParameterException);
}

TEST(CVCalcParserErrors, TranslatedTextsAreFilledInLiterally) {
  // A catalogue keeps the English placeholders (a line that does not is
  // refused when it loads); the parser fills them in as text.
  platform::testing::TempDir dir;
  // A line holds an id, a tab and the text. The texts nest: # fills the second one, and that
  // result fills the %s of the first, next to 1001 for %d.
  ASSERT_TRUE(platform::LoadCatalogue(
      dir.Write("xx.tsv", "2100001\tErrore di sintassi %d : %s\n2101001\tCarattere inatteso: %s\n")));
  CVCalcParser parser;
  double value = 0;
  const std::string error = parser.Evaluate(std::string("2#"), value);
  // The catalogue is not tied to this parser, so it is dropped before the check and does not reach
  // later tests.
  platform::ClearCatalogue();
  EXPECT_EQ(error, "Errore di sintassi 1001 : Carattere inatteso: #");
}

}  // namespace
