/*
 * Steps running actions while letting them add or remove actions in the middle of a pass. Removal
 * marks an entry dead and stops its action at once; purge later erases the entry and releases the
 * action. During update, new entries wait in mAdded, and purge moves the live ones to mEntries
 * after the pass. Lookups by tag and removals therefore cover both lists.
 */
#include "Engine/Scene/ActionManager.h"

#include <algorithm>

#include "Engine/Action/Action.h"

namespace Engine {

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (action == nullptr || target == nullptr) return;
    // A target already paused here keeps new actions paused too.
    for (const Entry& e : mEntries) {
        if (e.target == target && !e.dead) {
            paused = paused || e.paused;
            break;
        }
    }
    action->retain();
    // The action starts at once even when its entry is queued or paused; only its stepping waits.
    action->startWithTarget(target);
    Entry entry{action, target, paused, false};
    // An entry appended to mEntries during the pass would be reached by the same loop and stepped
    // in the frame that added it.
    if (mIsUpdating) {
        mAdded.push_back(entry);
    } else {
        mEntries.push_back(entry);
    }
}

void ActionManager::removeAction(Action* action) {
    auto mark = [action](std::vector<Entry>& list) {
        for (Entry& e : list) {
            if (e.action == action && !e.dead) {
                // Marked before stop runs, so a nested removal from inside stop skips this entry
                // and does not stop it twice.
                e.dead = true;
                e.action->stop();
            }
        }
    };
    mark(mEntries);
    mark(mAdded);
    // During a pass the entries must keep their indices, so erasing is left to the purge at the
    // end of update.
    if (!mIsUpdating) purge();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    auto mark = [target](std::vector<Entry>& list) {
        for (Entry& e : list) {
            if (e.target == target && !e.dead) {
                e.dead = true;
                e.action->stop();
            }
        }
    };
    mark(mEntries);
    mark(mAdded);
    if (!mIsUpdating) purge();
}

// Ends the first live match and no more; further actions with the same tag keep running.
void ActionManager::removeActionByTag(int tag, Node* target) {
    for (std::vector<Entry>* list : {&mEntries, &mAdded}) {
        for (Entry& e : *list) {
            if (e.target == target && !e.dead && e.action->getTag() == tag) {
                e.dead = true;
                e.action->stop();
                if (!mIsUpdating) purge();
                return;
            }
        }
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    for (const std::vector<Entry>* list : {&mEntries, &mAdded}) {
        for (const Entry& e : *list) {
            if (e.target == target && !e.dead && e.action->getTag() == tag) return e.action;
        }
    }
    return nullptr;
}

int ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    int count = 0;
    for (const std::vector<Entry>* list : {&mEntries, &mAdded}) {
        for (const Entry& e : *list) {
            if (e.target == target && !e.dead) ++count;
        }
    }
    return count;
}

void ActionManager::pauseTarget(Node* target) {
    for (std::vector<Entry>* list : {&mEntries, &mAdded}) {
        for (Entry& e : *list) {
            if (e.target == target) e.paused = true;
        }
    }
}

void ActionManager::resumeTarget(Node* target) {
    for (std::vector<Entry>* list : {&mEntries, &mAdded}) {
        for (Entry& e : *list) {
            if (e.target == target) e.paused = false;
        }
    }
}

void ActionManager::removeAllActions() {
    for (std::vector<Entry>* list : {&mEntries, &mAdded}) {
        for (Entry& e : *list) {
            if (!e.dead) {
                e.dead = true;
                e.action->stop();
            }
        }
    }
    if (!mIsUpdating) purge();
}

void ActionManager::update(float dt) {
    mIsUpdating = true;
    // Index walk: an action's step may add actions (queued in mAdded) or
    // remove any entry, its own target's included (marked dead).
    for (size_t i = 0; i < mEntries.size(); ++i) {
        if (mEntries[i].dead || mEntries[i].paused) continue;
        Action* action = mEntries[i].action;
        action->step(dt);
        // The entry is read again by index because the step may have removed it, and a removed
        // action has already been stopped. The action pointer is still valid, as its reference is
        // held until purge.
        if (!mEntries[i].dead && action->isDone()) {
            mEntries[i].dead = true;
            action->stop();
        }
    }
    // Cleared before purge, so that removals made by destructors during the releases purge for
    // themselves.
    mIsUpdating = false;
    purge();
}

void ActionManager::purge() {
    auto isDead = [](const Entry& e) { return e.dead; };
    // Release after erasing: a release may destroy a node whose destructor
    // calls back into this manager.
    std::vector<Action*> released;
    // Takes over the spare's capacity and leaves the member empty, so a nested purge works on a
    // list of its own.
    released.swap(mReleaseSpare);
    for (const Entry& e : mEntries) {
        if (e.dead) released.push_back(e.action);
    }
    for (const Entry& e : mAdded) {
        if (e.dead) released.push_back(e.action);
    }
    mEntries.erase(std::remove_if(mEntries.begin(), mEntries.end(), isDead), mEntries.end());
    mAdded.erase(std::remove_if(mAdded.begin(), mAdded.end(), isDead), mAdded.end());
    // Entries queued during the pass join here and get their first step in the next update.
    for (Entry& e : mAdded) mEntries.push_back(e);
    mAdded.clear();
    // Both entry lists are consistent by now, so a nested call finds no trace of the actions being
    // released.
    for (Action* action : released) action->release();
    // A purge run by one of those releases took the spare; keep the larger.
    released.clear();
    if (released.capacity() > mReleaseSpare.capacity()) mReleaseSpare.swap(released);
}

}  // namespace Engine
