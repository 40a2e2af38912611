#pragma once

#include <vector>

namespace Engine {

class Action;
class Node;

// Runs the actions of every node once per frame. Holds a reference to each
// running action, none to its node: a node stops its actions when cleaned up
// or destroyed.
class ActionManager {
public:
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    int getNumberOfRunningActionsInTarget(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    void removeAllActions();

    void update(float dt);

private:
    struct Entry {
        Action* action;
        Node* target;
        bool paused;
        bool dead;
    };
    void purge();

    std::vector<Entry> mEntries;
    std::vector<Entry> mAdded;
    // Kept between purges so that ending actions allocates nothing.
    std::vector<Action*> mReleaseSpare;
    bool mIsUpdating = false;
};

}  // namespace Engine
