// BList: an ordered list of untyped pointers.
//
// The list never frees what its items point to, not when they are removed, not when the list
// is emptied and not when it is deleted: whoever adds an item keeps what it points to. NULL
// is an item like any other. Indices run from 0 to CountItems() - 1; a call given an index
// outside them changes nothing and says so (false or NULL).
#ifndef _BE_LIST_H
#define _BE_LIST_H

#include <vector>

#include <SupportDefs.h>

class BList
{
public:
    // count is the platform's hint of how many items to make room for at a time. The list
    // here grows geometrically whatever the hint, so that adding stays cheap; it is not a
    // limit either way.
    BList(int32 count = 20);
    BList(const BList& other);
    virtual ~BList();

    BList& operator=(const BList& other);
    // The same items in the same order.
    bool operator==(const BList& other) const;
    bool operator!=(const BList& other) const;

    // Adding. An index from 0 to CountItems() inserts before the item there (at the end for
    // CountItems()); any other gives false. A list may be added to itself.
    bool AddItem(void* item);
    bool AddItem(void* item, int32 index);
    bool AddList(const BList* list);
    bool AddList(const BList* list, int32 index);

    // Removing. RemoveItem(void*) removes the first item equal to item. RemoveItems removes
    // count items from index on, as many as there are; a negative count removes nothing.
    bool RemoveItem(void* item);
    void* RemoveItem(int32 index);
    bool RemoveItems(int32 index, int32 count);
    bool ReplaceItem(int32 index, void* item);
    void MakeEmpty();

    // Reordering. compare is given pointers to two of the list's slots (void** really, as
    // for qsort) and answers as strcmp does; items that compare equal keep their order.
    void SortItems(int (*compare)(const void*, const void*));
    bool SwapItems(int32 indexA, int32 indexB);
    // Takes the item out at from and puts it back so that it ends up at to.
    bool MoveItem(int32 from, int32 to);

    // Looking. ItemAtFast does not check the index.
    void* ItemAt(int32 index) const;
    void* ItemAtFast(int32 index) const;
    void* FirstItem() const;
    void* LastItem() const;
    // The list's array of items, CountItems() long; it moves when the list changes.
    void* Items() const;
    bool HasItem(const void* item) const;
    // -1 when the item is not in the list.
    int32 IndexOf(const void* item) const;
    int32 CountItems() const;
    bool IsEmpty() const;

    // Calls function with each item in order, until it returns true.
    void DoForEach(bool (*function)(void* item));
    void DoForEach(bool (*function)(void* item, void* argument), void* argument);

private:
    bool _IsValidIndex(int32 index) const;

    std::vector<void*> fItems;
};

#endif // _BE_LIST_H
