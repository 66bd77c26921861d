// The compiled formulas against the reference reader: a generated corpus of
// formulas over the whole grammar, well-formed and malformed, evaluated in
// both contexts by both, bit for bit and error for error.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "model/formcode.h"
#include "modeltest.h"

namespace {

// What may follow a complete expression, and the pieces that token soup and
// mutations are made of.
const char* const TAILS[] = {")", "2", "x y", "^3", "(", "$", "@x", ".5", "))"};
const char* const PIECES[] = {
    "+", "-", "*", "/", "^", "(", ")", "&", "#", "!", "@", "$", "?", ":", "|",
    ".", ",", "=", "_", "e", " ", "\t", "sin", "u", "1", "0", "x"};

// Random formulas. Most follow the grammar (with its quirks: chained
// powers, signs, function chains in and out of order, every number form),
// the rest are token soup and mutations of grammatical texts, so that every
// error is met at every depth.
class FormulaGenerator {
 public:
  explicit FormulaGenerator(unsigned seed) : rng(seed) {}

  std::string next() {
    int kind = pick(10);
    if (kind < 6) return expression(0);
    if (kind < 8) return soup();
    return mutate(expression(0));
  }

 private:
  int pick(int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); }

  template <std::size_t N>
  const char* one_of(const char* const (&list)[N]) {
    return list[pick(static_cast<int>(N))];
  }

  std::string gap() {
    static const char* const GAPS[] = {"", "", "", " ", "  ", "\t", " \t"};
    return one_of(GAPS);
  }

  std::string number() {
    static const char* const NUMBERS[] = {
        "0", "1", "2", "3", "10", "0.5", "2.5", "5.", "1.e1", "2.5e3",
        "2.5e", "2.5E2", "1e2e3", "2x", "0x10", "007", "1e400", "1e-3",
        "0.0000001", "9.81", "1.5", "3.14159265358979", "0.1", "0.", "6e"};
    return one_of(NUMBERS);
  }

  // Now and then a word or number at or just past the longest token.
  std::string name() {
    if (pick(200) == 0) return std::string(179 + pick(3), pick(2) ? 'w' : '1');
    static const char* const NAMES[] = {
        "t",  "dt", "x",  "y",  "z",  "fx", "fy", "fz", "vx", "vy",
        "vz", "mass", "k", "x1", "y1", "z1", "vx1", "vy1", "vz1", "x2",
        "y2", "z2", "vx2", "vy2", "vz2", "mass1", "mass2", "k1", "k2",
        "Sin", "X", "q", "mass3", "fx1", "dt1", "y_0", "x.", "t\t", "vx3"};
    return one_of(NAMES);
  }

  std::string primitive(int depth) {
    int kind = pick(10);
    if (kind < 4) return number();
    if (kind < 8 || depth > 4) return name();
    std::string close = pick(12) == 0 ? "" : ")";
    return "(" + gap() + expression(depth + 1) + gap() + close;
  }

  // Function words in the order of the levels, sometimes out of order, and
  // sometimes the operator characters themselves.
  std::string functions() {
    static const char* const WORDS[] = {"cos", "u", "exp", "sin", "tan", "ln", "log", "abs"};
    static const char* const TYPED[] = {"&", "#", "!", "@", "$", "?", ":", "|", "Cos", "SIN"};
    std::string out;
    int level = 0;
    while (pick(3) == 0 && level < 8) {
      if (pick(15) == 0) {
        out += one_of(TYPED);
      } else {
        level = pick(4) == 0 ? pick(8) : level + pick(8 - level);
        out += WORDS[level];
        ++level;
        out += pick(3) == 0 ? "" : " ";
      }
      out += gap();
    }
    return out;
  }

  std::string factor(int depth) {
    std::string minus = pick(5) == 0 ? (pick(8) == 0 ? "--" : "-") : "";
    if (pick(40) == 0) minus = "+";
    return minus + functions() + primitive(depth);
  }

  std::string power(int depth) {
    std::string out = factor(depth);
    while (pick(5) == 0) out += gap() + "^" + gap() + factor(depth);
    return out;
  }

  std::string term(int depth) {
    std::string out = power(depth);
    while (pick(3) == 0) out += gap() + (pick(2) ? "*" : "/") + gap() + power(depth);
    return out;
  }

  std::string expression(int depth) {
    std::string out = gap() + term(depth);
    while (pick(3) == 0) out += gap() + (pick(2) ? "+" : "-") + gap() + term(depth);
    if (pick(10) == 0) out += gap() + one_of(TAILS);
    return out;
  }

  std::string soup() {
    std::string out;
    int n = pick(8);
    for (int i = 0; i < n; ++i) {
      int kind = pick(6);
      if (kind == 0) out += number();
      else if (kind == 1) out += name();
      else out += one_of(PIECES);
      out += gap();
    }
    return out;
  }

  std::string mutate(std::string text) {
    if (text.empty()) return text;
    std::size_t at = static_cast<std::size_t>(pick(static_cast<int>(text.size())));
    switch (pick(3)) {
      case 0: text.erase(at, 1); break;
      case 1: text.insert(at, one_of(PIECES)); break;
      default: text[at] = one_of(PIECES)[0]; break;
    }
    return text;
  }

  std::mt19937 rng;
};


// The messages the model reports for each error number.
std::string message_of(int error, const char* word) {
  static const char* const MESSAGES[] = {
      "syntax error",
      "unbalanced parentheses",
      "no expression present",
      "run time error divide by zero",
      "unknown variable ",
      "word too long in formula (more than 179 characters)",
      "quantity name too long for a force formula (more than 78 characters)",
  };
  std::string m = MESSAGES[error];
  if (error == ERROR_UNKNOWN_VARIABLE) m += word;
  return m;
}

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// One evaluation context: a model with two particles and their quantities,
// evaluated by the reference reader through the model's entry points and by
// the compiled code on a frame of the same storage.
class Differential : public ::testing::Test {
 protected:
  void SetUp() override {
    model.set_reporter(&reporter);
    a = add_body(model, "a", 2.0, {0, 0, 0}, {0, 0, 0});
    b = add_body(model, "b", 3.0, {0, 0, 0}, {0, 0, 0});
  }

  // Gives every variable of both contexts a value from a pool that holds
  // zeros of both signs, equal values, non-numbers and infinities, so that
  // divisions by zero and odd arithmetic come up.
  void fill(std::mt19937& rng) {
    static const double POOL[] = {0.0, -0.0, 1.0, -1.0, 2.0, 0.5, 3.0, -2.5, 1e-300,
                                  1e300, 0.1, 7.25, std::numeric_limits<double>::quiet_NaN(),
                                  std::numeric_limits<double>::infinity(), 1.0, 2.0};
    auto v = [&]() { return POOL[rng() % std::size(POOL)]; };
    for (Particle* p : {a, b}) {
      p->xtemp = v(); p->ytemp = v(); p->ztemp = v();
      p->vxtemp = v(); p->vytemp = v(); p->vztemp = v();
      p->fx = v(); p->fy = v(); p->fz = v();
      p->m = v();
    }
    model.timetemp = v();
    model.dt = v();
    ka.value = la.value = v();
    kb.value = lb.value = v();
  }

  struct Outcome {
    int ok;
    double value;
    std::vector<std::string> messages;
  };

  Outcome reference(const std::string& text, int pair, Force* owner, Quantity* q1,
                    Quantity* q2) {
    reporter.messages.clear();
    Outcome o{0, 0, {}};
    if (pair)
      o.ok = model.evaluate_pair(a, q1, b, q2, owner, text.c_str(), &o.value);
    else
      o.ok = model.evaluate_single(a, q1, owner, text.c_str(), &o.value);
    o.messages = reporter.messages;
    return o;
  }

  Outcome compiled(const FormulaCode& code, int pair, Quantity* q1, Quantity* q2) {
    FormulaFrame frame;
    frame.base[BASE_TIME] = reinterpret_cast<const char*>(&model.timetemp);
    frame.base[BASE_STEP] = reinterpret_cast<const char*>(&model.dt);
    frame.base[BASE_PARTICLE1] = reinterpret_cast<const char*>(a);
    frame.base[BASE_PARTICLE2] = reinterpret_cast<const char*>(pair ? b : nullptr);
    frame.base[BASE_QUANTITY1] = reinterpret_cast<const char*>(q1 ? &q1->value : nullptr);
    frame.base[BASE_QUANTITY2] = reinterpret_cast<const char*>(q2 ? &q2->value : nullptr);
    Outcome o{0, 0, {}};
    int error = code.evaluate(frame, &o.value);
    o.ok = error == FORMULA_OK;
    if (!o.ok) o.messages.push_back(message_of(error, code.error_word()));
    return o;
  }

  // The contexts a formula is tried in: a field through "k", a graph (no
  // field), a force through "k" and a force through an overlong name.
  struct Setting {
    int pair;
    Force* owner;
    Quantity* q1;
    Quantity* q2;
  };

  // Evaluates `text` both ways in every context and value set; returns the
  // number of disagreements (each one is also reported as a failure) and
  // marks the errors met in `seen`.
  int compare(const std::string& text, std::mt19937& rng, std::vector<int>& seen) {
    const Setting settings[] = {{0, &field, &ka, nullptr},
                                {0, nullptr, nullptr, nullptr},
                                {1, &field, &ka, &kb},
                                {1, &longname, &la, &lb}};
    int bad = 0;
    for (const Setting& s : settings)
      for (int round = 0; round < 3; ++round) {
        fill(rng);
        const char* qname = s.owner ? s.owner->get_quantity() : nullptr;
        FormulaCode code;
        code.compile(text.c_str(), {s.pair, qname, s.pair ? qname : nullptr});
        // The compiled code first: an error of the reader resets the model.
        Outcome c = compiled(code, s.pair, s.q1, s.q2);
        Outcome r = reference(text, s.pair, s.owner, s.q1, s.q2);
        for (int e = 0; e < 7; ++e)
          if (!r.ok && r.messages.size() == 1 &&
              r.messages[0].rfind(message_of(e, ""), 0) == 0)
            ++seen[e];
        seen[7] += r.ok;
        if (r.ok == c.ok && r.messages == c.messages && (!r.ok || same_bits(r.value, c.value)))
          continue;
        ++bad;
        ADD_FAILURE() << "formula [" << text << "] pair " << s.pair << " quantity "
                      << (qname ? qname : "(none)") << ": reference "
                      << (r.ok ? std::to_string(r.value) : r.messages.back())
                      << ", compiled "
                      << (c.ok ? std::to_string(c.value) : c.messages.back());
      }
    return bad;
  }

  RecordingReporter reporter;
  PhysicsModel model;
  Particle* a = nullptr;
  Particle* b = nullptr;
  Force field{"field", "k", " ", " ", " "};
  Force longname{"long", std::string(79, 'q').c_str(), " ", " ", " "};
  Quantity ka{"k", 0}, kb{"k", 0};
  Quantity la{std::string(79, 'q').c_str(), 0}, lb{std::string(79, 'q').c_str(), 0};
};

}  // namespace

TEST_F(Differential, GeneratedCorpus) {
  FormulaGenerator gen(20261222);
  std::mt19937 rng(7);
  // How often each error (0 ... 6) and success (7) came up.
  std::vector<int> seen(8, 0);
  int bad = 0;
  for (int i = 0; i < 20000 && bad < 20; ++i) bad += compare(gen.next(), rng, seen);
  EXPECT_EQ(bad, 0);
  for (int e = 0; e < 8; ++e) EXPECT_GT(seen[e], 0) << "outcome " << e << " never met";
}

// The moment of each error: a division by zero that the reader meets before
// an error of the text is the one reported, and the other way round.
TEST_F(Differential, ErrorOrder) {
  struct Case {
    const char* formula;
    const char* message;
  } cases[] = {
      {"1/0+", "run time error divide by zero"},
      {"1/0 $", "run time error divide by zero"},
      {"1/(x-x)*@", "run time error divide by zero"},
      {"x/0*qq", "run time error divide by zero"},
      {"(1/0", "run time error divide by zero"},
      {"2^(1/0)-", "run time error divide by zero"},
      {"qq/0", "unknown variable qq"},
      {"1/(0+", "syntax error"},
      {"1+(2/0 ww", "run time error divide by zero"},
      {"1/(0 ww", "unbalanced parentheses"},
  };
  std::string overlong = "1/0 " + std::string(180, 'w');
  std::mt19937 rng(1);
  for (const Case& c : cases) {
    fill(rng);
    a->xtemp = 1;
    FormulaCode code;
    code.compile(c.formula, {0, "k", nullptr});
    Outcome compiled_outcome = compiled(code, 0, &ka, nullptr);
    Outcome r = reference(c.formula, 0, &field, &ka, nullptr);
    ASSERT_EQ(r.messages.size(), 1u) << c.formula;
    EXPECT_EQ(r.messages[0], c.message) << c.formula;
    EXPECT_EQ(compiled_outcome.messages, r.messages) << c.formula;
  }
  FormulaCode code;
  code.compile(overlong.c_str(), {0, "k", nullptr});
  EXPECT_EQ(compiled(code, 0, &ka, nullptr).messages,
            reference(overlong, 0, &field, &ka, nullptr).messages);
}
