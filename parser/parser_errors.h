#pragma once
// The errors the expression parser raises: one base, seven families and a
// leaf per error number. Only CVCalcParser::Evaluate catches them.

#include <string>
#include <string_view>
#include <utility>

#include "platform/string_ids.h"

// Texts live in the string table at kParserTextBase + error number; the
// family formats ("Syntax error %d : %s", ...) at kParserTextBase + 1..7.
inline constexpr int kParserTextBase = platform::text_id::kParserUnknownError;
inline constexpr int kParserUnknownErrorText = platform::text_id::kParserUnknownError;

class CVCalcParserException {
 public:
  CVCalcParserException(int number, std::string message) : number_(number), message_(std::move(message)) {}
  virtual ~CVCalcParserException() = default;
  CVCalcParserException(const CVCalcParserException&) = default;
  CVCalcParserException& operator=(const CVCalcParserException&) = default;

  int GetNumber() const { return number_; }
  std::string GetMessage() const { return message_; }

 private:
  int number_;
  std::string message_;
};

// Families, in the order of their format texts.
enum class ParserErrorFamily { Syntax = 1, Mathematic, Function, Parameter, Variable, Domain, Parser };

#define VELKOR_PARSER_FAMILY(Name)                                      \
  class Name : public CVCalcParserException {                           \
   protected:                                                           \
    Name(int number, std::string message)                               \
        : CVCalcParserException(number, std::move(message)) {}          \
  };
VELKOR_PARSER_FAMILY(CSyntaxException)
VELKOR_PARSER_FAMILY(CMathematicException)
VELKOR_PARSER_FAMILY(CFunctionException)
VELKOR_PARSER_FAMILY(CParameterException)
VELKOR_PARSER_FAMILY(CVariableException)
VELKOR_PARSER_FAMILY(CDomainException)
VELKOR_PARSER_FAMILY(CParserException)
#undef VELKOR_PARSER_FAMILY

namespace velkor::parser {
// The message of error `number`, with "%s" replaced by arg.
std::string ErrorMessage(int number, std::string_view arg = {});
// The one-line text the public entry shows: the family format filled in.
std::string FormatError(ParserErrorFamily family, const CVCalcParserException& error);
}  // namespace velkor::parser

// Leaves without an argument.
#define VELKOR_PARSER_LEAF(Name, Family, Number)                        \
  class Name : public Family {                                          \
   public:                                                              \
    static constexpr int kNumber = Number;                              \
    Name() : Family(Number, velkor::parser::ErrorMessage(Number)) {}    \
  };
// Leaves that name the offending character or name.
#define VELKOR_PARSER_LEAF_ARG(Name, Family, Number)                    \
  class Name : public Family {                                          \
   public:                                                              \
    static constexpr int kNumber = Number;                              \
    explicit Name(std::string_view what)                                \
        : Family(Number, velkor::parser::ErrorMessage(Number, what)) {} \
  };

VELKOR_PARSER_LEAF_ARG(CUnexpectedCharacterException, CSyntaxException, 1001)
VELKOR_PARSER_LEAF(CDigitExpectedException, CSyntaxException, 1002)
VELKOR_PARSER_LEAF(CClosingParenthesisExpectedException, CSyntaxException, 1003)
VELKOR_PARSER_LEAF(CMathematicExpressionExpectedException, CSyntaxException, 1004)

VELKOR_PARSER_LEAF(CDivisionByZeroException, CMathematicException, 2001)
VELKOR_PARSER_LEAF(CNMustBePositiveException, CMathematicException, 2002)
VELKOR_PARSER_LEAF(CPMustBePositiveException, CMathematicException, 2003)
VELKOR_PARSER_LEAF(CPMustBeSmallerThanNException, CMathematicException, 2004)
VELKOR_PARSER_LEAF(CFactorialDefForPositiveIntsException, CMathematicException, 2005)
VELKOR_PARSER_LEAF(CParameterOutOfRangeException, CMathematicException, 2006)
VELKOR_PARSER_LEAF(CMathParameterMustBePositiveException, CMathematicException, 2007)
VELKOR_PARSER_LEAF(CMathParameterMustBeAnIntegerException, CMathematicException, 2008)

VELKOR_PARSER_LEAF_ARG(CUnknownFunctionCalledException, CFunctionException, 3001)
VELKOR_PARSER_LEAF(CImplicitMultiplicationException, CFunctionException, 3002)
VELKOR_PARSER_LEAF_ARG(CIllegalUseOfFonctionNameException, CFunctionException, 3003)

VELKOR_PARSER_LEAF(CTooFewParametersException, CParameterException, 4001)
VELKOR_PARSER_LEAF(CTooManyParametersException, CParameterException, 4002)

VELKOR_PARSER_LEAF_ARG(CConstantAssignationException, CVariableException, 5001)
VELKOR_PARSER_LEAF(CLiteralAssignationException, CVariableException, 5002)
VELKOR_PARSER_LEAF_ARG(CUndefinedVariableException, CVariableException, 5003)

VELKOR_PARSER_LEAF(CAnswerRequestedNotFoundException, CDomainException, 6001)
VELKOR_PARSER_LEAF(CDomParameterMustBePositiveException, CDomainException, 6002)
VELKOR_PARSER_LEAF(CDomParameterMustBeAnIntegerException, CDomainException, 6003)

VELKOR_PARSER_LEAF_ARG(CFunctionNotSupportedException, CParserException, 9001)
// Guards the recursive descent against input nested deeper than any real
// expression, which would otherwise exhaust the stack.
VELKOR_PARSER_LEAF(CNestingTooDeepException, CParserException, 9002)

#undef VELKOR_PARSER_LEAF
#undef VELKOR_PARSER_LEAF_ARG
