#include "App/Scene/Result/CoinPayout.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "App/Model/User.h"
#include "App/Resource/UserFile.h"
#include "App/Scene/Base.h"
#include "Library/File/UserDefault/Utility.h"

namespace App {
namespace Scene {
namespace Result {

namespace {
using Store = Library::File::UserDefault::Utility;

// Coin counts are 32-bit on the server; a sum beyond stays at the largest.
int addCapped(int a, int b) {
    int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int>(std::min<int64_t>(std::max<int64_t>(sum, 0), INT_MAX));
}
}  // namespace

int CoinPayout::getUnpaidCoinNum() {
    return std::max(0, Store::getInt(Resource::USER_FILE_KEY_UNPAID_COIN, 0));
}

void CoinPayout::addUnpaidCoinNum(int coinNum) {
    if (coinNum <= 0) return;
    setUnpaidCoinNum(addCapped(getUnpaidCoinNum(), coinNum));
}

void CoinPayout::pay(const PaidCallback& callback, const std::function<void()>& errorCallback) {
    Model::User::getCoinNum(
        [callback, errorCallback](int count) {
            // What was unpaid when the count was read is what this write pays.
            const int paid = getUnpaidCoinNum();
            const int newCount = addCapped(count, paid);
            Model::User::setCoinNum(
                newCount,
                [callback, paid, newCount]() {
                    setUnpaidCoinNum(std::max(0, getUnpaidCoinNum() - paid));
                    // A file still holding the paid coins would pay them again.
                    Base::continueWhenSaved([callback, newCount]() {
                        if (callback) callback(newCount);
                    });
                },
                errorCallback);
        },
        errorCallback);
}

void CoinPayout::setUnpaidCoinNum(int coinNum) {
    Store::setInt(Resource::USER_FILE_KEY_VERSION, Resource::USER_FILE_VERSION);
    Store::setInt(Resource::USER_FILE_KEY_UNPAID_COIN, coinNum);
    Store::flush();
}

}  // namespace Result
}  // namespace Scene
}  // namespace App
