#include "App/Data/Option.h"

namespace App {
namespace Data {

Option::Option() : mIsBgmOn(true), mIsSeOn(true), mIsReviewed(false) {}

}  // namespace Data
}  // namespace App
