/*
 * Lists the request paths and the values of an answer's "result" that the request classes and Base
 * share. A path is appended directly to a base address ending in '/', so it must begin without a
 * slash. Base compares the result codes by value, so they have to agree with what the server
 * sends.
 */
#pragma once

namespace App {
namespace Model {

// Base address of the game server's application (the build setting
// BRINDLEMOOR_SERVER_URL followed by "orvanesystem/"). A host may point the
// game elsewhere at run time with Base::setServerAddress.
extern const char* const URL_SERVER;
// The code by which the server recognises this game (BRINDLEMOOR_APP_CODE).
extern const char* const APP_CODE;

constexpr const char* URL_APP_GET_DATA = "api/applications/info/";
constexpr const char* URL_APP_SET_COUNTER = "api/applications/setcounter/";
constexpr const char* URL_APP_GET_COUNTER = "api/applications/getcounter/";
constexpr const char* URL_APP_SET_MESSAGE = "api/applications/setmessage/";
constexpr const char* URL_APP_GET_MESSAGE = "api/applications/getmessage/";
// This is the path of App::getFile; App::getData asks "info" above.
constexpr const char* URL_APP_GET_FILE = "api/applications/getdata/";
constexpr const char* URL_USER_SIGNUP = "api/gamers/signup/";
constexpr const char* URL_USER_LOGIN = "api/gamers/login/";
constexpr const char* URL_USER_SET_COUNTER = "api/gamers/setcounter/";
constexpr const char* URL_USER_GET_COUNTER = "api/gamers/getcounter/";
constexpr const char* URL_USER_SET_MESSAGE = "api/gamers/setmessage/";
constexpr const char* URL_USER_GET_MESSAGE = "api/gamers/getmessage/";
constexpr const char* URL_RANKING_PUSH = "api/rankings/push/";
constexpr const char* URL_RANKING_GET = "api/rankings/selfrank/";
constexpr const char* URL_RANKING_GET_LIST = "api/rankings/get/";
constexpr const char* URL_POINT_CHARGE = "api/points/present/";
constexpr const char* URL_POINT_USE = "api/points/use/";
constexpr const char* URL_TIME_GET = "api/utils/nowtime/";
constexpr const char* URL_NG_WORD_GET = "api/utils/getngword/";

constexpr int RESULT_CODE_SUCCESS = 0;
// Base answers this code itself, by logging in again and repeating the request once.
constexpr int RESULT_CODE_ERROR_SESSION_DISABLE = -1;
constexpr int RESULT_CODE_ERROR_DATABASE_UPDATE = -2;
// Base also reports this code itself when the answer is missing or has no whole-number "result".
constexpr int RESULT_CODE_ERROR_DATABASE_FIND = -3;
constexpr int RESULT_CODE_ERROR_APPLICATION_NOT_FOUND = -4;
constexpr int RESULT_CODE_ERROR_NOT_POST = -10;
constexpr int RESULT_CODE_ERROR_COUNTER_INDEX_NOT_CORRECT = -11;
// Base also uses this code for a successful answer that fails the caller's check.
constexpr int RESULT_CODE_ERROR_VALUE_NOT_CORRECT = -12;
// This code and RESULT_CODE_ERROR_NG_WORD have popups of their own; other failures reaching
// Base::showError share the connection-error popup.
constexpr int RESULT_CODE_ERROR_USER_NAME_ALREADY_REGISTED = -100;
constexpr int RESULT_CODE_ERROR_LOGIN = -101;
constexpr int RESULT_CODE_ERROR_NG_WORD = -102;

}  // namespace Model
}  // namespace App
