/*
 * Keeps scores in a list whose ranks are recomputed from position and offset after an insertion or
 * an offset change. Loading starts by clearing everything, so a holder that wants a limit calls
 * setNumMax after set, not before. Entries loaded from JSON keep their received order until
 * addScore sorts the list.
 */
#include "App/Data/Ranking.h"

#include <algorithm>

#include "Engine/Base/Log.h"
#include "Library/File/Json/Document.h"

namespace App {
namespace Data {

Ranking::Ranking() : mNumMax(0), mOffset(0) {}

Ranking::Ranking(const Library::File::Json::Item* pItem) : Ranking() { set(pItem); }

void Ranking::set(const Library::File::Json::Item* pItem) {
    clear();
    if (pItem == nullptr || pItem->isNull()) {
        return;
    }
    // An empty ranking is stored as {}: getSize reports it and gives 0.
    int size = pItem->getSize();
    for (int i = 0; i < size; ++i) {
        Library::File::Json::Item element = (*pItem)[i];
        mList.emplace_back(&element);
    }
}

void Ranking::getJson(Library::File::Json::Document* pDocument) const {
    if (pDocument == nullptr) {
        return;
    }
    // Score writes its members into a document's root object, so each entry needs a document of
    // its own before it becomes an array element.
    for (const Score& score : mList) {
        Library::File::Json::Document entry;
        score.getJson(&entry);
        pDocument->addArray().setObject(&entry);
    }
}

bool Ranking::addScore(const Score* pScore) {
    if (pScore == nullptr) {
        return false;
    }
    // With a limit of 3 and points 50, 40, 30, a new 30 is refused, while 31 pushes out the last
    // entry.
    if (mNumMax > 0 && static_cast<int>(mList.size()) == mNumMax) {
        if (!compareScore(*pScore, mList[static_cast<size_t>(mNumMax - 1)])) {
            return false;
        }
        mList.pop_back();
    }
    mList.push_back(*pScore);
    // The stable sort leaves a newcomer behind older entries with equal points.
    std::stable_sort(mList.begin(), mList.end(), compareScore);
    updateOrder();
    return true;
}

// Must stay a strict comparison: std::stable_sort requires that equal scores compare false both
// ways.
bool Ranking::compareScore(const Score& a, const Score& b) { return a.mScore1 > b.mScore1; }

void Ranking::updateOrder() {
    for (size_t i = 0; i < mList.size(); ++i) {
        // With offset 20 the first entry gets rank 21.
        mList[i].mRank = static_cast<int64_t>(i) + mOffset + 1;
    }
}

void Ranking::setOffset(int offset) {
    mOffset = offset;
    updateOrder();
}

void Ranking::setNumMax(int numMax) { mNumMax = numMax; }

int Ranking::getNum() const { return static_cast<int>(mList.size()); }

const Score* Ranking::at(int index) const {
    // Callers loop below getNum(); a stray index reads a blank entry rather
    // than memory past the list.
    if (index < 0 || index >= getNum()) {
        Engine::Log::assertLine();
        static const Score sBlank;
        return &sBlank;
    }
    return &mList[static_cast<size_t>(index)];
}

const Score* Ranking::operator[](int index) const { return at(index); }

void Ranking::clear() {
    mList.clear();
    mNumMax = 0;
    mOffset = 0;
}

}  // namespace Data
}  // namespace App
