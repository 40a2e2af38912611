#include "App/Data/Monster.h"

#include "Library/Utility/Utility.h"

namespace App {
namespace Data {

std::string Monster::getFolderName() const { return "0" + Library::Utility::itoa(mImageNo, false); }

}  // namespace Data
}  // namespace App
