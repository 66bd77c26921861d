#include "model/formcode.h"

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "model/formtoken.h"
#include "model/particle.h"
#include "model/quantity.h"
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

// The instructions. Each binary operator comes in nine operand forms, five
// instructions to a form in the order + - * / ^ (binary_index):
//   _K, _V    acc = acc op constant, acc = acc op variable;
//   _S        acc = popped op acc;
//   PUSH_VV, PUSH_VK, PUSH_KV   push acc, then acc = a op b of two leaves;
//   LOAD_VV, LOAD_VK, LOAD_KV   the same at the start, with nothing to push.
// A negated variable is a leaf of its own (LOAD_NV, PUSH_NV). LOAD_Q and
// PUSH_Q read a graph's particle quantity by name (offset: the index in
// FormulaCode::names), found at run time because the particle's quantities
// may change after the formula is compiled; its error field is 1 when the
// constant pi stands in for a missing quantity "pi". The last four
// take a sum or difference of two variables to a constant power, as in
// (x2-x1)^2: push acc (or not), then acc = pow(v1 op v2, k).
//
// One list gives both the enum and the machine's dispatch table (run), so
// their orders cannot drift apart: OP(NAME, label) is one instruction,
// FORM(PREFIX, SUFFIX, label) the five of an operand form, named
// OP_<PREFIX>ADD_<SUFFIX> ... OP_<PREFIX>POW_<SUFFIX> with the labels
// label_add ... label_pow.
#define KX_INSTRUCTIONS(OP, FORM)                                                                  \
    OP(END, end)                                                                                   \
    OP(RAISE, raise)                                                                               \
    OP(LOAD_K, load_k)                                                                             \
    OP(LOAD_V, load_v)                                                                             \
    OP(LOAD_NV, load_nv)                                                                           \
    OP(PUSH_K, push_k)                                                                             \
    OP(PUSH_V, push_v)                                                                             \
    OP(PUSH_NV, push_nv)                                                                           \
    OP(NEG, neg)                                                                                   \
    OP(COS, cos)                                                                                   \
    OP(STEP, step)                                                                                 \
    OP(EXP, exp)                                                                                   \
    OP(SIN, sin)                                                                                   \
    OP(TAN, tan)                                                                                   \
    OP(LN, ln)                                                                                     \
    OP(LOG, log)                                                                                   \
    OP(ABS, abs)                                                                                   \
    OP(SQRT, sqrt)                                                                                 \
    OP(LOAD_Q, load_q)                                                                             \
    OP(PUSH_Q, push_q)                                                                             \
    FORM(, K, k)                                                                                   \
    FORM(, V, v)                                                                                   \
    FORM(, S, s)                                                                                   \
    FORM(PUSH_, VV, push_vv)                                                                       \
    FORM(PUSH_, VK, push_vk)                                                                       \
    FORM(PUSH_, KV, push_kv)                                                                       \
    FORM(LOAD_, VV, load_vv)                                                                       \
    FORM(LOAD_, VK, load_vk)                                                                       \
    FORM(LOAD_, KV, load_kv)                                                                       \
    OP(PUSH_ADD_VV_POW, push_add_vv_pow)                                                           \
    OP(PUSH_SUB_VV_POW, push_sub_vv_pow)                                                           \
    OP(LOAD_ADD_VV_POW, load_add_vv_pow)                                                           \
    OP(LOAD_SUB_VV_POW, load_sub_vv_pow)

#define KX_ENUM_OP(name, label) OP_##name,
#define KX_ENUM_FORM(pre, suf, label)                                                              \
    OP_##pre##ADD_##suf, OP_##pre##SUB_##suf, OP_##pre##MUL_##suf, OP_##pre##DIV_##suf,            \
        OP_##pre##POW_##suf,
enum FormulaOp : std::uint8_t { KX_INSTRUCTIONS(KX_ENUM_OP, KX_ENUM_FORM) OP_COUNT };
#undef KX_ENUM_OP
#undef KX_ENUM_FORM

static_assert(OP_COUNT <= 256, "an instruction's op is one byte");
static_assert(OP_POW_S - OP_ADD_S == 4, "a form's five operators follow binary_index");
static_assert(OP_ABS - OP_COS == 7, "one instruction per function level, cos ... abs");

// run's answer for a graph particle's quantity found missing, plus the
// index of its name; above every error number.
const int MISSING_QUANTITY = 1000;

double unit_step(double v)
{
    return v > 0 ? 1.0 : 0.0;
}

double apply_unary(FormulaOp op, double v)
{
    switch (op) {
    case OP_NEG:
        return -v;
    case OP_COS:
        return std::cos(v);
    case OP_STEP:
        return unit_step(v);
    case OP_EXP:
        return std::exp(v);
    case OP_SIN:
        return std::sin(v);
    case OP_TAN:
        return std::tan(v);
    case OP_LN:
        return std::log(v);
    case OP_LOG:
        return std::log10(v);
    case OP_SQRT:
        return std::sqrt(v);
    default:
        return std::fabs(v);
    }
}

// 0 for '+', 1 '-', 2 '*', 3 '/', 4 '^': the order of each operand form's
// five instructions.
int binary_index(char o)
{
    switch (o) {
    case '+':
        return 0;
    case '-':
        return 1;
    case '*':
        return 2;
    case '/':
        return 3;
    default:
        return 4;
    }
}

double apply_binary(int index, double r, double h)
{
    switch (index) {
    case 0:
        return formula_add(r, h);
    case 1:
        return r - h;
    case 2:
        return formula_mul(r, h);
    case 3:
        return r / h;
    default:
        return std::pow(r, h);
    }
}

// One entry of the postfix list.
// ITEM_OWN: a graph's particle quantity, found when the program runs; `op`
// is the index of its name, `base` 1 when pi stands in for a missing one.
enum ItemKind { ITEM_CONST, ITEM_VAR, ITEM_BINARY, ITEM_UNARY, ITEM_RAISE, ITEM_OWN };
struct Item {
    ItemKind kind;
    int op; // binary_index, or a FormulaOp for a unary item, or the error
    double k;
    std::uint8_t base;
    std::uint32_t offset;
    bool negated; // a variable whose value is negated
};

// The reader's grammar, writing postfix items instead of computing. Each
// function returns false once an error has been written (the reader stops
// there too).
class Compiler {
public:
    Compiler(const char* text, const FormulaContext& c) : prog(text ? text : ""), context(c)
    {
        token[0] = 0;
    }

    std::vector<Item> items;
    std::string word;
    std::vector<std::string> names; // the quantities of ITEM_OWN, by index

    // expression: level2, and at least one token must be there.
    void get_exp()
    {
        if (!get_token())
            return;
        if (!*token) {
            raise(ERROR_NO_EXPRESSION);
            return;
        }
        level2();
    }

private:
    bool raise(int error)
    {
        items.push_back({ITEM_RAISE, error, 0, 0, 0, false});
        return false;
    }

    // level2: level3 { ('+' | '-') level3 }
    // level3: level4 { ('*' | '/') level4 }
    // One instance each, the operand called directly, so that a parenthesis
    // costs the stack few frames.
    template <int Level>
    bool binary_level()
    {
        const char a = Level == 2 ? '+' : '*';
        const char b = Level == 2 ? '-' : '/';
        if (!binary_operand<Level>())
            return false;
        while (*token == a || *token == b) {
            char op = *token;
            if (!get_token() || !binary_operand<Level>())
                return false;
            binary(op);
        }
        return true;
    }

    template <int Level>
    bool binary_operand()
    {
        if constexpr (Level == 2)
            return binary_level<3>();
        else
            return level4();
    }

    bool level2() { return binary_level<2>(); }

    // level4: level5 [ '^' level5 ]   (one power only)
    bool level4()
    {
        if (!level5())
            return false;
        if (*token != '^')
            return true;
        if (!get_token() || !level5())
            return false;
        binary('^');
        return true;
    }

    // level5: [ '-' ] level6
    bool level5()
    {
        bool negate = token_type == DELIMITER && *token == '-';
        if (negate && !get_token())
            return false;
        if (!function_level(FIRST_FUNCTION_LEVEL))
            return false;
        if (negate)
            unary(OP_NEG);
        return true;
    }

    // level6 ... level13: [ function operator ] next level, cos, u, exp,
    // sin, tan, ln, log, abs; level13 is followed by level14. Levels whose
    // operator is not the token are passed over, as the reader does.
    bool function_level(int level)
    {
        level = next_function_level(level, token_type, token);
        if (level > LAST_FUNCTION_LEVEL)
            return level14();
        if (!get_token() || !function_level(level + 1))
            return false;
        unary(static_cast<FormulaOp>(OP_COS + (level - FIRST_FUNCTION_LEVEL)));
        return true;
    }

    // level14: '(' level2 ')' | primitive
    bool level14()
    {
        if (token_type != DELIMITER || *token != '(')
            return primitive();
        if (nesting == MAX_FORMULA_NESTING)
            return raise(ERROR_SYNTAX);
        ++nesting;
        bool inner = get_token() && level2();
        --nesting;
        if (!inner)
            return false;
        if (*token != ')')
            return raise(ERROR_PARENTHESES);
        return get_token();
    }

    // primitive: variable | number | 'sqrt' level6
    // sqrt and pi only where no variable has the name, as the reader does.
    bool primitive()
    {
        if (token_type == VARIABLE) {
            FallbackWord fallback = FALLBACK_NONE;
            if (!variable(&fallback))
                return false;
            if (fallback == FALLBACK_SQRT)
                return square_root();
        } else if (token_type == NUMBER) {
            items.push_back({ITEM_CONST, 0, decimal_value(token), 0, 0, false});
        } else {
            return raise(ERROR_SYNTAX);
        }
        return get_token();
    }

    // The operand of sqrt, counted as a parenthesis towards the nesting
    // limit as the reader counts it.
    bool square_root()
    {
        if (nesting == MAX_FORMULA_NESTING)
            return raise(ERROR_SYNTAX);
        ++nesting;
        bool inner = get_token() && function_level(FIRST_FUNCTION_LEVEL);
        --nesting;
        if (!inner)
            return false;
        unary(OP_SQRT);
        return true;
    }

    void binary(char o)
    {
        int index = binary_index(o);
        std::size_t n = items.size();
        if (n >= 2 && items[n - 1].kind == ITEM_CONST && items[n - 2].kind == ITEM_CONST &&
            !(index == 3 && items[n - 1].k == 0)) {
            items[n - 2].k = apply_binary(index, items[n - 2].k, items[n - 1].k);
            items.pop_back();
            return;
        }
        items.push_back({ITEM_BINARY, index, 0, 0, 0, false});
    }

    void unary(FormulaOp op)
    {
        if (!items.empty() && items.back().kind == ITEM_CONST) {
            items.back().k = apply_unary(op, items.back().k);
            return;
        }
        if (op == OP_NEG && !items.empty() && items.back().kind == ITEM_VAR &&
            !items.back().negated) {
            items.back().negated = true;
            return;
        }
        items.push_back({ITEM_UNARY, op, 0, 0, 0, false});
    }

    void load(FormulaBase base, std::size_t offset)
    {
        items.push_back({ITEM_VAR, 0, 0, static_cast<std::uint8_t>(base),
                         static_cast<std::uint32_t>(offset), false});
    }

    // find_var, resolved once: the variable the word names in this context.
    // A word no variable names may be a graph's particle quantity (found at
    // run time), else sqrt (*fallback, read by the caller) or pi.
    bool variable(FallbackWord* fallback)
    {
        VariableRef ref;
        int error = find_formula_variable(token, context, &ref);
        if (error == ERROR_UNKNOWN_VARIABLE) {
            *fallback = fallback_word(token);
            if (context.graph && reads_own_quantity(token)) {
                items.push_back({ITEM_OWN, static_cast<int>(names.size()), 0,
                                 static_cast<std::uint8_t>(*fallback == FALLBACK_PI), 0, false});
                names.push_back(token);
                return true;
            }
            if (*fallback == FALLBACK_SQRT)
                return true;
            if (*fallback == FALLBACK_PI) {
                items.push_back({ITEM_CONST, 0, FORMULA_PI, 0, 0, false});
                return true;
            }
            return unknown();
        }
        if (error != FORMULA_OK)
            return raise(error);
        switch (ref.var->source) {
        case VAR_TIME:
            load(BASE_TIME, 0);
            break;
        case VAR_STEP:
            load(BASE_STEP, 0);
            break;
        case VAR_PARTICLE:
            load(ref.which == 1 ? BASE_PARTICLE1 : BASE_PARTICLE2, ref.var->offset);
            break;
        case VAR_QUANTITY:
            load(ref.which == 1 ? BASE_QUANTITY1 : BASE_QUANTITY2, 0);
            break;
        }
        return true;
    }

    bool unknown()
    {
        word = token;
        return raise(ERROR_UNKNOWN_VARIABLE);
    }

    // The reader's get_token; false after an overlong word.
    bool get_token()
    {
        if (!read_token(prog, token, token_type))
            return raise(ERROR_WORD_TOO_LONG);
        return true;
    }

    const char* prog;
    const FormulaContext& context;
    char token[TOKEN_SIZE];
    char token_type = TOKEN_NONE;
    int nesting = 0; // parentheses the compiler is inside
};

// A program that ends in an error of the text but divides nowhere before
// it, and looks up no quantity that may be missing, can only raise that
// error: its arithmetic has no other effect.
void drop_dead_arithmetic(std::vector<Item>& items)
{
    if (items.empty() || items.back().kind != ITEM_RAISE)
        return;
    for (const Item& it : items)
        if ((it.kind == ITEM_BINARY && it.op == 3) || it.kind == ITEM_OWN)
            return;
    items.erase(items.begin(), items.end() - 1);
}

FormulaInstr make(FormulaOp op)
{
    FormulaInstr in;
    std::memset(&in, 0, sizeof in);
    in.op = op;
    return in;
}

FormulaInstr make_operand(FormulaOp op, const Item& leaf)
{
    FormulaInstr in = make(op);
    in.base = leaf.base;
    in.offset = leaf.offset;
    if (leaf.kind == ITEM_CONST)
        in.k = leaf.k;
    return in;
}

// The accumulator form of the postfix list. `depth` counts the values the
// program holds at each point (the accumulator and the stack).
class Lowering {
public:
    explicit Lowering(const std::vector<Item>& list) : items(list) {}

    void run(std::vector<FormulaInstr>& code, int& stack_depth)
    {
        for (i = 0; i < items.size(); ++i) {
            const Item& it = items[i];
            if (it.kind == ITEM_CONST || it.kind == ITEM_VAR)
                leaf(code, it);
            else if (it.kind == ITEM_OWN)
                own_quantity(code, it);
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
    bool next_is_binary(std::size_t at) const
    {
        return at < items.size() && items[at].kind == ITEM_BINARY;
    }

    bool plain_leaf(std::size_t at) const
    {
        return at < items.size() && (items[at].kind == ITEM_CONST || items[at].kind == ITEM_VAR) &&
               !items[at].negated;
    }

    // A leaf that is the right operand of the next operator joins it; two
    // leaves followed by their operator become one instruction; any other
    // leaf is loaded, pushing what the accumulator held.
    void leaf(std::vector<FormulaInstr>& code, const Item& it)
    {
        bool is_var = it.kind == ITEM_VAR;
        if (!it.negated && depth > 0 && next_is_binary(i + 1)) {
            int first = is_var ? OP_ADD_V : OP_ADD_K;
            code.push_back(make_operand(static_cast<FormulaOp>(first + items[i + 1].op), it));
            ++i;
            return;
        }
        if (plain_leaf(i) && plain_leaf(i + 1) && next_is_binary(i + 2) &&
            (is_var || items[i + 1].kind == ITEM_VAR)) {
            pair_of_leaves(code, it, items[i + 1], items[i + 2].op);
            i += 2;
            raise_to_constant(code);
            grow();
            return;
        }
        FormulaOp op;
        if (depth > 0)
            op = !is_var ? OP_PUSH_K : it.negated ? OP_PUSH_NV : OP_PUSH_V;
        else
            op = !is_var ? OP_LOAD_K : it.negated ? OP_LOAD_NV : OP_LOAD_V;
        code.push_back(make_operand(op, it));
        grow();
    }

    // A sum or difference of two variables just written, followed by ^ and a
    // number, becomes one instruction.
    void raise_to_constant(std::vector<FormulaInstr>& code)
    {
        FormulaInstr& in = code.back();
        int vv = depth > 0 ? OP_PUSH_ADD_VV : OP_LOAD_ADD_VV;
        if (in.op != vv && in.op != vv + 1)
            return;
        if (!plain_leaf(i + 1) || items[i + 1].kind != ITEM_CONST || !next_is_binary(i + 2) ||
            items[i + 2].op != 4)
            return;
        int fused = depth > 0 ? OP_PUSH_ADD_VV_POW : OP_LOAD_ADD_VV_POW;
        in.op = static_cast<std::uint8_t>(fused + (in.op - vv));
        in.k = items[i + 1].k;
        i += 2;
    }

    // a op b for two leaves, at least one of them a variable.
    void pair_of_leaves(std::vector<FormulaInstr>& code, const Item& a, const Item& b, int index)
    {
        int form;
        FormulaInstr in;
        if (a.kind == ITEM_VAR && b.kind == ITEM_VAR) {
            form = depth > 0 ? OP_PUSH_ADD_VV : OP_LOAD_ADD_VV;
            in = make_operand(OP_END, a);
            in.base2 = b.base;
            in.offset2 = b.offset;
        } else if (a.kind == ITEM_VAR) {
            form = depth > 0 ? OP_PUSH_ADD_VK : OP_LOAD_ADD_VK;
            in = make_operand(OP_END, a);
            in.k = b.k;
        } else {
            form = depth > 0 ? OP_PUSH_ADD_KV : OP_LOAD_ADD_KV;
            in = make_operand(OP_END, b);
            in.k = a.k;
        }
        in.op = static_cast<std::uint8_t>(form + index);
        code.push_back(in);
    }

    // Never joined to an operator: its lookup may raise, at its own place.
    void own_quantity(std::vector<FormulaInstr>& code, const Item& it)
    {
        FormulaInstr in = make(depth > 0 ? OP_PUSH_Q : OP_LOAD_Q);
        in.offset = static_cast<std::uint32_t>(it.op);
        in.error = it.base;
        in.k = FORMULA_PI;
        code.push_back(in);
        grow();
    }

    void grow()
    {
        ++depth;
        if (depth - 1 > most)
            most = depth - 1;
    }

    const std::vector<Item>& items;
    std::size_t i = 0;
    int depth = 0;
    int most = 0;
};

inline double var(const FormulaFrame& frame, std::uint8_t base, std::uint32_t offset)
{
    return *reinterpret_cast<const double*>(frame.base[base] + offset);
}

// The machine, threaded: every instruction jumps straight to the next one's
// code, so each has its own well-predicted jump. Returns FORMULA_OK or the
// error raised.
//
// The five operators of one operand form, with L and R its operands and
// PUSH what it does first. A division tests its right operand before it
// takes the left one off the stack.
#define KX_NEXT goto* labels[(++ip)->op]
#define KX_FORM(name, PUSH, L, R)                                                                  \
    name##_add : PUSH;                                                                             \
    acc = formula_add(L, R);                                                                       \
    KX_NEXT;                                                                                       \
    name##_sub : PUSH;                                                                             \
    acc = (L) - (R);                                                                               \
    KX_NEXT;                                                                                       \
    name##_mul : PUSH;                                                                             \
    acc = formula_mul(L, R);                                                                       \
    KX_NEXT;                                                                                       \
    name##_div:                                                                                    \
    {                                                                                              \
        PUSH;                                                                                      \
        double h = (R);                                                                            \
        if (h == 0)                                                                                \
            return ERROR_DIVIDE_BY_ZERO;                                                           \
        acc = (L) / h;                                                                             \
    }                                                                                              \
    KX_NEXT;                                                                                       \
    name##_pow : PUSH;                                                                             \
    acc = std::pow(L, R);                                                                          \
    KX_NEXT;
#define KX_V1 var(frame, ip->base, ip->offset)
#define KX_V2 var(frame, ip->base2, ip->offset2)
#define KX_K (ip->k)
#define KX_PUSH (*sp++ = acc)
#define KX_NONE ((void)0)

// The instructions that FormulaCode::evaluate computes on their own when a
// program holds nothing else.
bool is_single(int op)
{
    if (op == OP_LOAD_K || op == OP_LOAD_V || op == OP_LOAD_NV)
        return true;
    for (int form : {OP_LOAD_ADD_VV, OP_LOAD_ADD_VK, OP_LOAD_ADD_KV})
        if (op >= form && op <= form + 2)
            return true;
    return false;
}

} // namespace

FormulaCode::FormulaCode() : stack_depth(0), stack(1, 0.0), single(false), missing(nullptr)
{
    code.push_back(make(OP_END));
}

void FormulaCode::compile(const char* text, const FormulaContext& context)
{
    Compiler compiler(text, context);
    compiler.get_exp();
    drop_dead_arithmetic(compiler.items);
    word = compiler.word;
    names = compiler.names;
    code.clear();
    stack_depth = 0;
    Lowering(compiler.items).run(code, stack_depth);
    stack.assign(static_cast<std::size_t>(stack_depth) + 1, 0.0);
    single = code.size() == 2 && is_single(code[0].op);
}

// A program of one plain instruction (a number, a variable, a sum,
// difference or product of two leaves: "0", "-9.81*mass") is computed
// without setting up the machine; anything else goes on to the machine.
int FormulaCode::evaluate(const FormulaFrame& frame, double* result, double* machine_stack,
                          const char** missing_word) const
{
    if (single) {
        const FormulaInstr& in = code[0];
        if (in.op == OP_LOAD_K) {
            *result = in.k;
            return FORMULA_OK;
        }
        double v1 = var(frame, in.base, in.offset);
        switch (in.op) {
        case OP_LOAD_V:
            *result = v1;
            return FORMULA_OK;
        case OP_LOAD_NV:
            *result = -v1;
            return FORMULA_OK;
        case OP_LOAD_ADD_VV:
            *result = formula_add(v1, var(frame, in.base2, in.offset2));
            return FORMULA_OK;
        case OP_LOAD_SUB_VV:
            *result = v1 - var(frame, in.base2, in.offset2);
            return FORMULA_OK;
        case OP_LOAD_MUL_VV:
            *result = formula_mul(v1, var(frame, in.base2, in.offset2));
            return FORMULA_OK;
        case OP_LOAD_ADD_VK:
            *result = formula_add(v1, in.k);
            return FORMULA_OK;
        case OP_LOAD_SUB_VK:
            *result = v1 - in.k;
            return FORMULA_OK;
        case OP_LOAD_MUL_VK:
            *result = formula_mul(v1, in.k);
            return FORMULA_OK;
        case OP_LOAD_ADD_KV:
            *result = formula_add(in.k, v1);
            return FORMULA_OK;
        case OP_LOAD_SUB_KV:
            *result = in.k - v1;
            return FORMULA_OK;
        default:
            *result = formula_mul(in.k, v1);
            return FORMULA_OK;
        }
    }
    int error = run(frame, result, machine_stack);
    if (error >= MISSING_QUANTITY)
        return missing_quantity(error, missing_word);
    return error;
}

// Out of the machine's loop, so that its registers stay with the
// arithmetic.
int FormulaCode::missing_quantity(int code, const char** missing_word) const
{
    if (missing_word)
        *missing_word = names[static_cast<std::size_t>(code - MISSING_QUANTITY)].c_str();
    return ERROR_UNKNOWN_VARIABLE;
}

// The graph particle's first quantity of the instruction's name, else pi
// where it stands in; false when there is neither.
__attribute__((noinline)) bool
FormulaCode::own_quantity(const FormulaFrame& frame, const FormulaInstr& in, double* value) const
{
    const Particle* p = reinterpret_cast<const Particle*>(frame.base[BASE_PARTICLE1]);
    for (const Quantity* q = p ? p->qp : nullptr; q; q = q->nextQuantity)
        if (same_name(q->name, names[in.offset].c_str())) {
            *value = q->value;
            return true;
        }
    *value = in.k;
    return in.error != 0;
}

int FormulaCode::run(const FormulaFrame& frame, double* result, double* machine_stack) const
{
#define KX_LABEL_OP(name, label) &&label,
#define KX_LABEL_FORM(pre, suf, label)                                                             \
    &&label##_add, &&label##_sub, &&label##_mul, &&label##_div, &&label##_pow,
    static const void* const labels[] = {KX_INSTRUCTIONS(KX_LABEL_OP, KX_LABEL_FORM)};
#undef KX_LABEL_OP
#undef KX_LABEL_FORM
    static_assert(sizeof labels / sizeof *labels == OP_COUNT, "one label per instruction");
    const FormulaInstr* ip = code.data();
    double acc = 0;
    double* sp = machine_stack;
    goto* labels[ip->op];
end:
    *result = acc;
    return FORMULA_OK;
raise:
    return ip->error;
load_k:
    acc = KX_K;
    KX_NEXT;
load_v:
    acc = KX_V1;
    KX_NEXT;
load_nv:
    acc = -KX_V1;
    KX_NEXT;
push_k:
    KX_PUSH;
    acc = KX_K;
    KX_NEXT;
push_v:
    KX_PUSH;
    acc = KX_V1;
    KX_NEXT;
push_nv:
    KX_PUSH;
    acc = -KX_V1;
    KX_NEXT;
neg:
    acc = -acc;
    KX_NEXT;
cos:
    acc = std::cos(acc);
    KX_NEXT;
step:
    acc = unit_step(acc);
    KX_NEXT;
exp:
    acc = std::exp(acc);
    KX_NEXT;
sin:
    acc = std::sin(acc);
    KX_NEXT;
tan:
    acc = std::tan(acc);
    KX_NEXT;
ln:
    acc = std::log(acc);
    KX_NEXT;
log:
    acc = std::log10(acc);
    KX_NEXT;
abs:
    acc = std::fabs(acc);
    KX_NEXT;
sqrt:
    acc = std::sqrt(acc);
    KX_NEXT;
push_q:
    KX_PUSH;
load_q:
    // Through a value of its own: taking acc's address would keep the
    // accumulator in memory throughout the machine.
    {
        double value;
        if (!own_quantity(frame, *ip, &value))
            return MISSING_QUANTITY + static_cast<int>(ip->offset);
        acc = value;
    }
    KX_NEXT;
    KX_FORM(k, KX_NONE, acc, KX_K)
    KX_FORM(v, KX_NONE, acc, KX_V1)
    KX_FORM(s, KX_NONE, *--sp, acc)
    KX_FORM(push_vv, KX_PUSH, KX_V1, KX_V2)
    KX_FORM(push_vk, KX_PUSH, KX_V1, KX_K)
    KX_FORM(push_kv, KX_PUSH, KX_K, KX_V1)
    KX_FORM(load_vv, KX_NONE, KX_V1, KX_V2)
    KX_FORM(load_vk, KX_NONE, KX_V1, KX_K)
    KX_FORM(load_kv, KX_NONE, KX_K, KX_V1)
push_add_vv_pow:
    KX_PUSH;
load_add_vv_pow:
    acc = std::pow(formula_add(KX_V1, KX_V2), KX_K);
    KX_NEXT;
push_sub_vv_pow:
    KX_PUSH;
load_sub_vv_pow:
    acc = std::pow(KX_V1 - KX_V2, KX_K);
    KX_NEXT;
}

#undef KX_INSTRUCTIONS
#undef KX_NEXT
#undef KX_FORM
#undef KX_V1
#undef KX_V2
#undef KX_K
#undef KX_PUSH
#undef KX_NONE
