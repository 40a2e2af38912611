#pragma once

namespace Server {
namespace Storage {
namespace Sqlite {

// Hands SQLite mutexes that spin a while before they sleep. The readers of
// one file take one mutex of the process at the start and end of each read
// transaction (its WAL index's), held for a few instructions only: with
// several event-loop threads a plain mutex puts the loser to sleep in the
// kernel and wakes it again, which costs far more than the wait. Only takes
// effect before the library's first use; true when it did.
bool useSpinningMutexes();

}  // namespace Sqlite
}  // namespace Storage
}  // namespace Server
