// The toolkit's object lists: heap nodes {object, newer, older}, new nodes
// appended as the newest. Creation order (oldest to newest) is the scan and
// Tab order. Each list keeps iteration positions of its own; removing a node
// moves every position that refers to it on to its newer neighbour, so an
// object may be destroyed from a callback in the middle of a walk and the
// walk goes on with the next object.
#pragma once

class Window;
class FlyObj;
class Child;

struct ListNode {
    void* Object = nullptr;
    ListNode* Newer = nullptr;
    ListNode* Older = nullptr;
};

// The object of a node, or null for a null node.
template <class T>
inline T* NodeObject(const ListNode* node) {
    return node ? static_cast<T*>(node->Object) : nullptr;
}

// The chain shared by the three lists. Not copyable: it owns its nodes.
class NodeChain {
public:
    ListNode* Newest = nullptr;
    ListNode* Oldest = nullptr;

    NodeChain() = default;
    NodeChain(const NodeChain&) = delete;
    NodeChain& operator=(const NodeChain&) = delete;
    ~NodeChain();  // frees the nodes left, never their objects

    ListNode* Append(void* object);  // returns the new newest node
    bool IsEmpty() const { return Oldest == nullptr; }
    bool Contains(const void* object) const;
    ListNode* Find(const void* object) const;  // its node, or null
    // Frees every node (not the objects) and empties the head.
    void Clear();

protected:
    // Unlinks and frees the node, moving the given iteration positions that
    // refer to it on to its newer neighbour. Nothing for null.
    void Unlink(ListNode* node, ListNode** positions[], int count);
    static void Start(ListNode*& current, ListNode*& following, ListNode* oldest);
    static void Step(ListNode*& current, ListNode*& following);
};

// The desktop's windows.
class WindowList : public NodeChain {
public:
    ListNode* Current = nullptr;    // iteration pair
    ListNode* Following = nullptr;

    void Remove(ListNode* node);
    ListNode* First();  // Current = oldest; returns Current
    ListNode* Next();   // Current = Following; returns Current
    void Clear();       // also resets the iteration pair
    // Destroys and frees every window, oldest first (each window's
    // destructor removes its own node).
    void DestroyAll();
};

// The desktop's open pop-ups; the newest is the topmost.
class PopupList : public NodeChain {
public:
    ListNode* Current = nullptr;
    ListNode* Following = nullptr;

    void Remove(ListNode* node);
    ListNode* First();
    ListNode* Next();
    void Clear();
    // Close every pop-up newer than the node's, from the one after it to
    // the newest. Nothing when the node is the newest or null.
    void CloseAfter(ListNode* node);
    // Close every pop-up from the oldest, then clear PopupLeftPress and
    // PopupRightPress.
    void CloseAll();
    void DestroyAll();  // the same as CloseAll
};

// A window's or a container box's widgets. Pair B carries the walks of the
// window's dispatch and the container box's scan; pair A is for anyone else.
class ChildList : public NodeChain {
public:
    ListNode* CurrentA = nullptr;
    ListNode* FollowingA = nullptr;
    ListNode* CurrentB = nullptr;
    ListNode* FollowingB = nullptr;

    ChildList() = default;
    ListNode* Append(void* object) { return NodeChain::Append(object); }
    void Remove(ListNode* node);
    ListNode* FirstA();
    ListNode* NextA();
    ListNode* FirstB();
    ListNode* NextB();
    void EndB() { CurrentB = FollowingB = nullptr; }
    // Destroys and frees every child, oldest first (each child's teardown
    // removes its own node).
    void DestroyAll();
};
