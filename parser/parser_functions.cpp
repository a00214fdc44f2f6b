// The built-in functions, operators that call out of the grammar, the
// constants and the answer history.
#include <algorithm>
#include <cmath>
#include <limits>

#include "parser/expression_parser.h"

namespace {

// The double nearest to 1/180; degree conversions multiply (x * pi) by it.
constexpr double kOneOver180 = 0.005555555555555556;
// The largest whole number whose factorial is finite in double precision.
constexpr double kLargestFiniteFactorial = 170;

enum Function {
  kAbs, kAcos, kAns, kAsin, kAtan, kCos, kCosh, kDeg, kExp, kLn, kLog, kLogN,
  kNap, kNcp, kProduct, kRad, kSin, kSinh, kSqrt, kSum, kTan, kTanh, kFunctionCount
};

struct FunctionInfo {
  const char* name;
  int arguments;
};

// In the order of the Function enumeration.
constexpr FunctionInfo kFunctions[kFunctionCount] = {
    {"ABS", 1},  {"ACOS", 1}, {"ANS", 1},     {"ASIN", 1}, {"ATAN", 1}, {"COS", 1},  {"COSH", 1}, {"DEG", 1},
    {"EXP", 1},  {"LN", 1},   {"LOG", 1},     {"LOGN", 2}, {"NAP", 2},  {"NCP", 2},  {"PRODUCT", 4},
    {"RAD", 1},  {"SIN", 1},  {"SINH", 1},    {"SQRT", 1}, {"SUM", 4},  {"TAN", 1},  {"TANH", 1},
};

static_assert(kFunctionCount == 22);

void RequireNotNegative(double x) {
  if (x < 0) throw CMathParameterMustBePositiveException();
}

void CheckCounting(double n, double p) {
  if (n < 0) throw CNMustBePositiveException();
  if (p < 0) throw CPMustBePositiveException();
  if (n != std::floor(n) || p != std::floor(p)) throw CMathParameterMustBeAnIntegerException();
  if (p > n) throw CPMustBeSmallerThanNException();
}

}  // namespace

void CVCalcParser::InitFunctionNames() {
  functionNames_.clear();
  for (const auto& f : kFunctions) functionNames_.emplace_back(f.name);
}

void CVCalcParser::InitConstants() {
  variables_["E"] = e_;
  variables_["PI"] = pi_;
}

double CVCalcParser::ToRadians(double degrees) const { return degrees * pi_ * kOneOver180; }
double CVCalcParser::ToDegrees(double radians) const { return radians * 180 / pi_; }

// index is a position in functionNames_, which InitFunctionNames fills from kFunctions.
double CVCalcParser::CallFunction(int index) {
  const int count = kFunctions[index].arguments;
  double a[4] = {0, 0, 0, 0};
  for (int i = 0; i < count; ++i) {
    if (i > 0 && token_ != ',') throw CTooFewParametersException();
    a[i] = ParseExpression();
  }
  if (index == kSum) return Sum(a[0], a[1], a[2], a[3]);
  if (index == kProduct) return Product(a[0], a[1], a[2], a[3]);
  if (token_ == ',') throw CTooManyParametersException();
  if (token_ != ')') throw CClosingParenthesisExpectedException();
  NextToken();

  const double x = a[0];
  switch (index) {
    case kAbs: return std::fabs(x);
    case kAcos:
      if (x < -1 || x > 1) throw CParameterOutOfRangeException();
      return std::acos(x) * 180 / pi_;
    case kAns: return GetAnswer(x);
    case kAsin:
      if (x < -1 || x > 1) throw CParameterOutOfRangeException();
      return std::asin(x) * 180 / pi_;
    case kAtan: return std::atan2(x, 1.0) * 180 / pi_;
    case kCos: return std::cos(ToRadians(x));
    case kCosh: return std::cosh(x);
    case kDeg: return ToDegrees(x);
    case kExp: return std::exp(x);
    case kLn: RequireNotNegative(x); return std::log(x);
    case kLog: RequireNotNegative(x); return std::log10(x);
    case kLogN: return LogN(x, a[1]);
    case kNap: return Arrangements(x, a[1]);
    case kNcp: return Combinations(x, a[1]);
    case kRad: return ToRadians(x);
    case kSin: return std::sin(ToRadians(x));
    case kSinh: return std::sinh(x);
    case kSqrt: RequireNotNegative(x); return std::sqrt(x);
    case kTan: return std::tan(ToRadians(x));
    case kTanh: return std::tanh(x);
    default: throw CUnknownFunctionCalledException(functionNames_[index]);
  }
}

double CVCalcParser::Factorial(double x) const {
  if (x < 0) throw CFactorialDefForPositiveIntsException();
  if (x != std::floor(x)) throw CMathParameterMustBeAnIntegerException();
  if (x == 0) return 1;
  // Beyond 170 the product is infinite anyway; answering at once also keeps
  // a huge argument from looping (or overflowing the counter).
  if (x > kLargestFiniteFactorial) return std::numeric_limits<double>::infinity();
  double result = x;
  for (int i = static_cast<int>(x) - 1; i >= 2; --i) result *= i;
  return result;
}

// Counting uses running products rather than quotients of factorials, so
// results stay exact and finite as long as the answer itself is
// (NCP(200,2) is 19900). Each product either finishes or overflows within
// about a thousand steps, so there is no long loop either.
double CVCalcParser::Arrangements(double n, double p) const {
  CheckCounting(n, p);
  double result = 1;
  for (double i = 0; i < p && std::isfinite(result); ++i) result *= n - i;
  return result;
}

double CVCalcParser::Combinations(double n, double p) const {
  CheckCounting(n, p);
  const double k = std::min(p, n - p);
  double result = 1;
  for (double i = 1; i <= k && std::isfinite(result); ++i) {
    result *= n - k + i;
    result /= i;
  }
  return result;
}

double CVCalcParser::RaisePower(double a, double b) const {
  if (a == 0 && b == 0) return 1;
  return std::pow(a, b);
}

double CVCalcParser::Modulo(double a, double b) const {
  if (b == 0) throw CDivisionByZeroException();
  return std::fmod(a, b);
}

double CVCalcParser::LogN(double x, double n) const {
  RequireNotNegative(x);
  if (n == 0) throw CDivisionByZeroException();
  RequireNotNegative(n);
  return std::log(x) / std::log(n);
}

double CVCalcParser::GetAnswer(double n) const {
  const double k = n - 1;
  if (k < 0) throw CDomParameterMustBePositiveException();
  if (k != std::floor(k)) throw CDomParameterMustBeAnIntegerException();
  if (!(k < static_cast<double>(answers_.size()))) throw CAnswerRequestedNotFoundException();
  return answers_[static_cast<size_t>(k)];
}

double CVCalcParser::Sum(double, double, double, double) const { throw CFunctionNotSupportedException("sum"); }
double CVCalcParser::Product(double, double, double, double) const {
  throw CFunctionNotSupportedException("product");
}
