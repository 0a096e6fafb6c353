// Allocation of family description records, with the failure switch the tests use.
#pragma once

#include <new>

namespace qmr_alloc {

// True when the test switch asks this allocation to fail.
bool failureAsked();

// A default-constructed record, or null without memory.
template <typename T>
T* newRecord()
{
    if (failureAsked())
        return nullptr;
    return new (std::nothrow) T;
}

// Links r at the tail of the list that starts at head.
template <typename T>
void linkAtTail(T*& head, T* r)
{
    if (!head) {
        head = r;
        return;
    }
    T* last = head;
    while (last->next())
        last = last->next();
    last->setNext(r);
}

// Deletes every record of the list and leaves it empty.
template <typename T>
void freeList(T*& head)
{
    while (head) {
        T* following = head->next();
        delete head;
        head = following;
    }
}

// Restores the defaults of r's contents; its place in a list stays.
template <typename T>
void resetKeepingNext(T& r)
{
    auto* following = r.next();
    r = T();
    r.setNext(following);
}

} // namespace qmr_alloc
