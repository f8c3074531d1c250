/*
 * Keeps an ordered list of untyped pointers in the vector fItems. The list does not own what they
 * point to: removing, replacing or clearing items frees nothing. Calls that take an index check it
 * and answer false or NULL when it is out of range, with the exception of ItemAtFast().
 */
#include <List.h>

#include <algorithm>

// The count is ignored; the list starts empty and grows on demand.
BList::BList(int32 /*count*/) {}

BList::BList(const BList& other) = default;

BList::~BList() = default;

BList& BList::operator=(const BList& other) = default;

bool BList::operator==(const BList& other) const
{
    return fItems == other.fItems;
}

bool BList::operator!=(const BList& other) const
{
    return !(*this == other);
}

bool BList::_IsValidIndex(int32 index) const
{
    return index >= 0 && index < CountItems();
}

bool BList::AddItem(void* item)
{
    return AddItem(item, CountItems());
}

bool BList::AddItem(void* item, int32 index)
{
    // An index equal to the count is valid here and appends.
    if (index < 0 || index > CountItems())
        return false;
    fItems.insert(fItems.begin() + index, item);
    return true;
}

bool BList::AddList(const BList* list)
{
    return AddList(list, CountItems());
}

bool BList::AddList(const BList* list, int32 index)
{
    if (list == NULL || index < 0 || index > CountItems())
        return false;
    // Copied first: the list may be this one.
    std::vector<void*> added(list->fItems);
    fItems.insert(fItems.begin() + index, added.begin(), added.end());
    return true;
}

bool BList::RemoveItem(void* item)
{
    // Only the first occurrence goes; duplicates further on stay.
    int32 index = IndexOf(item);
    if (index < 0)
        return false;
    RemoveItem(index);
    return true;
}

void* BList::RemoveItem(int32 index)
{
    if (!_IsValidIndex(index))
        return NULL;
    void* item = fItems[index];
    fItems.erase(fItems.begin() + index);
    return item;
}

bool BList::RemoveItems(int32 index, int32 count)
{
    if (!_IsValidIndex(index) || count < 0)
        return false;
    // Trimmed to what is left: with 5 items, index 3 and count 10 remove 2.
    count = std::min(count, CountItems() - index);
    fItems.erase(fItems.begin() + index, fItems.begin() + index + count);
    return true;
}

bool BList::ReplaceItem(int32 index, void* item)
{
    if (!_IsValidIndex(index))
        return false;
    fItems[index] = item;
    return true;
}

void BList::MakeEmpty()
{
    fItems.clear();
}

void BList::SortItems(int (*compare)(const void*, const void*))
{
    if (compare == NULL)
        return;
    // compare receives the addresses of two slots, not the items, as with qsort(), so it must
    // dereference once more. Equal items keep their order.
    std::stable_sort(fItems.begin(), fItems.end(),
                     [compare](void* const& a, void* const& b) { return compare(&a, &b) < 0; });
}

bool BList::SwapItems(int32 indexA, int32 indexB)
{
    if (!_IsValidIndex(indexA) || !_IsValidIndex(indexB))
        return false;
    std::swap(fItems[indexA], fItems[indexB]);
    return true;
}

bool BList::MoveItem(int32 from, int32 to)
{
    if (!_IsValidIndex(from) || !_IsValidIndex(to))
        return false;
    // The items between the two places shift by one. In A B C D, moving 0 to 2 gives B C A D, and
    // moving 3 to 0 gives D A B C.
    if (from < to)
        std::rotate(fItems.begin() + from, fItems.begin() + from + 1, fItems.begin() + to + 1);
    else
        std::rotate(fItems.begin() + to, fItems.begin() + from, fItems.begin() + from + 1);
    return true;
}

void* BList::ItemAt(int32 index) const
{
    return _IsValidIndex(index) ? fItems[index] : NULL;
}

void* BList::ItemAtFast(int32 index) const
{
    // The caller must ensure that the index is valid.
    return fItems[index];
}

void* BList::FirstItem() const
{
    return ItemAt(0);
}

void* BList::LastItem() const
{
    // For an empty list this asks for index -1, which ItemAt() answers with NULL.
    return ItemAt(CountItems() - 1);
}

void* BList::Items() const
{
    // The array belongs to the list, and adding or removing items can invalidate the pointer.
    return const_cast<void**>(fItems.data());
}

bool BList::HasItem(const void* item) const
{
    return IndexOf(item) >= 0;
}

int32 BList::IndexOf(const void* item) const
{
    auto found = std::find(fItems.begin(), fItems.end(), item);
    return found == fItems.end() ? -1 : int32(found - fItems.begin());
}

int32 BList::CountItems() const
{
    return int32(fItems.size());
}

bool BList::IsEmpty() const
{
    return fItems.empty();
}

void BList::DoForEach(bool (*function)(void* item))
{
    if (function == NULL)
        return;
    // A true result from function ends the walk. The count is read anew on each pass, so the loop
    // stays within bounds if function changes the list.
    for (int32 i = 0; i < CountItems(); i++) {
        if (function(fItems[i]))
            break;
    }
}

void BList::DoForEach(bool (*function)(void* item, void* argument), void* argument)
{
    if (function == NULL)
        return;
    for (int32 i = 0; i < CountItems(); i++) {
        if (function(fItems[i], argument))
            break;
    }
}
