// The toolkit lists: append, unlink with the iteration positions moved on,
// the iteration pairs and the destroy-all walks.
#include "gui/toolkit_list.h"

#include "gui/child.h"
#include "gui/desktop.h"
#include "gui/popup.h"
#include "gui/window.h"

// Keeps doubly linked chains whose walks survive the removal of nodes by the code they call. A
// walk holds a pair: the node being visited and the one to visit next. First loads the pair, Next
// moves to the stored second node, and Remove hands Unlink the addresses of the list's own
// positions, so that none is left on a freed node. DestroyAll needs no pair, since it takes the
// oldest node again each time.
NodeChain::~NodeChain() { Clear(); }

ListNode* NodeChain::Append(void* object) {
    ListNode* node = new ListNode{object, nullptr, Newest};
    if (Newest) Newest->Newer = node;
    Newest = node;
    if (!Oldest) Oldest = node;
    return node;
}

ListNode* NodeChain::Find(const void* object) const {
    for (ListNode* n = Oldest; n; n = n->Newer)
        if (n->Object == object) return n;
    return nullptr;
}

bool NodeChain::Contains(const void* object) const { return Find(object) != nullptr; }

void NodeChain::Clear() {
    while (Oldest) {
        ListNode* next = Oldest->Newer;
        delete Oldest;
        Oldest = next;
    }
    Newest = nullptr;
}

// The node must belong to this chain. Positions move before the delete, while node->Newer can
// still be read. With a, b, c and the pair at (a, b), removing a gives (b, b), and the next Step
// gives (b, c), so b is not skipped.
void NodeChain::Unlink(ListNode* node, ListNode** positions[], int count) {
    if (!node) return;
    if (Oldest == node) Oldest = node->Newer;
    for (int i = 0; i < count; ++i)
        if (*positions[i] == node) *positions[i] = node->Newer;
    if (Newest == node) Newest = node->Older;
    if (node->Older) node->Older->Newer = node->Newer;
    if (node->Newer) node->Newer->Older = node->Older;
    delete node;
}

void NodeChain::Start(ListNode*& current, ListNode*& following, ListNode* oldest) {
    current = oldest;
    following = current ? current->Newer : nullptr;
}

// Following was fetched before the visit, so a node appended while the newest one is being visited
// is not reached by this walk.
void NodeChain::Step(ListNode*& current, ListNode*& following) {
    if (!current) return;
    current = following;
    following = current ? current->Newer : nullptr;
}

// ---- WindowList

void WindowList::Remove(ListNode* node) {
    ListNode** positions[] = {&Current, &Following};
    Unlink(node, positions, 2);
}

ListNode* WindowList::First() {
    Start(Current, Following, Oldest);
    return Current;
}

ListNode* WindowList::Next() {
    Step(Current, Following);
    return Current;
}

void WindowList::Clear() {
    NodeChain::Clear();
    // The base Clear does not know the pair, which would otherwise still point at freed nodes.
    Current = Following = nullptr;
}

void WindowList::DestroyAll() {
    while (Oldest) delete NodeObject<Window>(Oldest);
}

// ---- PopupList (closing lives with the pop-ups)

void PopupList::Remove(ListNode* node) {
    ListNode** positions[] = {&Current, &Following};
    Unlink(node, positions, 2);
}

ListNode* PopupList::First() {
    Start(Current, Following, Oldest);
    return Current;
}

ListNode* PopupList::Next() {
    Step(Current, Following);
    return Current;
}

void PopupList::Clear() {
    NodeChain::Clear();
    Current = Following = nullptr;
}

// ---- ChildList

void ChildList::Remove(ListNode* node) {
    ListNode** positions[] = {&CurrentA, &FollowingA, &CurrentB, &FollowingB};
    Unlink(node, positions, 4);
}

ListNode* ChildList::FirstA() {
    Start(CurrentA, FollowingA, Oldest);
    return CurrentA;
}

ListNode* ChildList::NextA() {
    Step(CurrentA, FollowingA);
    return CurrentA;
}

ListNode* ChildList::FirstB() {
    Start(CurrentB, FollowingB, Oldest);
    return CurrentB;
}

ListNode* ChildList::NextB() {
    Step(CurrentB, FollowingB);
    return CurrentB;
}

// The loop ends only because each child's teardown unlinks its node and so moves Oldest on.
void ChildList::DestroyAll() {
    while (Oldest) delete NodeObject<Child>(Oldest);
}
