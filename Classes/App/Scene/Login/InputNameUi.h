#pragma once

#include <functional>
#include <string>

#include "Library/Ui/Ui.h"

namespace Library::Ui {
class TextField;
}  // namespace Library::Ui

namespace App {
namespace Scene {
namespace Login {

// The panel where a new player types his name.
class InputNameUi : public Library::Ui::Ui {
public:
    using NameCallback = std::function<void(const std::string&)>;

    static InputNameUi* create();
    bool init(const std::string& path) override;

    // OK hands over the text the field holds (possibly empty).
    void setOkCallback(const NameCallback& callback);
    Library::Ui::TextField* getTextField();

protected:
    InputNameUi() = default;
};

}  // namespace Login
}  // namespace Scene
}  // namespace App
