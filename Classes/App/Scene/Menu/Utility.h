#pragma once

#include <functional>
#include <string>

namespace Engine {
class ListView;
class Node;
class Widget;
}  // namespace Engine

namespace App {
namespace Scene {
namespace Menu {

// What the menu screens do alike: buttons that act when a touch ends on
// them, an interstitial every so many showings, the rows of a list of runs
// and the hero icon of a run in a row.
class Utility {
public:
    // The action runs once per touch, on its ended phase; a null widget is
    // left alone.
    static void setEndedCallback(Engine::Widget* pWidget, const std::function<void()>& action);

    // Counts one showing; the interval-th shows the interstitial and starts
    // the count again.
    static void countShowing(int& count, int interval);

    // The container of row number (from 1) of a list of runs: the child
    // childName of the list item prefix + number; null without one.
    static Engine::Node* getRowPanel(Engine::ListView* pListView, const char* prefix, int number,
                                     const char* childName);

    // Puts the icon of the hero whose id the text holds (as a score keeps
    // it) on the middle of the panel's bottom edge, at half size, in place
    // of what the panel held. An id of no hero leaves the panel empty.
    static void setHeroIcon(Engine::Widget* pPanel, const std::string& heroIdText);

    // The leading decimal digits of the text; 0 when there are none (or too
    // many to be an id).
    static int readHeroId(const std::string& text);
};

}  // namespace Menu
}  // namespace Scene
}  // namespace App
