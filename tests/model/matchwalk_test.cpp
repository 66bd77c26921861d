// The match table walks the pairs from the particles that hold each force's
// quantity instead of listing them: the walk must meet the reference scan's
// matches in the reference order, and the parallel scan, which takes them a
// window at a time, must give the serial engine's bits.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "model/matchtable.h"
#include "model/pairscan.h"
#include "model/phymodel.h"
#include "modeltest.h"
#include "serialparallel.h"

namespace {

typedef MatchTable::PairMatch PairMatch;
typedef MatchTable::FieldMatch FieldMatch;

bool operator==(const PairMatch& a, const PairMatch& b)
{
    return a.p1 == b.p1 && a.p2 == b.p2 && a.q1 == b.q1 && a.q2 == b.q2 && a.force == b.force;
}

bool operator==(const FieldMatch& a, const FieldMatch& b)
{
    return a.field == b.field && a.p == b.p && a.q == b.q;
}

template <class Match>
bool same_matches(const std::vector<Match>& a, const std::vector<Match>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!(a[i] == b[i]))
            return false;
    return true;
}

// The reference force_scan's loops, recording.
std::vector<PairMatch> reference_pairs(PhysicsModel& m)
{
    std::vector<PairMatch> out;
    for (Particle* p1 = m.headParticle; p1; p1 = p1->nextParticle)
        for (Particle* p2 = p1->nextParticle; p2; p2 = p2->nextParticle)
            for (Quantity* q1 = p1->qp; q1; q1 = q1->nextQuantity) {
                Quantity* q2 = p2->find_quantity(q1->name);
                if (!q2)
                    continue;
                for (Force* f = m.headForce; f; f = f->next_force)
                    if (same_name(f->get_quantity(), q1->name))
                        out.push_back({p1, p2, q1, q2, f});
            }
    return out;
}

std::vector<FieldMatch> reference_fields(PhysicsModel& m)
{
    std::vector<FieldMatch> out;
    for (Force* f = m.headField; f; f = f->next_force)
        for (Particle* p = m.headParticle; p; p = p->nextParticle)
            for (Quantity* q = p->qp; q; q = q->nextQuantity)
                if (same_name(q->name, f->get_quantity()))
                    out.push_back({f, p, q});
    return out;
}

Particle* body(PhysicsModel& m, const std::vector<const char*>& quantities)
{
    Particle* p = new Particle("p");
    // add_quantity puts each at the head: add them in reverse so that the
    // list reads as written.
    for (auto it = quantities.rbegin(); it != quantities.rend(); ++it)
        p->add_quantity(new Quantity(*it, 1.0));
    m.add_particle(p);
    return p;
}

void force(PhysicsModel& m, const char* quantity)
{
    m.add_force(new Force("f", quantity, "0", "0", "0"));
}

void field(PhysicsModel& m, const char* quantity)
{
    m.add_field(new Force("g", quantity, "0", "0", "0"));
}

// Model shapes: what particles hold, in which order, and which forces and
// fields act through which names.
void everyone_mass(PhysicsModel& m)
{
    for (int i = 0; i < 7; ++i)
        body(m, {"mass"});
    force(m, "mass");
}

void two_names_alike(PhysicsModel& m)
{
    for (int i = 0; i < 6; ++i)
        body(m, {"mass", "q", "spin"});
    force(m, "q");
    force(m, "mass");
    force(m, "q");
    field(m, "q");
}

void mixed(PhysicsModel& m)
{
    body(m, {"mass", "q"});
    body(m, {"q", "mass"});
    body(m, {"spin"});
    body(m, {"q", "q", "mass"});
    body(m, {});
    body(m, {"mass"});
    body(m, {"q"});
    body(m, {"mass", "mass"});
    force(m, "q");
    force(m, "mass");
    force(m, "nobody");
    force(m, "mass");
    field(m, "mass");
    field(m, "q");
    field(m, "nobody");
}

void one_holder(PhysicsModel& m)
{
    body(m, {"mass"});
    body(m, {"q"});
    force(m, "q");
}

void no_forces(PhysicsModel& m)
{
    for (int i = 0; i < 5; ++i)
        body(m, {"mass"});
    field(m, "mass");
}

void forces_only(PhysicsModel& m)
{
    force(m, "mass");
}

struct Shape {
    const char* name;
    void (*build)(PhysicsModel&);
    bool regular;
};

const Shape SHAPES[] = {
    {"everyone mass", everyone_mass, true},
    {"two names alike", two_names_alike, true},
    {"mixed", mixed, false},
    {"one holder", one_holder, true},
    {"no forces", no_forces, true},
    {"forces only", forces_only, true},
};

} // namespace

TEST(MatchWalk, MeetsTheReferenceMatchesInOrder)
{
    for (const Shape& s : SHAPES) {
        SCOPED_TRACE(s.name);
        PhysicsModel m;
        s.build(m);
        MatchTable table;
        table.update(m.headParticle, m.headField, m.headForce);
        std::vector<PairMatch> walked;
        table.for_each_pair([&](const PairMatch& p) {
            walked.push_back(p);
            return true;
        });
        std::vector<PairMatch> expected = reference_pairs(m);
        EXPECT_TRUE(same_matches(walked, expected))
            << walked.size() << " walked, " << expected.size() << " expected";
        EXPECT_TRUE(same_matches(table.fields, reference_fields(m)));
        EXPECT_EQ(table.regular(), s.regular);
        EXPECT_GE(table.pair_count(), expected.size());
        if (table.regular()) {
            EXPECT_EQ(table.pair_count(), expected.size());
        }
        EXPECT_EQ(table.counted_pairs(), expected.size());
        // Match k is found from anywhere, and the next one from it.
        for (std::size_t k = 0; k < expected.size(); ++k) {
            MatchTable::Cursor at = table.cursor(k);
            EXPECT_TRUE(table.match(at) == expected[k]) << "match " << k;
            if (k + 1 < expected.size()) {
                table.advance(at);
                EXPECT_TRUE(table.match(at) == expected[k + 1]) << "after match " << k;
            }
        }
    }
}

// A visit that returns false ends the walk there.
TEST(MatchWalk, StopsWhereTheVisitSays)
{
    PhysicsModel m;
    mixed(m);
    MatchTable table;
    table.update(m.headParticle, m.headField, m.headForce);
    std::vector<PairMatch> expected = reference_pairs(m);
    ASSERT_GT(expected.size(), 5u);
    std::size_t seen = 0;
    EXPECT_FALSE(table.for_each_pair([&](const PairMatch&) { return ++seen < 5; }));
    EXPECT_EQ(seen, 5u);
}

// Renaming a quantity, adding one and removing one between scans: the
// table follows, regular or not.
TEST(MatchWalk, FollowsRenamesBetweenScans)
{
    PhysicsModel m;
    two_names_alike(m);
    MatchTable table;
    auto check = [&](const char* what, bool regular) {
        SCOPED_TRACE(what);
        table.update(m.headParticle, m.headField, m.headForce);
        std::vector<PairMatch> walked;
        table.for_each_pair([&](const PairMatch& p) {
            walked.push_back(p);
            return true;
        });
        EXPECT_TRUE(same_matches(walked, reference_pairs(m)));
        EXPECT_TRUE(same_matches(table.fields, reference_fields(m)));
        EXPECT_EQ(table.regular(), regular);
    };
    check("as built", true);
    m.headParticle->nextParticle->qp->set_name("q");
    check("a mass renamed q", false);
    m.headParticle->nextParticle->qp->set_name("mass");
    check("renamed back", true);
    m.headParticle->qp->nextQuantity->set_name("spin");
    check("a q renamed spin", false);
    m.headForce->setQuantity("spin");
    check("a force through spin", false);
    m.headParticle->qp->nextQuantity->set_name("q");
    m.headForce->setQuantity("q");
    check("both back", true);
}

// ---------------------------------------------------------------------------
// The parallel scan against the serial engine with small windows, so that
// windows end inside a row and inside the matches of one pair.

namespace {

void gravitation(PhysicsModel& m)
{
    for (int i = 0; i < 9; ++i)
        add_body(m, "body", 1.0 + 0.25 * i, {1.5 * i - 6, 0.5 * (i % 3), 0.3 * i},
                 {0.1 * (i % 2), -0.05 * i, 0.02});
    add_pair_force(m, "mass", "-mass1*mass2*(x2-x1)/((x2-x1)^2+(y2-y1)^2+(z2-z1)^2)^1.5",
                   "-mass1*mass2*(y2-y1)/((x2-x1)^2+(y2-y1)^2+(z2-z1)^2)^1.5",
                   "-mass1*mass2*(z2-z1)/((x2-x1)^2+(y2-y1)^2+(z2-z1)^2)^1.5");
}

// Every body holds "mass" and "k": two forces of different names per pair,
// in the bodies' quantity order, and a second force through "mass".
void springs_and_gravity(PhysicsModel& m)
{
    gravitation(m);
    for (Particle* p = m.headParticle; p; p = p->nextParticle)
        p->add_quantity(new Quantity("k", 0.5 + p->m));
    add_pair_force(m, "k", "k1*k2*(x2-x1-1)*0.01", "k1*(y2-y1)*0.01", "-(z2-z1)*k2*0.01");
    add_pair_force(m, "mass", "0.001*(vx2-vx1)", "0", "0.001*t");
}

// A second force through "mass" whose y component divides by zero from
// t = 0.2 on, for the pairs whose particle 1 lies left of x = -1.
void divides_by_zero(PhysicsModel& m)
{
    gravitation(m);
    add_pair_force(m, "mass", "(x2-x1)*0.01", "1/(u(0.2-t)+u(x1+1))", "0");
}

// One force, so one match per pair, whose y component divides by zero from
// t = 0.2 on for the pairs whose particle 1 lies left of x = -1: the error
// comes in the middle of a row, after the row's earlier pairs and the
// failing pair's x component were added.
void fails_alone(PhysicsModel& m)
{
    for (int i = 0; i < 9; ++i)
        add_body(m, "body", 1.0 + 0.25 * i, {1.5 * i - 6, 0.5 * (i % 3), 0.3 * i},
                 {0.1 * (i % 2), -0.05 * i, 0.02});
    add_pair_force(m, "mass", "(x2-x1)*0.01", "1/(u(0.2-t)+u(x1+1))", "0");
}

// Gravitation with two bodies at one place: the power the three components
// share is 0, and the first of them fails, none added.
void coincident(PhysicsModel& m)
{
    gravitation(m);
    add_body(m, "twin", 2.0, {1.5 * 4 - 6, 0.5, 0.3 * 4}, {0, 0, 0});
}

// Not regular: every other body also holds "q", one of them twice, and a
// force acts through "q" besides gravitation; a third force through "q"
// reads an unknown name from t = 0.15 on, for the pairs whose particle 1
// lies right of x = 1, so that the error comes in the middle of the matches.
void mixed_charges(PhysicsModel& m)
{
    gravitation(m);
    int i = 0;
    for (Particle* p = m.headParticle; p; p = p->nextParticle, ++i) {
        if (i % 2)
            p->add_quantity(new Quantity("q", 0.5 * i));
        if (i == 3)
            p->add_quantity(new Quantity("q", -1.0));
    }
    add_pair_force(m, "q", "q1*q2*(x2-x1)*0.01", "q2*0.001", "-(z2-z1)*q1*0.01");
}

void mixed_charges_failing(PhysicsModel& m)
{
    mixed_charges(m);
    add_pair_force(m, "q", "0", "u(t-0.15)*u(x1-1)*zz+0", "0");
}

// A body of mass 0 among the others: its pairs are skipped, with a note.
void massless(PhysicsModel& m)
{
    gravitation(m);
    Particle* p = add_body(m, "dust", 0.0, {2, 2, 2}, {0, 0, 0.1});
    p->qp->value = 0.5;
    add_body(m, "late", 1.5, {-3, 0, 1}, {0.2, 0, 0});
}

class WindowedScan : public ::testing::Test {};

const int METHODS[] = {METHOD_EULER, METHOD_MODIFIED_EULER, METHOD_RUNGE_KUTTA, METHOD_ADAPTIVE};

} // namespace

TEST_F(WindowedScan, SameAsSerialWhereverTheWindowsEnd)
{
    struct Model {
        const char* name;
        void (*build)(PhysicsModel&);
        const char* message;
    } models[] = {
        {"gravitation", gravitation, nullptr},
        {"springs and gravity", springs_and_gravity, nullptr},
        {"divides by zero", divides_by_zero, "run time error divide by zero"},
        {"massless", massless, nullptr},
        {"one force failing", fails_alone, "run time error divide by zero"},
        {"two bodies at one place", coincident, "run time error divide by zero"},
        {"mixed charges", mixed_charges, nullptr},
        {"mixed charges, failing", mixed_charges_failing, "unknown variable zz"},
    };
    for (std::size_t window : {1, 5, 13, 64, 1000})
        for (const Model& m : models)
            for (int method : METHODS) {
                SCOPED_TRACE(std::string(m.name) + ", window " + std::to_string(window) +
                             ", method " + std::to_string(method));
                SerialAndParallel e(m.build, method, {false, window});
                for (int i = 0; i < 40 && e.step(i); ++i)
                    if (e.model[0].simulation_stage != STAGE_RUNNING)
                        break;
                if (!m.message) {
                    EXPECT_TRUE(e.reporter[1].messages.empty());
                    continue;
                }
                ASSERT_EQ(e.reporter[1].messages.size(), 1u);
                EXPECT_EQ(e.reporter[1].messages[0], m.message);
            }
}

// Quantities renamed between steps, so that the table turns irregular (the
// pairs then go serial) and regular again: every step as the serial one, and
// as the reference reader.
TEST_F(WindowedScan, QuantityRenamedBetweenSteps)
{
    for (int method : METHODS) {
        SCOPED_TRACE("method " + std::to_string(method));
        SerialAndParallel e(springs_and_gravity, method, {false, 7});
        RecordingReporter reference_reporter;
        PhysicsModel reference;
        reference.set_reporter(&reference_reporter);
        reference.reference_reader = 1;
        springs_and_gravity(reference);
        reference.integration_method = method;
        reference.reset();
        reference.simulation_stage = STAGE_RUNNING;
        for (int i = 0; i < 50 && e.step(i); ++i) {
            reference.oneMoreStep();
            ASSERT_TRUE(same_model(reference, e.model[0])) << "step " << i;
            auto rename = [&](const char* from, const char* to, int which) {
                for (PhysicsModel* m : {&e.model[0], &e.model[1], &reference}) {
                    Particle* p = m->headParticle;
                    for (int k = 0; k < which; ++k)
                        p = p->nextParticle;
                    p->find_quantity(from)->set_name(to);
                }
            };
            if (i == 10)
                rename("k", "spring", 2);
            if (i == 20)
                rename("mass", "k", 4);
            if (i == 30)
                rename("k", "mass", 4);
            if (i == 40)
                rename("spring", "k", 2);
        }
        EXPECT_TRUE(e.reporter[1].messages.empty());
    }
}
