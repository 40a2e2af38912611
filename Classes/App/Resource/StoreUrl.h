#pragma once

namespace App {
namespace Resource {

// The game's pages in the two app stores (build settings
// BRINDLEMOOR_APP_URL_ANDROID and BRINDLEMOOR_APP_URL_IOS).
extern const char* const APP_URL_ANDROID;
extern const char* const APP_URL_IOS;
// The store page of the platform the game runs on; APP_URL_ANDROID unless
// start-up chooses another.
extern const char* APP_URL;

}  // namespace Resource
}  // namespace App
