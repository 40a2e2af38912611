/*
 * Holds the fixed table of other apps, with store links that the build can replace, and answers
 * lookups through the shared Catalogue template. A lookup by index never gives null, while a
 * lookup by id can.
 */
#include "App/Data/OtherAppList.h"

#include "App/Data/Catalogue.h"

// Store links are settings of the build; these are the maker's defaults.
#ifndef BRINDLEMOOR_OTHER_APP_URL_1
#define BRINDLEMOOR_OTHER_APP_URL_1 "https://play.google.com/store/apps/details?id=jp.orvane.lanternpost"
#endif
#ifndef BRINDLEMOOR_OTHER_APP_URL_2
// Each link has its own guard, so a build can override one and keep the other defaults.
#define BRINDLEMOOR_OTHER_APP_URL_2 "https://play.google.com/store/apps/details?id=jp.orvane.mossgarden"
#endif
#ifndef BRINDLEMOOR_OTHER_APP_URL_3
#define BRINDLEMOOR_OTHER_APP_URL_3 "https://play.google.com/store/apps/details?id=jp.orvane.tidecount"
#endif
#ifndef BRINDLEMOOR_OTHER_APP_URL_4
#define BRINDLEMOOR_OTHER_APP_URL_4 "https://play.google.com/store/apps/details?id=jp.orvane.ferrytiles"
#endif
#ifndef BRINDLEMOOR_OTHER_APP_URL_5
#define BRINDLEMOOR_OTHER_APP_URL_5 "https://play.google.com/store/apps/details?id=jp.orvane.owlclock"
#endif

namespace App {
namespace Data {

// Since an entry's index selects its bit in OtherAppView, a new app belongs at the end: inserting
// one earlier would shift the meaning of the later bits. The five rows use bits 0 to 4 of the six
// there.
const std::vector<OtherApp> OtherAppList::mList = {
    {1, 1, 1, "Lantern Post",
     "Deliver letters by lantern light.\n\nA calm puzzle of night roads.\nOne finger, no timer.",
     BRINDLEMOOR_OTHER_APP_URL_1},
    {2, 2, 2, "Moss Garden",
     "Grow a garden of moss and stones.\n\nWater, wait and watch.\nA new plant every day.",
     BRINDLEMOOR_OTHER_APP_URL_2},
    {3, 3, 3, "Tide Count",
     "Count the shells before the tide.\n\nQuick sums on a sandy beach.\nFor young and old.",
     BRINDLEMOOR_OTHER_APP_URL_3},
    {4, 4, 4, "Ferry Tiles",
     "Slide the tiles, land the ferry.\n\nOver a hundred harbours.\nHints when you need them.",
     BRINDLEMOOR_OTHER_APP_URL_4},
    {5, 5, 5, "Owl Clock",
     "An alarm clock kept by an owl.\n\nGentle sounds to wake by.\nA different owl each season.",
     BRINDLEMOOR_OTHER_APP_URL_5},
};

const OtherApp* OtherAppList::at(int index) {
    // One shared blank entry, static so that the returned pointer stays valid after the call.
    static const OtherApp sBlank;
    const OtherApp* pOtherApp = Catalogue<OtherApp>::at(mList, index);
    return pOtherApp != nullptr ? pOtherApp : &sBlank;
}

// Matches mId, not the position: id 1 is the entry at index 0.
const OtherApp* OtherAppList::get(int id) { return Catalogue<OtherApp>::get(mList, id); }

int OtherAppList::getNum() { return Catalogue<OtherApp>::getNum(mList); }

}  // namespace Data
}  // namespace App
