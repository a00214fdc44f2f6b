#pragma once
// The calculator behind every number typed at the CAD and CAM command lines:
// a recursive-descent parser that computes while it reads, with variables,
// the constants PI and E, built-in functions (angles in degrees) and a
// history of earlier results. Each view owns one, so variables and answers
// persist between inputs of that view only.

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "parser/parser_errors.h"

class CVCalcParser {
 public:
  // Token kinds; any other value is the code of an operator character.
  static constexpr int kTokenNumber = 0;
  static constexpr int kTokenName = 1;
  static constexpr int kTokenEnd = 2;
  static constexpr int kTokenDegree = -80;  // the degree sign, 0xB0 as a signed byte
  // Deepest nesting of parentheses, signs, powers and assignments accepted.
  static constexpr int kMaxNesting = 200;

  CVCalcParser();
  virtual ~CVCalcParser();

  // Evaluates text and stores the value in *result. On an error the user is
  // shown the text and the error in a message box, false is returned and
  // *result is untouched. An empty text returns false without a message.
  bool Evaluate(std::string text, double* result);
  // The same without a message box: returns the error text, empty on
  // success. An empty text is an error here, so that an empty reply always
  // means a value was stored.
  std::string Evaluate(const std::string& text, double& result);

  // Evaluates text, records the value as the newest answer and returns it;
  // raises the parser's errors.
  double Calculate(const std::string& text);

  // The built-in computations (also reachable through the expression syntax).
  double Factorial(double x) const;
  double Arrangements(double n, double p) const;
  double Combinations(double n, double p) const;
  double RaisePower(double a, double b) const;
  double Modulo(double a, double b) const;
  double LogN(double x, double n) const;
  // Answer n counted from the newest (1 = the last successful result).
  double GetAnswer(double n) const;
  // Not available: raise CFunctionNotSupportedException after their
  // arguments have been evaluated.
  double Sum(double a, double b, double c, double d) const;
  double Product(double a, double b, double c, double d) const;

  const std::map<std::string, double>& Variables() const { return variables_; }
  const std::deque<double>& Answers() const { return answers_; }
  const std::vector<std::string>& FunctionNames() const { return functionNames_; }

 private:
  void InitFunctionNames();
  void InitConstants();
  void ClearAnswers();
  void Reset(const std::string& text);
  int NextToken();

  double ParseExpression();
  double ParseTerm();
  double ParsePower();
  double ParseModulo();
  double ParsePostfix();
  double ParsePrimary();
  double CallFunction(int index);

  // The character starting at offset (a whole UTF-8 sequence, or one byte
  // read as Windows-1252), for error messages.
  std::string CharacterAt(size_t offset) const;
  double ToRadians(double degrees) const;
  double ToDegrees(double radians) const;

  class NestingGuard;

  double pi_;
  double e_;
  int token_;
  std::string text_;
  std::string name_;
  double number_;
  bool endFlag_;
  size_t position_;
  std::vector<std::string> functionNames_;
  std::map<std::string, double> variables_;
  std::deque<double> answers_;
  size_t tokenStart_ = 0;  // where the current token begins in text_
  int depth_ = 0;
};
