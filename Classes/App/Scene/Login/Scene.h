#pragma once

#include <string>

#include "App/Data/NgWordList.h"
#include "App/Data/User.h"
#include "App/Scene/Base.h"

namespace App {
namespace Scene {
namespace Login {

class InputNameUi;
class CheckNameUi;

// Between the logo and the title: logs a stored account in, or registers a
// new player (name entry, confirmation, banned-word test, sign-up).
class Scene : public Base {
public:
    static Scene* create();
    bool init() override;

    // Fetches the banned words, then shows the name entry.
    void initRegistMode();

    InputNameUi* getInputNameUi() const { return mpInputNameUi; }
    CheckNameUi* getCheckNameUi() const { return mpCheckNameUi; }

protected:
    Scene();

private:
    void login();
    void onNgWordList(const Data::NgWordList* pList);
    void onNameEntered(const std::string& name);
    void onNameCanceled();
    void onNameConfirmed(const Data::NgWordList& list, const std::string& name);
    void signUpWhenSaved(const std::string& name);
    void onSignedUp(const Data::User* pUser);
    void toTitle();

    InputNameUi* mpInputNameUi;
    CheckNameUi* mpCheckNameUi;
};

}  // namespace Login
}  // namespace Scene
}  // namespace App
