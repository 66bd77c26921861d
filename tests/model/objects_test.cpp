// Model objects: construction defaults, owned texts, and the order rules of
// the lists (newest first, first match from the head).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "model/phymodel.h"

// A new particle carries mass, both scales and a colour that are not zero, has no quantities, and
// is linked to no other particle.
TEST(ModelObjects, NewParticleDefaults)
{
    Particle p("ball");
    EXPECT_STREQ(p.name, "ball");
    EXPECT_EQ(p.m, 1.0);
    EXPECT_EQ(p.v_scale, 1.0);
    EXPECT_EQ(p.f_scale, 1.0);
    EXPECT_EQ(p.o_color, 15);
    // Position, velocity and force are listed in full, the later groups only by samples such as
    // k1x and k4vz. The array holds copies, so a failure shows the wrong value but not which
    // member held it.
    const double fields[] = {p.x,   p.y,   p.z,      p.vx,      p.vy,        p.vz,         p.fx,
                             p.fy,  p.fz,  p.resetx, p.resetvz, p.previousx, p.previousfz, p.Dx,
                             p.Dvz, p.k1x, p.k4vz,   p.xtemp,   p.vztemp};
    for (double v : fields)
        EXPECT_EQ(v, 0.0);
    EXPECT_EQ(p.qp, nullptr);
    EXPECT_EQ(p.nextParticle, nullptr);
}

// Any stored colour number draws as one of the 16 palette colours.
TEST(ModelObjects, DrawColourIsTheLowFourBits)
{
    // The negative rows tell a bit mask from a remainder: -17 ends in the bits 1111 and gives 15,
    // while -17 % 16 would give -1. The smallest int is written as a subtraction because
    // 2147483648 does not fit an int.
    const struct {
        int stored;
        int drawn;
    } cases[] = {{0, 0},    {15, 15},         {16, 0},
                 {17, 1},   {-1, 15},         {-16, 0},
                 {-17, 15}, {2147483647, 15}, {-2147483647 - 1, 0}};
    Particle p("ball");
    for (const auto& c : cases) {
        p.o_color = c.stored;
        EXPECT_EQ(p.draw_color(), c.drawn) << c.stored;
    }
}

TEST(ModelObjects, ModelDefaults)
{
    PhysicsModel m;
    EXPECT_EQ(m.headParticle, nullptr);
    EXPECT_EQ(m.headForce, nullptr);
    EXPECT_EQ(m.headField, nullptr);
    EXPECT_EQ(m.headGraph, nullptr);
    EXPECT_EQ(m.simulation_stage, STAGE_STOPPED);
    EXPECT_EQ(m.integration_method, METHOD_EULER);
    EXPECT_EQ(m.strobeflag, 0);
    EXPECT_EQ(m.strobeinterval, 1.0);
    EXPECT_EQ(m.time_counter, 0.0);
    // Comparing doubles exactly works here because the defaults are plain stored values, not
    // results of arithmetic. The current step dt starts equal to resetdt.
    EXPECT_EQ(m.dt, 0.01);
    EXPECT_EQ(m.resetdt, 0.01);
    EXPECT_EQ(m.dt_max, 0.1);
    EXPECT_EQ(m.e, 0.001);
    EXPECT_EQ(m.econ, 0.0006);
    EXPECT_EQ(m.safety, 0.9);
    EXPECT_EQ(m.start_flag, 1);
}

TEST(ModelObjects, TextsAreOwnedCopies)
{
    // Writable arrays rather than pointers to literals, since the test changes them after the
    // objects are built.
    char name[] = "g";
    char form[] = "-9.81*mass";
    Force force(name, "mass", "0", form, "0");
    Quantity q(name, 2.0);
    Particle p(name);
    Graph g(name);
    // An object that had kept the caller's pointer would now read "X" as its name, or "+9.81*mass"
    // as its y form.
    name[0] = 'X';
    form[0] = '+';
    EXPECT_STREQ(force.get_name(), "g");
    EXPECT_STREQ(force.get_y_form(), "-9.81*mass");
    EXPECT_STREQ(q.name, "g");
    EXPECT_STREQ(p.name, "g");
    EXPECT_STREQ(g.get_graph_name(), "g");
}

TEST(ModelObjects, SettersReplaceTheText)
{
    Force force("f", " ", " ", " ", " ");
    std::string first = "x*2";
    EXPECT_EQ(force.setFx(first.c_str()), 1);
    EXPECT_EQ(force.setFx("y*3"), 1);
    // The form has been replaced by now, so neither "x*2" nor this edit of its source may show.
    first[0] = 'z';
    EXPECT_STREQ(force.get_x_form(), "y*3");
    // Three different texts are set before any is read back, so a setter that wrote to a
    // neighbour's field would be caught.
    EXPECT_EQ(force.setQuantity("charge"), 1);
    EXPECT_EQ(force.setFy("1"), 1);
    EXPECT_EQ(force.setFz("2"), 1);
    EXPECT_STREQ(force.get_quantity(), "charge");
    EXPECT_STREQ(force.get_y_form(), "1");
    EXPECT_STREQ(force.get_z_form(), "2");
}

TEST(ModelObjects, GraphTextsStartNullAndAreReplaced)
{
    // The constructor takes only the name. The other texts are null, not empty, until set, so a
    // reader must check them before using them as strings.
    Graph g("h");
    EXPECT_EQ(g.get_object_name(), nullptr);
    EXPECT_EQ(g.get_graph_form_y(), nullptr);
    EXPECT_EQ(g.get_graph_form_x(), nullptr);
    EXPECT_EQ(g.display, nullptr);
    EXPECT_EQ(g.x, 0.0);
    EXPECT_EQ(g.y, 0.0);
    g.set_object_name("ball");
    g.set_graph_form_y("y");
    g.set_graph_form_y("vy");
    g.set_graph_form_x("t");
    g.set_graph_name("h2");
    EXPECT_STREQ(g.get_object_name(), "ball");
    EXPECT_STREQ(g.get_graph_form_y(), "vy");
    EXPECT_STREQ(g.get_graph_form_x(), "t");
    EXPECT_STREQ(g.get_graph_name(), "h2");
    // Null is a valid argument and brings back the unset state.
    g.set_object_name(nullptr);
    EXPECT_EQ(g.get_object_name(), nullptr);
}

TEST(ModelLists, NewestFirstAndFirstMatchFromTheHead)
{
    PhysicsModel m;
    const char* order[] = {"P", "Q", "R"};
    for (const char* n : order)
        m.add_particle(new Particle(n));
    std::string seen;
    for (Particle* p = m.headParticle; p; p = p->nextParticle)
        seen += p->name;
    EXPECT_EQ(seen, "RQP");

    Particle* second_q = new Particle("Q");
    // Duplicate names are accepted. The list is now Q, R, Q, P, and a search stops at the first Q.
    m.add_particle(second_q);
    EXPECT_EQ(m.find_particle("Q"), second_q);
    EXPECT_EQ(m.find_particle("q"), nullptr); // case-sensitive
    EXPECT_EQ(m.remove_particle("Q"), 1);     // removes the newer one
    // One call removes one match, so the Q added in the loop is still found.
    EXPECT_NE(m.find_particle("Q"), nullptr);
    EXPECT_EQ(m.remove_particle("nobody"), 0);
}

TEST(ModelLists, RemovingRelinksHeadAndMiddle)
{
    PhysicsModel m;
    // Adding at the head leaves the list as d, c, b, a.
    for (const char* n : {"a", "b", "c", "d"})
        m.add_force(new Force(n, " ", " ", " ", " "));
    EXPECT_EQ(m.remove_force("d"), 1); // the head
    // With d gone the list is c, b, a; c must now link to a, or the walk below would not give
    // "ca".
    EXPECT_EQ(m.remove_force("b"), 1); // the middle
    std::string seen;
    for (Force* f = m.headForce; f; f = f->next_force)
        seen += f->get_name();
    EXPECT_EQ(seen, "ca");
    m.clear_forces();
    EXPECT_EQ(m.headForce, nullptr);
}

TEST(ModelLists, ForcesAndFieldsAreSeparateLists)
{
    PhysicsModel m;
    // Both lists get the same name on purpose; the x forms "1" and "0" show which list a search
    // went through.
    m.add_force(new Force("g", "mass", "1", "0", "0"));
    m.add_field(new Force("g", "mass", "0", "-9.81*mass", "0"));
    EXPECT_STREQ(m.find_force("g")->get_x_form(), "1");
    EXPECT_STREQ(m.find_field("g")->get_x_form(), "0");
    EXPECT_EQ(m.remove_field("g"), 1);
    EXPECT_EQ(m.find_field("g"), nullptr);
    EXPECT_NE(m.find_force("g"), nullptr);
}

TEST(ModelLists, QuantitiesOfAParticle)
{
    Particle p("ball");
    p.add_quantity(new Quantity("mass", 1.0));
    p.add_quantity(new Quantity("k", 2.0));
    p.add_quantity(new Quantity("k", 3.0));
    EXPECT_STREQ(p.qp->name, "k");
    EXPECT_EQ(p.find_quantity("k")->value, 3.0);
    // Removing the newer k uncovers the older one, so the value found goes from 3 back to 2.
    EXPECT_EQ(p.remove_quantity("k"), 1);
    EXPECT_EQ(p.find_quantity("k")->value, 2.0);
    EXPECT_EQ(p.remove_quantity("charge"), 0);
}

TEST(ModelLists, TakenGraphBelongsToTheCaller)
{
    PhysicsModel m;
    m.add_graph(new Graph("h1"));
    m.add_graph(new Graph("h2"));
    // Taking unlinks the graph without destroying it, so the caller can still read it and has to
    // delete it.
    Graph* g = m.take_graph("h1");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->next_graph, nullptr);
    EXPECT_EQ(m.find_graph("h1"), nullptr);
    EXPECT_STREQ(m.headGraph->get_graph_name(), "h2");
    delete g;
}
