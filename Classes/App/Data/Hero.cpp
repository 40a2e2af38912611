#include "App/Data/Hero.h"

#include "Library/Utility/Utility.h"

namespace App {
namespace Data {

std::string Hero::getFolderName() const { return "0" + Library::Utility::itoa(mImageNo, false); }

}  // namespace Data
}  // namespace App
