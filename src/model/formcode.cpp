#include "model/formcode.h"

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "model/particle.h"
#include "model/phymodel.h"

// How a formula is compiled. The reader evaluates while it reads, in one
// fixed order that depends on the text alone: operands first, then their
// operator. The compiler follows the reader's grammar functions step by step
// and writes down, in that order, the operations the reader would perform,
// as a postfix list. Where the reader would stop with an error of the text
// (a syntax error, an unknown name, an overlong word) the list ends with a
// raise of that error. The only error that depends on values is a division
// by zero; the divisions written before the raise keep their test, so a
// division by zero met earlier is still reported first.
//
// The postfix list is then lowered to the accumulator machine: a number or a
// variable that is the right operand of an operator becomes part of that
// operator's instruction. Constants are folded only where the reader's
// arithmetic gives the same bits at run time (a negated number, a function
// or an operator applied to numbers, never a division by zero); no other
// rewrite is made, so x^2 stays pow(x, 2).

namespace {

enum FormulaOp : std::uint8_t {
  OP_END,
  OP_RAISE,
  OP_LOAD_K, OP_LOAD_V,
  OP_PUSH_K, OP_PUSH_V,
  OP_ADD_K, OP_SUB_K, OP_MUL_K, OP_DIV_K, OP_POW_K,
  OP_ADD_V, OP_SUB_V, OP_MUL_V, OP_DIV_V, OP_POW_V,
  OP_ADD_S, OP_SUB_S, OP_MUL_S, OP_DIV_S, OP_POW_S,
  OP_NEG, OP_COS, OP_STEP, OP_EXP, OP_SIN, OP_TAN, OP_LN, OP_LOG, OP_ABS,
  // A pushed variable combined with a second variable: push the
  // accumulator, then acc = v1 op v2.
  OP_PUSH_ADD_VV, OP_PUSH_SUB_VV, OP_PUSH_MUL_VV, OP_PUSH_DIV_VV,
  OP_PUSH_POW_VV,
  // The same as the first instruction of a program (nothing to push).
  OP_LOAD_ADD_VV, OP_LOAD_SUB_VV, OP_LOAD_MUL_VV, OP_LOAD_DIV_VV,
  OP_LOAD_POW_VV,
};

// Kinds of token, as the reader names them.
const char TOKEN_NONE = 0;
const char DELIMITER = 1;
const char VARIABLE = 2;
const char NUMBER = 3;

struct FunctionWord {
  const char* word;
  char op;
};
const FunctionWord FUNCTION_WORDS[] = {
    {"cos", '&'}, {"u", '#'},  {"exp", '!'}, {"sin", '@'},
    {"tan", '$'}, {"ln", '?'}, {"log", ':'}, {"abs", '|'},
};

// The particle variables of each context in lookup order, as offsets.
struct ParticleVariable {
  const char* name;
  std::size_t offset;
};
const ParticleVariable SINGLE_VARIABLES[] = {
    {"x", offsetof(Particle, xtemp)},   {"y", offsetof(Particle, ytemp)},
    {"z", offsetof(Particle, ztemp)},   {"fx", offsetof(Particle, fx)},
    {"fy", offsetof(Particle, fy)},     {"fz", offsetof(Particle, fz)},
    {"vx", offsetof(Particle, vxtemp)}, {"vy", offsetof(Particle, vytemp)},
    {"vz", offsetof(Particle, vztemp)},
};
const ParticleVariable PAIR_VARIABLES[] = {
    {"x", offsetof(Particle, xtemp)},   {"y", offsetof(Particle, ytemp)},
    {"z", offsetof(Particle, ztemp)},   {"vx", offsetof(Particle, vxtemp)},
    {"vy", offsetof(Particle, vytemp)}, {"vz", offsetof(Particle, vztemp)},
};

bool same_name(const char* a, const char* b) {
  return a && b && std::strcmp(a, b) == 0;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool is_operator(char c) { return c != 0 && std::strchr("+-*^/()&#!", c) != nullptr; }

bool is_delim(char c) { return c == ' ' || c == 0 || is_operator(c); }

bool is_white(char c) { return c == ' ' || c == '\t'; }

// The reader's value of a number token: the longest prefix that is a
// decimal number (digits, an optional point and digits, an optional
// exponent with digits).
double decimal_value(const char* text) {
  const char* end = text;
  while (is_digit(*end)) ++end;
  if (*end == '.') {
    ++end;
    while (is_digit(*end)) ++end;
  }
  if ((*end == 'e' || *end == 'E') && is_digit(end[1])) {
    end += 2;
    while (is_digit(*end)) ++end;
  }
  return std::strtod(std::string(text, end).c_str(), nullptr);
}

double unit_step(double v) { return v > 0 ? 1.0 : 0.0; }

// Sums and products that keep the left operand as the instruction's first
// source. When both operands are NaN the machine returns the first one, and
// the reader computes *r + *h and *r * *h with *r first; a compiler is free
// to swap the operands of + and *, which would give the other NaN.
inline double add_left(double l, double r) {
#if defined(__x86_64__) && defined(__AVX__)
  double out;
  asm("vaddsd %2, %1, %0" : "=x"(out) : "x"(l), "x"(r));
  return out;
#elif defined(__x86_64__)
  asm("addsd %1, %0" : "+x"(l) : "x"(r));
  return l;
#else
  return l + r;
#endif
}

inline double mul_left(double l, double r) {
#if defined(__x86_64__) && defined(__AVX__)
  double out;
  asm("vmulsd %2, %1, %0" : "=x"(out) : "x"(l), "x"(r));
  return out;
#elif defined(__x86_64__)
  asm("mulsd %1, %0" : "+x"(l) : "x"(r));
  return l;
#else
  return l * r;
#endif
}

// The operation a function's operator character stands for.
FormulaOp function_op(char c) {
  switch (c) {
    case '&': return OP_COS;
    case '#': return OP_STEP;
    case '!': return OP_EXP;
    case '@': return OP_SIN;
    case '$': return OP_TAN;
    case '?': return OP_LN;
    case ':': return OP_LOG;
    default: return OP_ABS;
  }
}

double apply_unary(FormulaOp op, double v) {
  switch (op) {
    case OP_NEG: return -v;
    case OP_COS: return std::cos(v);
    case OP_STEP: return unit_step(v);
    case OP_EXP: return std::exp(v);
    case OP_SIN: return std::sin(v);
    case OP_TAN: return std::tan(v);
    case OP_LN: return std::log(v);
    case OP_LOG: return std::log10(v);
    default: return std::fabs(v);
  }
}

// 0 for '+', 1 '-', 2 '*', 3 '/', 4 '^': the order of each operand form's
// five instructions.
int binary_index(char o) {
  switch (o) {
    case '+': return 0;
    case '-': return 1;
    case '*': return 2;
    case '/': return 3;
    default: return 4;
  }
}

double apply_binary(int index, double r, double h) {
  switch (index) {
    case 0: return add_left(r, h);
    case 1: return r - h;
    case 2: return mul_left(r, h);
    case 3: return r / h;
    default: return std::pow(r, h);
  }
}

// One entry of the postfix list.
enum ItemKind { ITEM_CONST, ITEM_VAR, ITEM_BINARY, ITEM_UNARY, ITEM_RAISE };
struct Item {
  ItemKind kind;
  int op;  // binary_index, or a FormulaOp for a unary item, or the error
  double k;
  std::uint8_t base;
  std::uint32_t offset;
};

// The reader's grammar, writing postfix items instead of computing. Each
// function returns false once an error has been written (the reader stops
// there too).
class Compiler {
 public:
  Compiler(const char* text, const FormulaContext& c) : prog(text ? text : ""), context(c) {
    token[0] = 0;
  }

  std::vector<Item> items;
  std::string word;

  // expression: level2, and at least one token must be there.
  void get_exp() {
    if (!get_token()) return;
    if (!*token) {
      raise(ERROR_NO_EXPRESSION);
      return;
    }
    level2();
  }

 private:
  bool raise(int error) {
    items.push_back({ITEM_RAISE, error, 0, 0, 0});
    return false;
  }

  // level2: level3 { ('+' | '-') level3 }
  bool level2() { return binary_level(&Compiler::level3, '+', '-'); }

  // level3: level4 { ('*' | '/') level4 }
  bool level3() { return binary_level(&Compiler::level4, '*', '/'); }

  bool binary_level(bool (Compiler::*operand)(), char a, char b) {
    if (!(this->*operand)()) return false;
    while (*token == a || *token == b) {
      char op = *token;
      if (!get_token() || !(this->*operand)()) return false;
      binary(op);
    }
    return true;
  }

  // level4: level5 [ '^' level5 ]   (one power only)
  bool level4() {
    if (!level5()) return false;
    if (*token != '^') return true;
    if (!get_token() || !level5()) return false;
    binary('^');
    return true;
  }

  // level5: [ '-' ] level6
  bool level5() { return prefix_level('-', &Compiler::level6, OP_NEG); }

  // level6 ... level13: [ function operator ] next level; level13 is
  // followed by level14.
  bool function_level(int level) {
    static const char OPERATORS[] = "&#!@$?:|";
    char op = OPERATORS[level - 6];
    bool apply = token_type == DELIMITER && *token == op;
    if (apply && !get_token()) return false;
    if (!(level == 13 ? level14() : function_level(level + 1))) return false;
    if (apply) unary(function_op(op));
    return true;
  }

  bool level6() { return function_level(6); }

  bool prefix_level(char op, bool (Compiler::*operand)(), FormulaOp fn) {
    bool apply = token_type == DELIMITER && *token == op;
    if (apply && !get_token()) return false;
    if (!(this->*operand)()) return false;
    if (apply) unary(fn);
    return true;
  }

  // level14: '(' level2 ')' | primitive
  bool level14() {
    if (token_type != DELIMITER || *token != '(') return primitive();
    if (!get_token() || !level2()) return false;
    if (*token != ')') return raise(ERROR_PARENTHESES);
    return get_token();
  }

  // primitive: variable | number
  bool primitive() {
    if (token_type == VARIABLE) {
      if (!variable()) return false;
    } else if (token_type == NUMBER) {
      items.push_back({ITEM_CONST, 0, decimal_value(token), 0, 0});
    } else {
      return raise(ERROR_SYNTAX);
    }
    return get_token();
  }

  void binary(char o) {
    int index = binary_index(o);
    std::size_t n = items.size();
    if (n >= 2 && items[n - 1].kind == ITEM_CONST && items[n - 2].kind == ITEM_CONST &&
        !(index == 3 && items[n - 1].k == 0)) {
      items[n - 2].k = apply_binary(index, items[n - 2].k, items[n - 1].k);
      items.pop_back();
      return;
    }
    items.push_back({ITEM_BINARY, index, 0, 0, 0});
  }

  void unary(FormulaOp op) {
    if (!items.empty() && items.back().kind == ITEM_CONST) {
      items.back().k = apply_unary(op, items.back().k);
      return;
    }
    items.push_back({ITEM_UNARY, op, 0, 0, 0});
  }

  void load(FormulaBase base, std::size_t offset) {
    items.push_back({ITEM_VAR, 0, 0, static_cast<std::uint8_t>(base),
                     static_cast<std::uint32_t>(offset)});
  }

  // find_var, resolved once: the first name of the context that matches.
  bool variable() {
    if (same_name(token, "t")) return load(BASE_TIME, 0), true;
    if (context.pair) return pair_variable();
    if (same_name(token, "dt")) return load(BASE_STEP, 0), true;
    for (const ParticleVariable& v : SINGLE_VARIABLES)
      if (same_name(token, v.name)) return load(BASE_PARTICLE1, v.offset), true;
    if (same_name(token, context.quantity1)) return load(BASE_QUANTITY1, 0), true;
    if (same_name(token, "mass")) return load(BASE_PARTICLE1, offsetof(Particle, m)), true;
    return unknown();
  }

  bool pair_variable() {
    for (int digit = 1; digit <= 2; ++digit)
      for (const ParticleVariable& v : PAIR_VARIABLES)
        if (is_formed(v.name, digit))
          return load(digit == 1 ? BASE_PARTICLE1 : BASE_PARTICLE2, v.offset), true;
    for (int digit = 1; digit <= 2; ++digit) {
      const char* q = digit == 1 ? context.quantity1 : context.quantity2;
      if (!q) continue;
      if (std::strlen(q) > static_cast<std::size_t>(MAX_PAIR_QUANTITY_LENGTH))
        return raise(ERROR_QUANTITY_NAME_TOO_LONG);
      if (is_formed(q, digit))
        return load(digit == 1 ? BASE_QUANTITY1 : BASE_QUANTITY2, 0), true;
    }
    return unknown();
  }

  // Whether the token is `name` followed by the digit.
  bool is_formed(const char* name, int digit) {
    std::size_t n = std::strlen(name);
    return std::strncmp(token, name, n) == 0 && token[n] == '0' + digit && token[n + 1] == 0;
  }

  bool unknown() {
    word = token;
    return raise(ERROR_UNKNOWN_VARIABLE);
  }

  // The reader's get_token; false after an overlong word.
  bool get_token() {
    token_type = TOKEN_NONE;
    token[0] = 0;
    if (!*prog) {
      token_type = DELIMITER;
      return true;
    }
    while (is_white(*prog)) ++prog;
    if (is_operator(*prog) || !*prog) {
      token[0] = *prog;
      token[1] = 0;
      if (*prog) ++prog;
      token_type = DELIMITER;
    } else if (is_digit(*prog)) {
      if (!read_word()) return false;
      token_type = NUMBER;
    } else if (is_letter(*prog)) {
      if (!read_word()) return false;
      token_type = VARIABLE;
      for (const FunctionWord& w : FUNCTION_WORDS)
        if (same_name(token, w.word)) {
          token[0] = w.op;
          token[1] = 0;
          token_type = DELIMITER;
          break;
        }
    }
    return true;
  }

  bool read_word() {
    int n = 0;
    while (!is_delim(*prog)) {
      if (n == MAX_TOKEN_LENGTH) {
        token[0] = 0;
        return raise(ERROR_WORD_TOO_LONG);
      }
      token[n++] = *prog++;
    }
    token[n] = 0;
    return true;
  }

  const char* prog;
  const FormulaContext& context;
  char token[TOKEN_SIZE];
  char token_type = TOKEN_NONE;
};

// A program that ends in an error of the text but divides nowhere before
// it can only raise that error: its arithmetic has no other effect.
void drop_dead_arithmetic(std::vector<Item>& items) {
  if (items.empty() || items.back().kind != ITEM_RAISE) return;
  for (const Item& it : items)
    if (it.kind == ITEM_BINARY && it.op == 3) return;
  items.erase(items.begin(), items.end() - 1);
}

FormulaInstr make(FormulaOp op) {
  FormulaInstr in;
  std::memset(&in, 0, sizeof in);
  in.op = op;
  return in;
}

FormulaInstr make_operand(FormulaOp op, const Item& leaf) {
  FormulaInstr in = make(op);
  in.base = leaf.base;
  in.offset = leaf.offset;
  if (leaf.kind == ITEM_CONST) in.k = leaf.k;
  return in;
}

// The accumulator form of the postfix list. `depth` counts the values the
// program holds at each point (the accumulator and the stack).
class Lowering {
 public:
  explicit Lowering(const std::vector<Item>& list) : items(list) {}

  void run(std::vector<FormulaInstr>& code, int& stack_depth) {
    for (i = 0; i < items.size(); ++i) {
      const Item& it = items[i];
      if (it.kind == ITEM_CONST || it.kind == ITEM_VAR) leaf(code, it);
      else if (it.kind == ITEM_BINARY) {
        code.push_back(make(static_cast<FormulaOp>(OP_ADD_S + it.op)));
        --depth;
      } else if (it.kind == ITEM_UNARY) {
        code.push_back(make(static_cast<FormulaOp>(it.op)));
      } else {
        FormulaInstr in = make(OP_RAISE);
        in.error = it.op;
        code.push_back(in);
        stack_depth = most > 0 ? most : 0;
        return;
      }
    }
    code.push_back(make(OP_END));
    stack_depth = most > 0 ? most : 0;
  }

 private:
  bool next_is_binary(std::size_t at) const {
    return at < items.size() && items[at].kind == ITEM_BINARY;
  }

  // A leaf that is the right operand of the next operator joins it; a
  // variable followed by a variable and their operator becomes one
  // instruction; any other leaf is loaded, pushing what the accumulator held.
  void leaf(std::vector<FormulaInstr>& code, const Item& it) {
    bool is_var = it.kind == ITEM_VAR;
    if (depth > 0 && next_is_binary(i + 1)) {
      int first = is_var ? OP_ADD_V : OP_ADD_K;
      code.push_back(make_operand(static_cast<FormulaOp>(first + items[i + 1].op), it));
      ++i;
      return;
    }
    if (is_var && i + 2 < items.size() && items[i + 1].kind == ITEM_VAR && next_is_binary(i + 2)) {
      int first = depth > 0 ? OP_PUSH_ADD_VV : OP_LOAD_ADD_VV;
      FormulaInstr in = make_operand(static_cast<FormulaOp>(first + items[i + 2].op), it);
      in.base2 = items[i + 1].base;
      in.offset2 = items[i + 1].offset;
      code.push_back(in);
      i += 2;
      grow();
      return;
    }
    FormulaOp op = depth > 0 ? (is_var ? OP_PUSH_V : OP_PUSH_K) : (is_var ? OP_LOAD_V : OP_LOAD_K);
    code.push_back(make_operand(op, it));
    grow();
  }

  void grow() {
    ++depth;
    if (depth - 1 > most) most = depth - 1;
  }

  const std::vector<Item>& items;
  std::size_t i = 0;
  int depth = 0;
  int most = 0;
};

inline double var(const FormulaFrame& frame, std::uint8_t base, std::uint32_t offset) {
  return *reinterpret_cast<const double*>(frame.base[base] + offset);
}

// The machine. Returns FORMULA_OK or the error raised.
inline int run(const FormulaInstr* ip, const FormulaFrame& frame, double* stack,
               double* result) {
  double acc = 0;
  double* sp = stack;
  for (;; ++ip) {
    switch (ip->op) {
      case OP_END: *result = acc; return FORMULA_OK;
      case OP_RAISE: return ip->error;
      case OP_LOAD_K: acc = ip->k; break;
      case OP_LOAD_V: acc = var(frame, ip->base, ip->offset); break;
      case OP_PUSH_K: *sp++ = acc; acc = ip->k; break;
      case OP_PUSH_V: *sp++ = acc; acc = var(frame, ip->base, ip->offset); break;
      case OP_ADD_K: acc = add_left(acc, ip->k); break;
      case OP_SUB_K: acc = acc - ip->k; break;
      case OP_MUL_K: acc = mul_left(acc, ip->k); break;
      case OP_DIV_K:
        if (ip->k == 0) return ERROR_DIVIDE_BY_ZERO;
        acc = acc / ip->k;
        break;
      case OP_POW_K: acc = std::pow(acc, ip->k); break;
      case OP_ADD_V: acc = add_left(acc, var(frame, ip->base, ip->offset)); break;
      case OP_SUB_V: acc = acc - var(frame, ip->base, ip->offset); break;
      case OP_MUL_V: acc = mul_left(acc, var(frame, ip->base, ip->offset)); break;
      case OP_DIV_V: {
        double h = var(frame, ip->base, ip->offset);
        if (h == 0) return ERROR_DIVIDE_BY_ZERO;
        acc = acc / h;
        break;
      }
      case OP_POW_V: acc = std::pow(acc, var(frame, ip->base, ip->offset)); break;
      case OP_ADD_S: acc = add_left(*--sp, acc); break;
      case OP_SUB_S: acc = *--sp - acc; break;
      case OP_MUL_S: acc = mul_left(*--sp, acc); break;
      case OP_DIV_S:
        if (acc == 0) return ERROR_DIVIDE_BY_ZERO;
        acc = *--sp / acc;
        break;
      case OP_POW_S: acc = std::pow(*--sp, acc); break;
      case OP_NEG: acc = -acc; break;
      case OP_COS: acc = std::cos(acc); break;
      case OP_STEP: acc = unit_step(acc); break;
      case OP_EXP: acc = std::exp(acc); break;
      case OP_SIN: acc = std::sin(acc); break;
      case OP_TAN: acc = std::tan(acc); break;
      case OP_LN: acc = std::log(acc); break;
      case OP_LOG: acc = std::log10(acc); break;
      case OP_ABS: acc = std::fabs(acc); break;
      case OP_PUSH_ADD_VV: *sp++ = acc; [[fallthrough]];
      case OP_LOAD_ADD_VV:
        acc = add_left(var(frame, ip->base, ip->offset), var(frame, ip->base2, ip->offset2));
        break;
      case OP_PUSH_SUB_VV: *sp++ = acc; [[fallthrough]];
      case OP_LOAD_SUB_VV:
        acc = var(frame, ip->base, ip->offset) - var(frame, ip->base2, ip->offset2);
        break;
      case OP_PUSH_MUL_VV: *sp++ = acc; [[fallthrough]];
      case OP_LOAD_MUL_VV:
        acc = mul_left(var(frame, ip->base, ip->offset), var(frame, ip->base2, ip->offset2));
        break;
      case OP_PUSH_DIV_VV: *sp++ = acc; [[fallthrough]];
      case OP_LOAD_DIV_VV: {
        double h = var(frame, ip->base2, ip->offset2);
        if (h == 0) return ERROR_DIVIDE_BY_ZERO;
        acc = var(frame, ip->base, ip->offset) / h;
        break;
      }
      case OP_PUSH_POW_VV: *sp++ = acc; [[fallthrough]];
      case OP_LOAD_POW_VV:
        acc = std::pow(var(frame, ip->base, ip->offset), var(frame, ip->base2, ip->offset2));
        break;
    }
  }
}

// Programs of most formulas need only a few stack slots.
const int SHORT_STACK = 32;

}  // namespace

FormulaCode::FormulaCode() : stack_depth(0) { code.push_back(make(OP_END)); }

void FormulaCode::compile(const char* text, const FormulaContext& context) {
  Compiler compiler(text, context);
  compiler.get_exp();
  drop_dead_arithmetic(compiler.items);
  word = compiler.word;
  code.clear();
  stack_depth = 0;
  Lowering(compiler.items).run(code, stack_depth);
}

int FormulaCode::evaluate(const FormulaFrame& frame, double* result) const {
  if (stack_depth > SHORT_STACK) return run_long(frame, result);
  double stack[SHORT_STACK];
  return run(code.data(), frame, stack, result);
}

int FormulaCode::run_long(const FormulaFrame& frame, double* result) const {
  std::vector<double> stack(static_cast<std::size_t>(stack_depth));
  return run(code.data(), frame, stack.data(), result);
}
