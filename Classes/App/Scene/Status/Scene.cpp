/*
 * Shows the player's coins, own records and best runs, filled in two stages. init builds the
 * layout with blank texts and empty rows, then asks for the coin count behind a spinner. The
 * answer arrives in onCoinNum, which removes the spinner and fills everything at once from the
 * root scene's record data. Widgets are looked up by name on each use, so mpUi is the one pointer
 * kept, and initUi must have set it before the other methods run.
 */
#include "App/Scene/Status/Scene.h"

#include "App/Data/Record.h"
#include "App/Model/User.h"
#include "App/Resource/FilePath.h"
#include "App/Scene/Main/Scene.h"
#include "App/Scene/Menu/Utility.h"
#include "App/Scene/Status/Score.h"
#include "Engine/Widget/ListView.h"
#include "Engine/Widget/Text.h"
#include "Library/Ui/Ui.h"
#include "Library/Utility/Utility.h"

namespace App {
namespace Scene {
namespace Status {

namespace {
// The "Panel" of list item "Panel" + number, which holds that row.
Engine::Node* getRowPanel(Engine::ListView* pListView, int number) {
    return Menu::Utility::getRowPanel(pListView, UI_RANKING_PARENT_PANEL, number, UI_RANKING_SCORE_PANEL);
}
}  // namespace

Scene::Scene() : mpUi(nullptr) {}

Scene* Scene::create() { return Engine::initAndAutorelease(new Scene()); }

bool Scene::init() {
    if (!Base::init()) return false;

    // Runs ahead of the layout, so a screen whose layout then fails to load has already been
    // passed to the count.
    Menu::Utility::countShowing(ShowingCounts::get().status, STATUS_INTERSTITIAL_INTERVAL);

    initUi();
    // initUi returns nothing, so a failed load shows only as a null mpUi. Stopping here keeps
    // initRecord and the coin answer from using it.
    if (mpUi == nullptr) return false;
    initRecord();

    showSpinner();
    // The spinner keeps the screen (and its back button) until the answer,
    // so the screen is alive when it comes.
    Model::User::getCoinNum([this](int coinNum) { onCoinNum(coinNum); });
    return true;
}

void Scene::initUi() {
    mpUi = Library::Ui::Ui::create(Resource::FilePath::UI_STATUS_SCENE);
    if (mpUi == nullptr) return;
    addChild(mpUi);

    if (auto* pCoin = dynamic_cast<Engine::Text*>(mpUi->searchChildByName(UI_COIN_TEXT)))
        pCoin->setString("");

    Menu::Utility::setEndedCallback(mpUi->searchChildByName(UI_BACK_BUTTON), []() { popScene(true); });

    auto* pListView = dynamic_cast<Engine::ListView*>(mpUi->searchChildByName(UI_RANKING_LIST_VIEW));
    // Rows are numbered from 1, as the panels are. A number without a panel is skipped, so a
    // shorter layout simply shows fewer rows.
    for (int number = 1; number <= STATUS_ROW_NUM; ++number) {
        Engine::Node* pPanel = getRowPanel(pListView, number);
        if (pPanel == nullptr) continue;
        if (Score* pRow = Score::create()) pPanel->addChild(pRow);
    }
}

// Blanks the same six texts that setRecord fills, so that no placeholder from the layout shows
// while the spinner runs. A text added to one list belongs in the other too.
void Scene::initRecord() {
    Engine::Widget* pPanel = mpUi->searchChildByName(UI_RECORD_PANEL);
    if (pPanel == nullptr) return;
    for (const char* name : {UI_RECORD_SCORE_TEXT, UI_RECORD_TOTAL_SCORE_TEXT, UI_RECORD_DISTANCE_TEXT,
                             UI_RECORD_TOTAL_DISTANCE_TEXT, UI_RECORD_KILL_TEXT, UI_RECORD_TOTAL_KILL_TEXT}) {
        if (auto* pText = dynamic_cast<Engine::Text*>(pPanel->getChildByName(name))) pText->setString("");
    }
}

void Scene::setRecord(const Data::Record* pRecord) {
    if (pRecord == nullptr) return;
    setRecordText(UI_RECORD_SCORE_TEXT, pRecord->mScoreMax);
    setRecordText(UI_RECORD_TOTAL_SCORE_TEXT, pRecord->mScoreTotal);
    setRecordText(UI_RECORD_DISTANCE_TEXT, pRecord->mDistanceMax);
    setRecordText(UI_RECORD_TOTAL_DISTANCE_TEXT, pRecord->mDistanceTotal);
    setRecordText(UI_RECORD_KILL_TEXT, pRecord->mKillMax);
    setRecordText(UI_RECORD_TOTAL_KILL_TEXT, pRecord->mKillTotal);
}

// Fills the rows that initUi created and adds none. A null ranking leaves the rows as they are.
void Scene::setRanking(const Data::Ranking* pRanking) {
    if (pRanking == nullptr) return;
    auto* pListView = dynamic_cast<Engine::ListView*>(mpUi->searchChildByName(UI_RANKING_LIST_VIEW));
    for (int number = 1; number <= STATUS_ROW_NUM; ++number) {
        Engine::Node* pPanel = getRowPanel(pListView, number);
        if (pPanel == nullptr || pPanel->getChildren().empty()) continue;
        // The row is expected as the panel's first child. The cast skips a panel whose first child
        // is something else.
        auto* pRow = dynamic_cast<Score*>(pPanel->getChildren().front());
        if (pRow == nullptr) continue;
        // Row numbers start at 1 and ranking indices at 0: with 3 runs, rows 1 to 3 take at(0) to
        // at(2) and rows 4 to 10 are cleared.
        if (number <= pRanking->getNum()) {
            pRow->set(pRanking->at(number - 1));
        } else {
            pRow->clear();
        }
    }
}

void Scene::onCoinNum(int coinNum) {
    hideSpinner();
    // Needs the root scene to exist. The local copy lives until the end of this method, so both
    // pointers below stay valid while the texts are set.
    const Data::Record record = *Main::Scene::getInstance()->getGlobalRecordData();
    setRecord(&record);
    setRanking(&record.mRanking);
    if (auto* pCoin = dynamic_cast<Engine::Text*>(mpUi->searchChildByName(UI_COIN_TEXT))) {
        pCoin->setString(Library::Utility::itoa(coinNum, false));
    }
}

void Scene::setRecordText(const char* name, long long value) {
    Engine::Widget* pPanel = mpUi->searchChildByName(UI_RECORD_PANEL);
    if (pPanel == nullptr) return;
    if (auto* pText = dynamic_cast<Engine::Text*>(pPanel->getChildByName(name))) {
        pText->setString(Library::Utility::itoa(value, false));
    }
}

}  // namespace Status
}  // namespace Scene
}  // namespace App
