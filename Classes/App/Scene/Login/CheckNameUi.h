#pragma once

#include <functional>
#include <string>

#include "Library/Ui/Ui.h"

namespace App {
namespace Scene {
namespace Login {

// The panel that shows the typed name for the player to confirm or cancel.
class CheckNameUi : public Library::Ui::Ui {
public:
    using NameCallback = std::function<void(const std::string&)>;

    static CheckNameUi* create();
    bool init(const std::string& path) override;

    void setUserName(const char* name);
    // Both buttons hand over the name the panel shows.
    void setOkCallback(const NameCallback& callback);
    void setCancelCallback(const NameCallback& callback);

protected:
    CheckNameUi() = default;

private:
    void setButtonCallback(const char* buttonName, const NameCallback& callback);
    std::string getUserName();
};

}  // namespace Login
}  // namespace Scene
}  // namespace App
