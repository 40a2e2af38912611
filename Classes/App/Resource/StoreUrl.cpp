/*
 * Defines the store links; each takes its build setting if one is defined and the address here
 * otherwise, and only APP_URL can be pointed elsewhere at run time.
 */
#include "App/Resource/StoreUrl.h"

#ifndef BRINDLEMOOR_APP_URL_ANDROID
#define BRINDLEMOOR_APP_URL_ANDROID "https://play.google.com/store/apps/details?id=jp.orvane.brindlemoor"
#endif
#ifndef BRINDLEMOOR_APP_URL_IOS
#define BRINDLEMOOR_APP_URL_IOS "https://apps.apple.com/app/brindlemoor/id1089321457"
#endif

namespace App {
namespace Resource {

const char* const APP_URL_ANDROID = BRINDLEMOOR_APP_URL_ANDROID;
const char* const APP_URL_IOS = BRINDLEMOOR_APP_URL_IOS;
const char* APP_URL = APP_URL_ANDROID;

}  // namespace Resource
}  // namespace App
