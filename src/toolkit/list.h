// The owning, doubly linked list that holds windows, child views, clients and
// queued events, and ListElem, the base of everything it can hold.
#pragma once

// Base of every object that can live in a List. Identity is the only equality.
class ListElem {
public:
    virtual int isEqual(ListElem* other) { return other == this; }
    virtual ~ListElem() {}
};

// One cell of a List; data is null only in the sentinel.
struct Node {
    ListElem* data;
    Node* next;
    Node* prev;
};

// A circular list with one sentinel cell and one built-in iterator. The list
// owns its elements: destroying it destroys them; the remove operations hand
// ownership back to the caller.
class List {
public:
    List();
    ~List();
    List(const List&) = delete;
    List& operator=(const List&) = delete;

    int isEmpty() const;
    ListElem* getHead() const;
    ListElem* getTail() const;
    void addHead(ListElem* e);
    void addTail(ListElem* e);
    ListElem* removeHead();
    ListElem* removeTail();

    // Iterator: initIterator, then getNext (or getPrev) until null.
    void initIterator();
    ListElem* getNext();
    ListElem* getPrev();
    // 1-based position of e, leaving the iterator on it; 0 when absent, with
    // the iterator where it was.
    int find(ListElem* e);
    int insertBefore(ListElem* e);
    int insertAfter(ListElem* e);
    // Takes out the element under the iterator; the iterator moves on to the
    // following cell.
    ListElem* remove();

    // How many elements have been put in and taken out so far: a copy of
    // the list is still exact while this has not changed.
    unsigned long changes() const { return changeCount; }

private:
    Node* endNode;
    Node* current;
    unsigned long changeCount = 0;

    void link(Node* before, ListElem* e);
    ListElem* unlink(Node* cell);
};
