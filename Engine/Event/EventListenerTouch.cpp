/*
 * Creates listeners already handed to the autorelease pool, so a lasting holder must retain them.
 */
#include "Engine/Event/EventListenerTouch.h"

namespace Engine {

EventListenerTouch* EventListenerTouch::create() {
    EventListenerTouch* listener = new EventListenerTouch();
    listener->autorelease();
    return listener;
}

}  // namespace Engine
