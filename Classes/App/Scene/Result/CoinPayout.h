#pragma once

#include <functional>

namespace App {
namespace Scene {
namespace Result {

// Coins earned in runs that are not yet on the server's coin counter. They
// are written to the save file before any request and stay there until a
// payout has written them to the server, so a failed read or write of the
// count (or the game ending in between) loses none of them.
class CoinPayout {
public:
    using PaidCallback = std::function<void(int coinNum)>;

    static int getUnpaidCoinNum();
    // Adds a run's coins to the unpaid amount and saves it at once.
    static void addUnpaidCoinNum(int coinNum);
    // Reads the server's count and writes it back with the whole unpaid
    // amount added; once written, that amount leaves the save file and the
    // callback gets the new count once the save file no longer holds it. A
    // failure ends in the server layer's popup (spinner hidden), the
    // callback is not called and the amount stays for the next payout; OK on
    // the popup then calls the error callback, if any.
    static void pay(const PaidCallback& callback, const std::function<void()>& errorCallback = {});

private:
    static void setUnpaidCoinNum(int coinNum);
};

}  // namespace Result
}  // namespace Scene
}  // namespace App
