// The owning list with its single built-in iterator.
#include <gtest/gtest.h>

#include <vector>

#include "toolkit/list.h"

namespace {

// An element that says when it is destroyed.
class Tracked : public ListElem {
public:
    // The log may be null, for tests that don't care when an element dies. When given, it must
    // outlive the element, whose destructor writes to it.
    Tracked(int id, std::vector<int>* log) : id(id), log(log) {}
    ~Tracked() override
    {
        if (log)
            log->push_back(id);
    }
    int id;

private:
    std::vector<int>* log;
};

// Null becomes 0, so a 0 in an expectation means the end of the list unless the test itself added
// an element with id 0.
int idOf(ListElem* e)
{
    return e ? static_cast<Tracked*>(e)->id : 0;
}

class ListTest : public ::testing::Test {
protected:
    // a, b, c from head to tail; the list owns them.
    ListTest()
    {
        list.addTail(a);
        list.addTail(b);
        list.addTail(c);
    }

    // Restarts the iterator and runs it off the tail, so whatever position a test had set up is
    // lost after this call.
    std::vector<int> walkForward()
    {
        std::vector<int> ids;
        list.initIterator();
        while (ListElem* e = list.getNext())
            ids.push_back(idOf(e));
        return ids;
    }

    // These pointers do not own anything once the list has the elements. A test that takes one out
    // must delete it, and must not delete one that is still in the list.
    Tracked* a = new Tracked(1, nullptr);
    Tracked* b = new Tracked(2, nullptr);
    Tracked* c = new Tracked(3, nullptr);
    List list;
};

} // namespace

TEST(List, NewListIsEmptyAndSafe)
{
    List list;
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(list.getNext(), nullptr); // no initIterator yet
    EXPECT_EQ(list.getPrev(), nullptr);
    EXPECT_EQ(list.getTail(), nullptr);
    EXPECT_EQ(list.getHead(), nullptr);
    EXPECT_EQ(list.removeHead(), nullptr);
    EXPECT_EQ(list.removeTail(), nullptr);
    EXPECT_EQ(list.remove(), nullptr);
    EXPECT_TRUE(list.isEmpty());
    list.initIterator();
    EXPECT_EQ(list.getNext(), nullptr);
    EXPECT_EQ(list.remove(), nullptr);
}

TEST_F(ListTest, WalksBothWaysAndStaysAtTheEnd)
{
    EXPECT_EQ(walkForward(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(list.getNext(), nullptr);
    // Once a walk has run off the tail it does not turn round: getPrev gives null instead of
    // element 3 until initIterator is called.
    EXPECT_EQ(list.getPrev(), nullptr);

    std::vector<int> back;
    list.initIterator();
    while (ListElem* e = list.getPrev())
        back.push_back(idOf(e));
    EXPECT_EQ(back, (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(idOf(list.getTail()), 3);
    EXPECT_EQ(idOf(list.getHead()), 1);
}

TEST_F(ListTest, FindLeavesTheIteratorOnTheMatch)
{
    // This can live on the stack because it never enters the list, which would otherwise delete
    // it.
    Tracked stranger(9, nullptr);
    list.initIterator();
    list.getNext(); // on a
    EXPECT_EQ(list.find(&stranger), 0);
    EXPECT_EQ(idOf(list.getNext()), 2) << "a miss keeps the iterator where it was";

    // The result is the position counted from the head, starting at 1, wherever the iterator stood
    // before; 0 is left to mean no match.
    EXPECT_EQ(list.find(b), 2);
    EXPECT_EQ(list.find(c), 3);
    EXPECT_EQ(list.remove(), c);
    delete c;
    EXPECT_EQ(list.getPrev(), b) << "the iterator is on the sentinel, after the tail";
    EXPECT_EQ(list.getNext(), nullptr);
    EXPECT_EQ(walkForward(), (std::vector<int>{1, 2}));

    EXPECT_EQ(list.find(a), 1);
    EXPECT_EQ(list.remove(), a);
    delete a;
    EXPECT_EQ(idOf(list.getNext()), 0) << "the iterator moved on to b, then past it";
}

TEST_F(ListTest, RemoveFromTheMiddleMovesToTheFollower)
{
    // Fatal on a miss, because the remove and delete below rely on the iterator standing on b.
    // Deleting b while the list still held it would free it twice.
    ASSERT_EQ(list.find(b), 2);
    EXPECT_EQ(list.remove(), b);
    delete b;
    EXPECT_EQ(idOf(list.getPrev()), 1) << "the iterator stood on c, so a comes before it";
    EXPECT_EQ(walkForward(), (std::vector<int>{1, 3}));
}

TEST_F(ListTest, InsertAroundTheIterator)
{
    List empty;
    Tracked refused(7, nullptr);
    EXPECT_EQ(empty.insertBefore(&refused), 0) << "iterator null";
    EXPECT_EQ(empty.insertAfter(&refused), 0);
    EXPECT_TRUE(empty.isEmpty());

    // A fresh iterator stands on the sentinel, which lies between tail and head. Inserting before
    // it therefore appends (4 after 3), and inserting after it prepends (0 before 1).
    list.initIterator();
    EXPECT_EQ(list.insertBefore(new Tracked(4, nullptr)), 1);
    EXPECT_EQ(list.insertAfter(new Tracked(0, nullptr)), 1);
    EXPECT_EQ(walkForward(), (std::vector<int>{0, 1, 2, 3, 4}));

    list.find(b);
    list.insertBefore(new Tracked(5, nullptr));
    list.insertAfter(new Tracked(6, nullptr));
    EXPECT_EQ(idOf(list.getNext()), 6) << "the iterator stays on b";
    EXPECT_EQ(walkForward(), (std::vector<int>{0, 1, 5, 2, 6, 3, 4}));
}

TEST_F(ListTest, HeadAndTailOperations)
{
    list.addHead(new Tracked(0, nullptr));
    EXPECT_EQ(walkForward(), (std::vector<int>{0, 1, 2, 3}));
    ListElem* h = list.removeHead();
    EXPECT_EQ(idOf(h), 0);
    delete h;
    EXPECT_EQ(list.removeTail(), c);
    delete c;
    EXPECT_EQ(idOf(list.getTail()), 2);
}

// The iterator must not be left on a freed cell when the head or tail is
// taken out under it.
TEST_F(ListTest, RemovingTheCellUnderTheIteratorDropsThePosition)
{
    list.initIterator();
    // From the sentinel, one step back reaches the tail.
    list.getPrev(); // on c
    EXPECT_EQ(list.removeTail(), c);
    delete c;
    EXPECT_EQ(list.getNext(), nullptr);
    // With no position left, remove takes nothing out, so a and b are both still there for the
    // walk below.
    EXPECT_EQ(list.remove(), nullptr);
    EXPECT_EQ(walkForward(), (std::vector<int>{1, 2}));
}

TEST(List, DestroyingAListDestroysItsElements)
{
    std::vector<int> destroyed;
    {
        List list;
        list.addTail(new Tracked(1, &destroyed));
        list.addTail(new Tracked(2, &destroyed));
    }
    EXPECT_EQ(destroyed, (std::vector<int>{2, 1})) << "taken from the tail";

    destroyed.clear();
    Tracked* kept = new Tracked(3, &destroyed);
    {
        List list;
        list.addTail(kept);
        EXPECT_EQ(list.removeHead(), kept);
    }
    EXPECT_TRUE(destroyed.empty()) << "a removed element belongs to the caller";
    delete kept;
}

TEST(List, IsEqualComparesIdentity)
{
    // Both have id 1, so only the address can tell them apart.
    Tracked x(1, nullptr), twin(1, nullptr);
    EXPECT_EQ(x.isEqual(&x), 1);
    EXPECT_EQ(x.isEqual(&twin), 0);
}
