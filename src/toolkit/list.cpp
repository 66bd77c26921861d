/*
 * Keeps elements in a ring of cells closed by a sentinel, so linking and unlinking need no special
 * case at the ends. Additions go through link and removals through unlink, which also advance
 * changeCount. The single iterator is shared state: a nested walk or a successful find on the same
 * list moves it for the outer walk too.
 */
#include "list.h"

List::List() : endNode(new Node), current(nullptr)
{
    // Null data here is what getHead and getTail return for an empty list.
    endNode->data = nullptr;
    endNode->next = endNode;
    endNode->prev = endNode;
}

List::~List()
{
    while (!isEmpty())
        delete removeTail();
    delete endNode;
}

int List::isEmpty() const
{
    return endNode->next == endNode;
}

ListElem* List::getHead() const
{
    return endNode->next->data;
}

ListElem* List::getTail() const
{
    return endNode->prev->data;
}

// Puts a new cell holding e right after the cell before.
void List::link(Node* before, ListElem* e)
{
    Node* cell = new Node;
    cell->data = e;
    cell->prev = before;
    cell->next = before->next;
    // Must precede the next line, which overwrites before->next.
    before->next->prev = cell;
    before->next = cell;
    ++changeCount;
}

// An iterator left on the freed cell would dangle; it loses its position
// instead, as after a complete walk.
ListElem* List::unlink(Node* cell)
{
    if (cell == current)
        current = nullptr;
    ListElem* e = cell->data;
    cell->prev->next = cell->next;
    cell->next->prev = cell->prev;
    delete cell;
    ++changeCount;
    return e;
}

void List::addHead(ListElem* e)
{
    link(endNode, e);
}

void List::addTail(ListElem* e)
{
    link(endNode->prev, e);
}

ListElem* List::removeHead()
{
    return isEmpty() ? nullptr : unlink(endNode->next);
}

ListElem* List::removeTail()
{
    return isEmpty() ? nullptr : unlink(endNode->prev);
}

void List::initIterator()
{
    // The sentinel lies before the first cell and after the last, so getNext starts at the head
    // and getPrev at the tail.
    current = endNode;
}

ListElem* List::getNext()
{
    if (!current)
        return nullptr;
    current = current->next;
    if (current == endNode)
        current = nullptr;
    return current ? current->data : nullptr;
}

ListElem* List::getPrev()
{
    if (!current)
        return nullptr;
    current = current->prev;
    if (current == endNode)
        current = nullptr;
    return current ? current->data : nullptr;
}

int List::find(ListElem* e)
{
    Node* remembered = current;
    initIterator();
    for (int k = 1;; k++) {
        ListElem* candidate = getNext();
        if (!candidate) {
            current = remembered;
            return 0;
        }
        if (candidate->isEqual(e))
            return k;
    }
}

int List::insertBefore(ListElem* e)
{
    if (!current)
        return 0;
    // Straight after initIterator this appends at the tail, while insertAfter puts e at the head.
    link(current->prev, e);
    return 1;
}

int List::insertAfter(ListElem* e)
{
    if (!current)
        return 0;
    link(current, e);
    return 1;
}

ListElem* List::remove()
{
    if (!current || current == endNode)
        return nullptr;
    Node* cell = current;
    // Stepping on first keeps unlink from clearing the iterator.
    current = cell->next;
    return unlink(cell);
}
