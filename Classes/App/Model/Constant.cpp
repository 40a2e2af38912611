/*
 * Defines the server address and the game's code from two build settings, and stops the build when
 * either has the wrong form.
 */
#include "App/Model/Constant.h"

namespace App {
namespace Model {

namespace {
constexpr char SERVER_ADDRESS[] = BRINDLEMOOR_SERVER_URL;
constexpr char CODE[] = BRINDLEMOOR_APP_CODE;
// The size counts the closing zero, so the last real character stands at size - 2.
static_assert(sizeof(SERVER_ADDRESS) > 1 && SERVER_ADDRESS[sizeof(SERVER_ADDRESS) - 2] == '/',
              "BRINDLEMOOR_SERVER_URL must end with '/'");
// 36 characters and the closing zero make 37; only the length is checked.
static_assert(sizeof(CODE) == 37, "BRINDLEMOOR_APP_CODE must be a 36-character UUID");
}  // namespace

const char* const URL_SERVER = BRINDLEMOOR_SERVER_URL "orvanesystem/";
const char* const APP_CODE = BRINDLEMOOR_APP_CODE;

}  // namespace Model
}  // namespace App
