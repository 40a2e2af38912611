/*
 * Turns one stream of touch input into listener calls. A began touch is offered to a snapshot of
 * candidates, topmost node first; those that accept become claimers, and the later moves, end or
 * cancellation go to the claimers alone. The listener list and the claimer list each hold a
 * reference of their own. Handlers may remove listeners during delivery, so the loops retain their
 * snapshot and look at the current state again before each call.
 */
#include "Engine/Event/EventDispatcher.h"

#include <algorithm>

#include "Engine/Event/EventListenerTouch.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Scene.h"

namespace Engine {

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListenerTouch* listener, Node* node) {
    // A listener serves one node at a time: while mpNode is set, a second add is ignored until the
    // listener has been removed.
    if (listener == nullptr || node == nullptr || listener->mpNode != nullptr) return;
    listener->retain();
    listener->mpNode = node;
    mListeners.push_back(listener);
}

void EventDispatcher::removeEventListener(EventListenerTouch* listener) {
    auto it = std::find(mListeners.begin(), mListeners.end(), listener);
    if (it == mListeners.end()) return;
    mListeners.erase(it);
    auto claimed = std::find(mClaimers.begin(), mClaimers.end(), listener);
    if (claimed != mClaimers.end()) {
        mClaimers.erase(claimed);
        listener->release();  // the claim's reference
    }
    // A null mpNode marks the listener as removed for a dispatch loop that still holds it. It is
    // cleared before the release, which may destroy the listener.
    listener->mpNode = nullptr;
    listener->release();
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (node == nullptr) return;
    // Walking backwards means an erase shifts just the entries already visited; the bounds test
    // covers a list that has shrunk further meanwhile.
    for (size_t i = mListeners.size(); i > 0; --i) {
        if (i - 1 < mListeners.size() && mListeners[i - 1]->mpNode == node) {
            removeEventListener(mListeners[i - 1]);
        }
    }
    if (recursive) {
        for (Node* child : node->getChildren()) removeEventListenersForTarget(child, true);
    }
}

bool EventDispatcher::hasEventListenersForTarget(const Node* node) const {
    for (const EventListenerTouch* l : mListeners) {
        if (l->mpNode == node) return true;
    }
    return false;
}

void EventDispatcher::removeAllEventListeners() {
    while (!mListeners.empty()) removeEventListener(mListeners.back());
    mIsTouchActive = false;
}

void EventDispatcher::collectInDrawingOrder(Node* node, std::vector<Node*>& out) {
    // A hidden node takes its whole subtree out of touch handling.
    if (!node->isVisible()) return;
    node->sortAllChildren();
    const std::vector<Node*>& children = node->getChildren();
    size_t i = 0;
    // The split needs children in ascending z order. Children at -1, 0 and 2 give the order -1,
    // the node itself, 0, 2.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        collectInDrawingOrder(children[i], out);
    out.push_back(node);
    for (; i < children.size(); ++i) collectInDrawingOrder(children[i], out);
}

void EventDispatcher::dispatchTouchBegan(const Vec2& location) {
    // The claimers of an unfinished touch get their cancel call before the new touch overwrites
    // mTouch.
    if (mIsTouchActive) dispatchTouchCancelled();
    Scene* scene = Director::getInstance()->getRunningScene();
    mTouch.begin(location);
    // Set even with no scene running, so a later end still passes through finishTouch and clears
    // it.
    mIsTouchActive = true;
    if (scene == nullptr) return;

    mOrderScratch.clear();
    collectInDrawingOrder(scene, mOrderScratch);
    mCandidateScratch.clear();
    for (size_t n = mOrderScratch.size(); n > 0; --n) {
        Node* node = mOrderScratch[n - 1];
        if (!node->isRunning() || node->isPaused()) continue;
        // Within one node, the listener added last goes first.
        for (size_t i = mListeners.size(); i > 0; --i) {
            if (mListeners[i - 1]->mpNode == node) mCandidateScratch.push_back(mListeners[i - 1]);
        }
    }
    // The snapshot holds raw pointers; without these references a handler that removes a listener
    // could destroy one still to be visited.
    for (EventListenerTouch* l : mCandidateScratch) l->retain();
    for (EventListenerTouch* listener : mCandidateScratch) {
        // An earlier handler may have removed or disabled this listener since the snapshot. The
        // enabled flag is not read again in forEachClaimer, so disabling a claimer does not end
        // its touch.
        if (listener->mpNode == nullptr || !listener->mIsEnabled || !listener->onTouchBegan) continue;
        if (listener->onTouchBegan(&mTouch)) {
            // A handler that removed its own listener gets no claim, yet its true result can still
            // swallow the touch below.
            if (listener->mpNode != nullptr) {
                listener->retain();
                mClaimers.push_back(listener);
            }
            if (listener->mIsSwallow) break;
        }
    }
    for (EventListenerTouch* l : mCandidateScratch) l->release();
    mCandidateScratch.clear();
}

void EventDispatcher::forEachClaimer(void (*deliver)(EventListenerTouch*, Touch*)) {
    // Walk a copy: a handler may remove listeners or start a new scene.
    mCandidateScratch.assign(mClaimers.begin(), mClaimers.end());
    for (EventListenerTouch* l : mCandidateScratch) l->retain();
    for (EventListenerTouch* listener : mCandidateScratch) {
        // A node that left the running scene mid-touch hears no more of it.
        if (listener->mpNode != nullptr && listener->mpNode->isRunning() &&
            std::find(mClaimers.begin(), mClaimers.end(), listener) != mClaimers.end()) {
            deliver(listener, &mTouch);
        }
    }
    for (EventListenerTouch* l : mCandidateScratch) l->release();
    mCandidateScratch.clear();
}

void EventDispatcher::dispatchTouchMoved(const Vec2& location) {
    if (!mIsTouchActive) return;
    mTouch.moveTo(location);
    forEachClaimer([](EventListenerTouch* l, Touch* t) {
        if (l->onTouchMoved) l->onTouchMoved(t);
    });
}

void EventDispatcher::dispatchTouchEnded(const Vec2& location) {
    if (!mIsTouchActive) return;
    mTouch.moveTo(location);
    forEachClaimer([](EventListenerTouch* l, Touch* t) {
        if (l->onTouchEnded) l->onTouchEnded(t);
    });
    finishTouch();
}

void EventDispatcher::dispatchTouchCancelled() {
    if (!mIsTouchActive) return;
    forEachClaimer([](EventListenerTouch* l, Touch* t) {
        if (l->onTouchCancelled) l->onTouchCancelled(t);
    });
    finishTouch();
}

void EventDispatcher::finishTouch() {
    std::vector<EventListenerTouch*> claimers;
    // Emptying the member first means that whatever a release sets off finds no claimers left.
    claimers.swap(mClaimers);
    for (EventListenerTouch* l : claimers) l->release();
    mIsTouchActive = false;
}

}  // namespace Engine
