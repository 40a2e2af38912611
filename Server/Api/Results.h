#pragma once

#include <string>

namespace Server {

// The "result" member of every answer of the game's operations: the game
// knows each outcome by its number, so these never change.
namespace Result {

constexpr int SUCCESS = 0;
constexpr int SESSION_DISABLE = -1;
constexpr int DATABASE_UPDATE = -2;
constexpr int DATABASE_FIND = -3;
constexpr int APPLICATION_NOT_FOUND = -4;
constexpr int NOT_POST = -10;
constexpr int INDEX_NOT_CORRECT = -11;
constexpr int VALUE_NOT_CORRECT = -12;
constexpr int NAME_TAKEN = -100;
constexpr int LOGIN = -101;
constexpr int NG_WORD = -102;

// The body of an answer that carries its result alone, as every failure does.
inline std::string only(int result) { return "{\"result\":" + std::to_string(result) + "}"; }

// The answer to what no operation takes: a path that names none (HTTP 404),
// a method the operation is not called by (405), and what the front refuses
// before it reaches the API (400, 413, ...). The game has no result of its
// own for these and reads this one as a failed exchange, which each is; the
// HTTP status tells them apart.
constexpr int NO_OPERATION = DATABASE_FIND;

// Too many sign-ups or logins from one address or for one account (HTTP 429):
// the game's answer to a write that did not happen, the connection-error popup.
constexpr int TOO_MANY = DATABASE_UPDATE;
inline std::string noOperationBody() { return only(NO_OPERATION); }

}  // namespace Result

}  // namespace Server
