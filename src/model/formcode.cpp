#include "model/formcode.h"

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <map>
#include <tuple>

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
// The postfix lists of a program's formulas are then read into one graph of
// values, in which the same operation on the same operands (the same leaves,
// or the same values, in the same order) is one node: (x2-x1)^2 written in
// all three formulas of a force is one node, and so is the ^1.5 of their
// sums. The graph is lowered to the accumulator machine in the reader's
// order; a node wanted again later is saved at its first place and read back
// at the others. Reuse keeps the bits: the machine computes the same
// operations in the same order, and the value of a pure operation on the same
// inputs is the same. It keeps the errors too: the only error that depends on
// values is a division by zero, which the first place of the division meets
// before any place that reuses it. A number or a variable that is the right
// operand of an operator becomes part of that operator's instruction.
// Constants are folded only where the reader's arithmetic gives the same
// bits at run time (a negated number, a function or an operator applied to
// numbers, never a division by zero); no other rewrite is made, so x^2 stays
// pow(x, 2), and a+b is never b+a.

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
// (x2-x1)^2: push acc (or not), then acc = pow(v1 op v2, k). STORE saves acc
// for later places; they read it back as a variable of the base BASE_TEMPS.
// NEXT ends a formula that another follows in the same program. The forms
// _SVV and _AVV take as right operand v1 - v2 or v1 + v2 of two variables,
// _PSVV and _PAVV pow(v1 - v2, k) or pow(v1 + v2, k), and the NVV forms
// start from -v1 op v2: each is what the reader computes in that order.
//
// One list gives both the enum and the machine's dispatch table (run), so
// their orders cannot drift apart: OP(NAME, label) is one instruction,
// FORM(PREFIX, SUFFIX, label) the five of an operand form, named
// OP_<PREFIX>ADD_<SUFFIX> ... OP_<PREFIX>POW_<SUFFIX> with the labels
// label_add ... label_pow.
//
// The last eight are fused pairs and triples of the instructions above,
// written over the first of them by fuse_instructions once a program is
// generated; the instructions they stand for stay in place, unchanged, as
// the carriers of their operands, and the fused one steps over them. Each
// computes exactly what its parts compute, in their order, and saves the
// dispatches between them, which in the shapes of a pair force (the sum of
// three squared differences, its power saved for the other components, the
// products with the masses, a quotient that ends a formula) are most of the
// machine's own cost:
//   PUSH_SQUARES3, LOAD_SQUARES3   _SUB_VV_POW, ADD_PSVV, ADD_PSVV;
//   POW_K_STORE                    POW_K, STORE;
//   LOAD_MUL_NVV_SVV               LOAD_MUL_NVV, MUL_SVV;
//   DIV_V_NEXT, DIV_V_END, DIV_S_NEXT, DIV_S_END   DIV_V or DIV_S, then
//                                  NEXT or END.
#define KX_INSTRUCTIONS(OP, FORM)                                                                  \
    OP(END, end)                                                                                   \
    OP(NEXT, next)                                                                                 \
    OP(RAISE, raise)                                                                               \
    OP(STORE, store)                                                                               \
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
    FORM(, SVV, svv)                                                                               \
    FORM(, AVV, avv)                                                                               \
    FORM(, PSVV, psvv)                                                                             \
    FORM(, PAVV, pavv)                                                                             \
    FORM(PUSH_, NVV, push_nvv)                                                                     \
    FORM(LOAD_, NVV, load_nvv)                                                                     \
    OP(PUSH_ADD_VV_POW, push_add_vv_pow)                                                           \
    OP(PUSH_SUB_VV_POW, push_sub_vv_pow)                                                           \
    OP(LOAD_ADD_VV_POW, load_add_vv_pow)                                                           \
    OP(LOAD_SUB_VV_POW, load_sub_vv_pow)                                                           \
    OP(PUSH_SQUARES3, push_squares3)                                                               \
    OP(LOAD_SQUARES3, load_squares3)                                                               \
    OP(POW_K_STORE, pow_k_store)                                                                   \
    OP(LOAD_MUL_NVV_SVV, load_mul_nvv_svv)                                                         \
    OP(DIV_V_NEXT, div_v_next)                                                                     \
    OP(DIV_V_END, div_v_end)                                                                       \
    OP(DIV_S_NEXT, div_s_next)                                                                     \
    OP(DIV_S_END, div_s_end)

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
    bool negated;     // a variable whose value is negated
    bool accumulated; // a variable that changes between a field's components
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
        items.push_back({ITEM_RAISE, error, 0, 0, 0, false, false});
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
            items.push_back({ITEM_CONST, 0, decimal_value(token), 0, 0, false, false});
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
        items.push_back({ITEM_BINARY, index, 0, 0, 0, false, false});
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
        items.push_back({ITEM_UNARY, op, 0, 0, 0, false, false});
    }

    void load(FormulaBase base, std::size_t offset, bool accumulated = false)
    {
        items.push_back({ITEM_VAR, 0, 0, static_cast<std::uint8_t>(base),
                         static_cast<std::uint32_t>(offset), false, accumulated});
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
                                 static_cast<std::uint8_t>(*fallback == FALLBACK_PI), 0, false,
                                 false});
                names.push_back(token);
                return true;
            }
            if (*fallback == FALLBACK_SQRT)
                return true;
            if (*fallback == FALLBACK_PI) {
                items.push_back({ITEM_CONST, 0, FORMULA_PI, 0, 0, false, false});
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
            load(ref.which == 1 ? BASE_PARTICLE1 : BASE_PARTICLE2, ref.var->offset,
                 ref.var->accumulated);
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

// One value of the program's graph: a leaf (a number, a variable, a negated
// variable) or an operator applied to earlier nodes.
struct Node {
    ItemKind kind;
    int op; // as in Item
    double k;
    std::uint8_t base;
    std::uint32_t offset;
    bool negated;
    int left = -1; // the operand of a unary node, the left of a binary one
    int right = -1;
    int wanted = 0;    // places that ask for its value
    int temp = -1;     // its slot once saved
    bool done = false; // computed (and saved, where wanted again)
};

// The key under which equal computations meet: the kind, the operator, the
// leaf's bits or the operand nodes, and for a variable that changes between
// formulas the formula that reads it.
struct NodeKey {
    int kind, op;
    std::uint64_t bits;
    int base;
    std::uint32_t offset;
    bool negated;
    int formula;
    int left, right;
    bool operator<(const NodeKey& o) const
    {
        return std::tie(kind, op, bits, base, offset, negated, formula, left, right) <
               std::tie(o.kind, o.op, o.bits, o.base, o.offset, o.negated, o.formula, o.left,
                        o.right);
    }
};

// What one formula leaves: the values it computes in order (one, or after
// an error of the text those pending when the reader stopped) and that
// error, or FORMULA_OK.
struct FormulaRoots {
    std::vector<int> roots;
    int error = FORMULA_OK;
};

// The graph of values of a program's formulas.
class ValueGraph {
public:
    std::vector<Node> nodes;

    // `first_name`: where the formula's particle quantities (ITEM_OWN)
    // start in the program's list of names.
    FormulaRoots add_formula(const std::vector<Item>& items, int formula, int first_name)
    {
        FormulaRoots out;
        std::vector<int>& stack = out.roots;
        for (const Item& it : items) {
            if (it.kind == ITEM_RAISE) {
                out.error = it.op;
                break;
            }
            Node n;
            n.kind = it.kind;
            n.op = it.kind == ITEM_OWN ? it.op + first_name : it.op;
            n.k = it.kind == ITEM_CONST ? it.k : 0;
            n.base = it.base;
            n.offset = it.offset;
            n.negated = it.negated;
            if (it.kind == ITEM_BINARY) {
                n.right = stack.back();
                stack.pop_back();
                n.left = stack.back();
                stack.pop_back();
            } else if (it.kind == ITEM_UNARY) {
                n.left = stack.back();
                stack.pop_back();
            }
            stack.push_back(intern(n, it.accumulated ? formula : -1));
        }
        // A formula that raises computes its pending values only for the
        // divisions among them (drop_dead_arithmetic has emptied the others).
        for (int r : stack)
            ++nodes[static_cast<std::size_t>(r)].wanted;
        return out;
    }

private:
    int intern(const Node& n, int formula)
    {
        NodeKey key;
        key.kind = n.kind;
        key.op = n.op;
        std::memcpy(&key.bits, &n.k, sizeof key.bits);
        key.base = n.base;
        key.offset = n.offset;
        key.negated = n.negated;
        key.formula = formula;
        key.left = n.left;
        key.right = n.right;
        auto found = index.find(key);
        if (found != index.end())
            return found->second;
        int id = static_cast<int>(nodes.size());
        nodes.push_back(n);
        if (n.left >= 0)
            ++nodes[static_cast<std::size_t>(n.left)].wanted;
        if (n.right >= 0)
            ++nodes[static_cast<std::size_t>(n.right)].wanted;
        index.emplace(key, id);
        return id;
    }

    std::map<NodeKey, int> index;
};

// The accumulator form of the graph, formula after formula, in the reader's
// order. `live` says that the accumulator holds a value still pending, which
// the first load pushes.
class Generator {
public:
    Generator(std::vector<Node>& graph, std::vector<FormulaInstr>& out) : nodes(graph), code(out) {}

    void formula(const FormulaRoots& f, bool last)
    {
        depth = 0;
        for (int r : f.roots)
            value(r, false);
        if (f.error == FORMULA_OK) {
            code.push_back(make(last ? OP_END : OP_NEXT));
            return;
        }
        FormulaInstr in = make(OP_RAISE);
        in.error = f.error;
        code.push_back(in);
    }

    int most = 0;  // the deepest stack
    int temps = 0; // slots used

private:
    Node& node(int n) { return nodes[static_cast<std::size_t>(n)]; }

    // A value read straight from storage: a number, a variable, or a node
    // saved at an earlier place.
    bool leaf(int n) { return node(n).kind == ITEM_CONST || node(n).kind == ITEM_VAR || saved(n); }
    bool plain_leaf(int n) { return leaf(n) && !(node(n).kind == ITEM_VAR && node(n).negated); }
    bool saved(int n) { return node(n).done && node(n).temp >= 0; }
    bool is_var(int n) { return node(n).kind == ITEM_VAR || saved(n); }

    FormulaInstr operand(FormulaOp op, int n)
    {
        FormulaInstr in = make(op);
        const Node& d = node(n);
        if (saved(n)) {
            in.base = BASE_TEMPS;
            in.offset = static_cast<std::uint32_t>(d.temp * sizeof(double));
        } else if (d.kind == ITEM_VAR) {
            in.base = d.base;
            in.offset = d.offset;
        } else {
            in.k = d.k;
        }
        return in;
    }

    void push_if(bool live)
    {
        if (live && ++depth > most)
            most = depth;
    }

    // A node asked for again later, whose recomputation costs more than
    // reading it back: anything but a sum, difference or product of leaves.
    bool worth_saving(int n)
    {
        const Node& d = node(n);
        if (d.wanted < 2 || d.kind == ITEM_CONST || d.kind == ITEM_VAR)
            return false;
        return !(d.kind == ITEM_BINARY && d.op <= 2 && leaf(d.left) && leaf(d.right));
    }

    // The left operands of a chain such as x+x+...+x nest as deep as the
    // chain is long, which the reader reads in a loop: so the left spine is
    // walked in a loop too, down to the first node whose code does not start
    // with its left operand's, and then generated upwards. Only right
    // operands recurse, as deep as the parentheses nest.
    void value(int n, bool live)
    {
        std::vector<int> spine;
        int at = n;
        while (!alone(at)) {
            spine.push_back(at);
            at = node(at).left;
        }
        start(at, live);
        for (auto it = spine.rbegin(); it != spine.rend(); ++it) {
            after_left(*it);
            finish(*it);
        }
    }

    // Whether n's code does not begin with its left operand's code.
    bool alone(int n)
    {
        const Node& d = node(n);
        if (leaf(n) || d.kind == ITEM_OWN)
            return true;
        if (d.kind != ITEM_BINARY)
            return false;
        if (plain_leaf(d.left) && plain_leaf(d.right) && (is_var(d.left) || is_var(d.right)))
            return true;
        if (negated_leaf(d.left) && plain_leaf(d.right) && is_var(d.right))
            return true;
        return fused_power(d);
    }

    // The whole code of a node that stands alone.
    void start(int n, bool live)
    {
        if (leaf(n)) {
            load_leaf(n, live);
            return;
        }
        if (node(n).kind == ITEM_OWN) {
            own_quantity(n, live);
            return;
        }
        const Node d = node(n);
        if (plain_leaf(d.left) && plain_leaf(d.right) && (is_var(d.left) || is_var(d.right))) {
            pair_of_leaves(d.left, d.right, d.op, live);
        } else if (negated_leaf(d.left)) {
            FormulaInstr in = two_variables(OP_END, d.left, d.right);
            in.op = static_cast<std::uint8_t>((live ? OP_PUSH_ADD_NVV : OP_LOAD_ADD_NVV) + d.op);
            code.push_back(in);
            push_if(live);
        } else {
            const Node& b = node(d.left);
            pair_of_leaves(b.left, b.right, b.op, live);
            FormulaInstr& in = code.back();
            int vv = live ? OP_PUSH_ADD_VV : OP_LOAD_ADD_VV;
            int fused = live ? OP_PUSH_ADD_VV_POW : OP_LOAD_ADD_VV_POW;
            in.op = static_cast<std::uint8_t>(fused + (in.op - vv));
            in.k = node(d.right).k;
        }
        finish(n);
    }

    // Saves a node wanted again, once it is computed.
    void finish(int n)
    {
        if (worth_saving(n)) {
            Node& s = node(n);
            s.temp = temps++;
            FormulaInstr in = make(OP_STORE);
            in.offset = static_cast<std::uint32_t>(s.temp * sizeof(double));
            code.push_back(in);
        }
        node(n).done = true;
    }

    // A graph's particle quantity is never joined to an operator: its
    // lookup may raise, at its own place.
    void own_quantity(int n, bool live)
    {
        FormulaInstr in = make(live ? OP_PUSH_Q : OP_LOAD_Q);
        in.offset = static_cast<std::uint32_t>(node(n).op);
        in.error = node(n).base;
        in.k = FORMULA_PI;
        code.push_back(in);
        push_if(live);
        node(n).done = true;
    }

    void load_leaf(int n, bool live)
    {
        const Node& d = node(n);
        bool negated = d.kind == ITEM_VAR && d.negated && !saved(n);
        FormulaOp op;
        if (live)
            op = !is_var(n) ? OP_PUSH_K : negated ? OP_PUSH_NV : OP_PUSH_V;
        else
            op = !is_var(n) ? OP_LOAD_K : negated ? OP_LOAD_NV : OP_LOAD_V;
        code.push_back(operand(op, n));
        push_if(live);
    }

    // What follows the left operand's code: the function, or the operator
    // with its right operand.
    void after_left(int n)
    {
        const Node d = node(n);
        if (d.kind == ITEM_UNARY) {
            code.push_back(make(static_cast<FormulaOp>(d.op)));
            return;
        }
        if (plain_leaf(d.right)) {
            int first = is_var(d.right) ? OP_ADD_V : OP_ADD_K;
            code.push_back(operand(static_cast<FormulaOp>(first + d.op), d.right));
            return;
        }
        int vv = vv_pair(d.right);
        if (vv >= 0) {
            const Node& r = node(d.right);
            code.push_back(two_variables((vv ? OP_ADD_SVV : OP_ADD_AVV) + d.op, r.left, r.right));
            return;
        }
        int power = vv_power(d.right);
        if (power >= 0) {
            const Node& p = node(d.right);
            const Node& b = node(p.left);
            FormulaInstr in =
                two_variables((power ? OP_ADD_PSVV : OP_ADD_PAVV) + d.op, b.left, b.right);
            in.k = node(p.right).k;
            code.push_back(in);
            return;
        }
        value(d.right, true);
        code.push_back(make(static_cast<FormulaOp>(OP_ADD_S + d.op)));
        --depth;
    }

    bool negated_leaf(int n) { return node(n).kind == ITEM_VAR && node(n).negated && !saved(n); }

    // v1 + v2 (0) or v1 - v2 (1) of two variables, computed in place where
    // it is an operand; -1 for anything else.
    int vv_pair(int n)
    {
        const Node& d = node(n);
        if (leaf(n) || d.kind != ITEM_BINARY || d.op > 1 || worth_saving(n))
            return -1;
        if (!plain_leaf(d.left) || !plain_leaf(d.right) || !is_var(d.left) || !is_var(d.right))
            return -1;
        return d.op;
    }

    // pow(v1 + v2, k) (0) or pow(v1 - v2, k) (1), likewise; -1 otherwise.
    int vv_power(int n)
    {
        const Node& d = node(n);
        if (leaf(n) || d.kind != ITEM_BINARY || d.op != 4 || worth_saving(n) ||
            node(d.right).kind != ITEM_CONST)
            return -1;
        return vv_pair(d.left);
    }

    FormulaInstr two_variables(int op, int a, int b)
    {
        FormulaInstr in = operand(OP_END, a);
        FormulaInstr second = operand(OP_END, b);
        in.base2 = second.base;
        in.offset2 = second.offset;
        in.op = static_cast<std::uint8_t>(op);
        return in;
    }

    // pow(v1 + v2, k) or pow(v1 - v2, k) of two variables and a number, as
    // in (x2-x1)^2, is one instruction.
    bool fused_power(const Node& d)
    {
        return d.op == 4 && node(d.right).kind == ITEM_CONST && vv_pair(d.left) >= 0;
    }

    // a op b for two leaves, at least one of them a variable.
    void pair_of_leaves(int a, int b, int index, bool live)
    {
        int form;
        FormulaInstr in;
        if (is_var(a) && is_var(b)) {
            form = live ? OP_PUSH_ADD_VV : OP_LOAD_ADD_VV;
            in = operand(OP_END, a);
            FormulaInstr second = operand(OP_END, b);
            in.base2 = second.base;
            in.offset2 = second.offset;
        } else if (is_var(a)) {
            form = live ? OP_PUSH_ADD_VK : OP_LOAD_ADD_VK;
            in = operand(OP_END, a);
            in.k = node(b).k;
        } else {
            form = live ? OP_PUSH_ADD_KV : OP_LOAD_ADD_KV;
            in = operand(OP_END, b);
            in.k = node(a).k;
        }
        in.op = static_cast<std::uint8_t>(form + index);
        code.push_back(in);
        push_if(live);
    }

    std::vector<Node>& nodes;
    std::vector<FormulaInstr>& code;
    int depth = 0; // values on the stack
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
            goto divide_by_zero;                                                                   \
        acc = (L) / h;                                                                             \
    }                                                                                              \
    KX_NEXT;                                                                                       \
    name##_pow : PUSH;                                                                             \
    acc = std::pow(L, R);                                                                          \
    KX_NEXT;
#define KX_V1 var(frame, ip->base, ip->offset)
#define KX_V2 var(frame, ip->base2, ip->offset2)
#define KX_K (ip->k)
#define KX_CARRIED_V1(n) var(frame, ip[n].base, ip[n].offset)
#define KX_CARRIED_V2(n) var(frame, ip[n].base2, ip[n].offset2)
#define KX_PUSH (*sp++ = acc)
#define KX_NONE ((void)0)

// The instructions that FormulaCode::evaluate computes on their own when a
// formula holds nothing else (and reads no saved value).
bool is_single(const FormulaInstr& in)
{
    if (in.base == BASE_TEMPS || in.base2 == BASE_TEMPS)
        return false;
    int op = in.op;
    if (op == OP_LOAD_K || op == OP_LOAD_V || op == OP_LOAD_NV)
        return true;
    for (int form : {OP_LOAD_ADD_VV, OP_LOAD_ADD_VK, OP_LOAD_ADD_KV})
        if (op >= form && op <= form + 2)
            return true;
    return false;
}

// Writes the fused instructions over the first of each run of
// instructions they stand for, within one formula [from, to), which ends
// with its NEXT, END or RAISE. Nothing jumps into a formula but at its
// start, so a carrier is never dispatched.
void fuse_instructions(std::vector<FormulaInstr>& code, std::size_t from, std::size_t to)
{
    auto op_at = [&](std::size_t at) { return at < to ? int(code[at].op) : int(OP_COUNT); };
    for (std::size_t at = from; at < to;) {
        int op = code[at].op;
        int next = op_at(at + 1);
        bool ends = next == OP_NEXT || next == OP_END;
        if ((op == OP_PUSH_SUB_VV_POW || op == OP_LOAD_SUB_VV_POW) && next == OP_ADD_PSVV &&
            op_at(at + 2) == OP_ADD_PSVV) {
            code[at].op = op == OP_PUSH_SUB_VV_POW ? OP_PUSH_SQUARES3 : OP_LOAD_SQUARES3;
            at += 3;
        } else if (op == OP_POW_K && next == OP_STORE) {
            code[at].op = OP_POW_K_STORE;
            at += 2;
        } else if (op == OP_LOAD_MUL_NVV && next == OP_MUL_SVV) {
            code[at].op = OP_LOAD_MUL_NVV_SVV;
            at += 2;
        } else if (op == OP_DIV_V && ends) {
            code[at].op = next == OP_NEXT ? OP_DIV_V_NEXT : OP_DIV_V_END;
            at += 2;
        } else if (op == OP_DIV_S && ends) {
            code[at].op = next == OP_NEXT ? OP_DIV_S_NEXT : OP_DIV_S_END;
            at += 2;
        } else {
            ++at;
        }
    }
}

// The program of three formulas such as -mass1*mass2*(x2-x1)/((x2-x1)^2+
// (y2-y1)^2+(z2-z1)^2)^1.5 and its y and z companions, each computed as
// the fused instructions compute it, once fuse_instructions has run: the
// first formula the product, the sum of squares, its power (saved) and the
// quotient; the others the product and the quotient by the saved power.
const std::uint8_t CENTRAL_FORCE[] = {OP_LOAD_MUL_NVV_SVV,
                                      OP_MUL_SVV,
                                      OP_PUSH_SQUARES3,
                                      OP_ADD_PSVV,
                                      OP_ADD_PSVV,
                                      OP_POW_K_STORE,
                                      OP_STORE,
                                      OP_DIV_S_NEXT,
                                      OP_NEXT,
                                      OP_LOAD_MUL_NVV_SVV,
                                      OP_MUL_SVV,
                                      OP_DIV_V_NEXT,
                                      OP_NEXT,
                                      OP_LOAD_MUL_NVV_SVV,
                                      OP_MUL_SVV,
                                      OP_DIV_V_END,
                                      OP_END};

bool same_operands(const FormulaInstr& a, const FormulaInstr& b)
{
    return a.base == b.base && a.offset == b.offset && a.base2 == b.base2 && a.offset2 == b.offset2;
}

// Besides the instructions, the three products must be one product of the
// same two variables, each formula's difference the one squared at its
// place in the sum, and the quotients of y and z must read the saved power:
// then each value is read and computed once, as the physicist's loop does.
bool central_force(const std::vector<FormulaInstr>& code, const std::size_t* start, int count)
{
    const std::size_t n = sizeof CENTRAL_FORCE;
    if (count != 3 || code.size() != n || start[1] != 9 || start[2] != 13)
        return false;
    for (std::size_t i = 0; i < n; ++i)
        if (code[i].op != CENTRAL_FORCE[i])
            return false;
    const FormulaInstr* c = code.data();
    return same_operands(c[0], c[9]) && same_operands(c[0], c[13]) && same_operands(c[1], c[2]) &&
           same_operands(c[10], c[3]) && same_operands(c[14], c[4]) && c[11].base == BASE_TEMPS &&
           c[11].offset == c[6].offset && c[15].base == BASE_TEMPS && c[15].offset == c[6].offset;
}

} // namespace

FormulaCode::FormulaCode()
    : formula_count(1), stack_depth(0), temp_count(0), work(1, 0.0), missing(nullptr)
{
    code.push_back(make(OP_END));
    start[0] = 0;
    single[0] = false;
}

void FormulaCode::compile(const char* text, const FormulaContext& context)
{
    compile(&text, 1, context);
}

void FormulaCode::compile(const char* const* texts, int count, const FormulaContext& context)
{
    ValueGraph graph;
    std::vector<FormulaRoots> roots;
    names.clear();
    missing = nullptr;
    formula_count = count < 1 ? 1 : count > MAX_FORMULAS ? MAX_FORMULAS : count;
    for (int i = 0; i < formula_count; ++i) {
        Compiler compiler(i < count ? texts[i] : nullptr, context);
        compiler.get_exp();
        drop_dead_arithmetic(compiler.items);
        words[i] = compiler.word;
        roots.push_back(graph.add_formula(compiler.items, i, static_cast<int>(names.size())));
        names.insert(names.end(), compiler.names.begin(), compiler.names.end());
    }
    code.clear();
    Generator generator(graph.nodes, code);
    for (int i = 0; i < formula_count; ++i) {
        start[i] = code.size();
        generator.formula(roots[static_cast<std::size_t>(i)], i == formula_count - 1);
        single[i] = code.size() - start[i] == 2 && is_single(code[start[i]]);
    }
    for (int i = 0; i < formula_count; ++i)
        fuse_instructions(code, start[i], i + 1 < formula_count ? start[i + 1] : code.size());
    central = central_force(code, start, formula_count);
    stack_depth = generator.most;
    temp_count = generator.temps;
    work.assign(work_size(), 0.0);
}

// A formula of one plain instruction (a number, a variable, a sum,
// difference or product of two leaves: "0", "-9.81*mass") is computed
// without setting up the machine; anything else goes on to the machine.
int FormulaCode::evaluate(int which, const FormulaFrame& frame, double* result, double* work_space,
                          const char** missing_word) const
{
    const FormulaInstr& in = code[start[which]];
    if (single[which]) {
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
    int error = run(&in, frame, result, work_space, nullptr, nullptr);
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

int FormulaCode::run_all(const FormulaFrame& frame, double* results, double* work_space, int* done,
                         const char** missing_word) const
{
    int error = run(code.data(), frame, nullptr, work_space, results, done);
    if (error >= MISSING_QUANTITY)
        return missing_quantity(error, missing_word);
    return error;
}

// The machine's steps for CENTRAL_FORCE, written out: the same operations
// on the same operands in the same order, so the same bits. What the
// machine computes again (the product of the two quantities, each
// difference) central_force has found to be the same computation, so it is
// computed once; the power is saved in the work space as the machine saves
// it. The quotients of y and z divide by that power, which the quotient of
// x has already tested: a zero fails there, with no component done.
int FormulaCode::run_central(const FormulaFrame& frame, double* all, double* work_space,
                             int* done) const
{
    const FormulaInstr* c = code.data();
    auto v1 = [&](int i) { return var(frame, c[i].base, c[i].offset); };
    auto v2 = [&](int i) { return var(frame, c[i].base2, c[i].offset2); };
    double m = formula_mul(-v1(0), v2(0));
    double d[3] = {v1(2) - v2(2), v1(3) - v2(3), v1(4) - v2(4)};
    double product = formula_mul(m, d[0]);
    double sum = std::pow(d[0], c[2].k);
    sum = formula_add(sum, std::pow(d[1], c[3].k));
    sum = formula_add(sum, std::pow(d[2], c[4].k));
    double h = std::pow(sum, c[5].k);
    *reinterpret_cast<double*>(reinterpret_cast<char*>(work_space) + c[6].offset) = h;
    *done = 0;
    if (h == 0)
        return ERROR_DIVIDE_BY_ZERO;
    all[0] = product / h;
    all[1] = formula_mul(m, d[1]) / h;
    all[2] = formula_mul(m, d[2]) / h;
    *done = 3;
    return FORMULA_OK;
}

// The work space holds the saved values first, then the stack. With `all`
// null one formula is run into *result; otherwise every formula, into
// all[0], all[1] ..., and *done counts those finished.
int FormulaCode::run(const FormulaInstr* ip, const FormulaFrame& given, double* result,
                     double* work_space, double* all, int* done) const
{
#define KX_LABEL_OP(name, label) &&label,
#define KX_LABEL_FORM(pre, suf, label)                                                             \
    &&label##_add, &&label##_sub, &&label##_mul, &&label##_div, &&label##_pow,
    static const void* const labels[] = {KX_INSTRUCTIONS(KX_LABEL_OP, KX_LABEL_FORM)};
#undef KX_LABEL_OP
#undef KX_LABEL_FORM
    static_assert(sizeof labels / sizeof *labels == OP_COUNT, "one label per instruction");
    // A frame just written field by field and copied whole would wait for
    // its stores; one that names the work space is read in place.
    const FormulaFrame* in_place = &given;
    FormulaFrame copy;
    if (given.base[BASE_TEMPS] != reinterpret_cast<const char*>(work_space)) {
        copy = given;
        copy.base[BASE_TEMPS] = reinterpret_cast<const char*>(work_space);
        in_place = &copy;
    }
    const FormulaFrame& frame = *in_place;
    char* const temps = reinterpret_cast<char*>(work_space);
    double acc = 0;
    double* sp = work_space + temp_count;
    int finished = 0;
    goto* labels[ip->op];
next:
    if (!all) {
        *result = acc;
        return FORMULA_OK;
    }
    all[finished++] = acc;
    KX_NEXT;
end:
    if (!all) {
        *result = acc;
        return FORMULA_OK;
    }
    all[finished++] = acc;
    *done = finished;
    return FORMULA_OK;
raise:
    if (all)
        *done = finished;
    return ip->error;
divide_by_zero:
    if (all)
        *done = finished;
    return ERROR_DIVIDE_BY_ZERO;
store:
    *reinterpret_cast<double*>(temps + ip->offset) = acc;
    KX_NEXT;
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
    KX_FORM(svv, KX_NONE, acc, KX_V1 - KX_V2)
    KX_FORM(avv, KX_NONE, acc, formula_add(KX_V1, KX_V2))
    KX_FORM(psvv, KX_NONE, acc, std::pow(KX_V1 - KX_V2, KX_K))
    KX_FORM(pavv, KX_NONE, acc, std::pow(formula_add(KX_V1, KX_V2), KX_K))
    KX_FORM(push_nvv, KX_PUSH, -KX_V1, KX_V2)
    KX_FORM(load_nvv, KX_NONE, -KX_V1, KX_V2)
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
        if (!own_quantity(frame, *ip, &value)) {
            if (all)
                *done = finished;
            return MISSING_QUANTITY + static_cast<int>(ip->offset);
        }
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
push_squares3:
    KX_PUSH;
load_squares3:
    acc = std::pow(KX_V1 - KX_V2, KX_K);
    acc = formula_add(acc, std::pow(KX_CARRIED_V1(1) - KX_CARRIED_V2(1), ip[1].k));
    acc = formula_add(acc, std::pow(KX_CARRIED_V1(2) - KX_CARRIED_V2(2), ip[2].k));
    ip += 2;
    KX_NEXT;
pow_k_store:
    acc = std::pow(acc, KX_K);
    *reinterpret_cast<double*>(temps + ip[1].offset) = acc;
    ++ip;
    KX_NEXT;
load_mul_nvv_svv:
    acc = formula_mul(-KX_V1, KX_V2);
    acc = formula_mul(acc, KX_CARRIED_V1(1) - KX_CARRIED_V2(1));
    ++ip;
    KX_NEXT;
    // A quotient that ends a formula; the division's test comes first, as
    // in the division's own instruction.
div_v_next : {
    double h = KX_V1;
    if (h == 0)
        goto divide_by_zero;
    acc = acc / h;
}
    ++ip;
    goto next;
div_v_end : {
    double h = KX_V1;
    if (h == 0)
        goto divide_by_zero;
    acc = acc / h;
}
    goto end;
div_s_next : {
    double h = acc;
    if (h == 0)
        goto divide_by_zero;
    acc = *--sp / h;
}
    ++ip;
    goto next;
div_s_end : {
    double h = acc;
    if (h == 0)
        goto divide_by_zero;
    acc = *--sp / h;
}
    goto end;
}

#undef KX_INSTRUCTIONS
#undef KX_NEXT
#undef KX_FORM
#undef KX_V1
#undef KX_V2
#undef KX_K
#undef KX_CARRIED_V1
#undef KX_CARRIED_V2
#undef KX_PUSH
#undef KX_NONE
