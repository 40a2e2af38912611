/*
 * Wraps a native edit box and its background in a layout node that takes on the look of a field
 * made in the layout editor. Swapping starts in exchange, which builds the replacement, moves the
 * children across and then takes the old field's slot in its parent. The edit box reports back
 * through the delegate calls, and the end of an edit refreshes mString before the end callback
 * runs. The setters write straight to the edit box, so init has to succeed before they are used.
 */
#include "Library/Ui/TextField.h"

#include <algorithm>

#include "Engine/Widget/Scale9Sprite.h"
#include "Engine/Widget/TextField.h"

namespace Library {
namespace Ui {

TextField* TextField::create(const Engine::TextField* pTextField) {
    return Engine::initAndAutorelease(new TextField(), pTextField);
}

void TextField::exchange(Engine::TextField* pTextField) {
    TextField* pField = create(pTextField);
    if (pField == nullptr) return;
    // Each child is retained across the move, because removal may drop the last reference before
    // addChild takes its own. Taking the front until the list is empty keeps the children's order.
    while (!pTextField->getChildren().empty()) {
        Engine::Node* pChild = pTextField->getChildren().front();
        pChild->retain();
        pTextField->removeChild(pChild, false);
        pField->addChild(pChild);
        pChild->release();
    }
    Engine::Node* pParent = pTextField->getParent();
    if (pParent == nullptr) return;
    // Keeps the editor field's place in the drawing order.
    const unsigned long long order = pTextField->getOrderOfArrival();
    pParent->removeChild(pTextField, true);
    pParent->addChild(pField);
    // Set after addChild, so it replaces whatever order adding gave. The sort then puts the field
    // back among its siblings, which the index walk in Utility::exchange counts on.
    pField->setOrderOfArrival(order);
    pParent->sortAllChildren();
}

TextField::~TextField() {
    // The box was given a plain pointer to this object; clearing it stops calls into a destroyed
    // field if the box lives on.
    if (mpEditBox != nullptr) mpEditBox->setDelegate(nullptr);
}

bool TextField::init() {
    if (!Engine::Layout::init()) return false;
    mpBackground = Engine::Scale9Sprite::create();
    // Starts at zero size; setContentSize later gives the box and its background their real size
    // together.
    mpEditBox = Engine::EditBox::create(Engine::Size(0.0f, 0.0f), mpBackground);
    mpEditBox->setAnchorPoint(Engine::Vec2(0.0f, 0.0f));
    mpEditBox->setDelegate(this);
    addChild(mpEditBox);
    setInputMode(INPUT_MODE_ANY);
    return true;
}

bool TextField::init(const Engine::TextField* pTextField) {
    if (!init()) return false;
    if (pTextField == nullptr) return true;
    setName(pTextField->getName());
    setLocalZOrder(pTextField->getLocalZOrder());
    setOrderOfArrival(pTextField->getOrderOfArrival());
    setAnchorPoint(pTextField->getAnchorPoint());
    setPosition(pTextField->getPosition());
    setContentSize(pTextField->getContentSize());
    setMaxLength(pTextField->getMaxLength());
    setFont(pTextField->getFontName(), pTextField->getFontSize());
    setFontColor(pTextField->getTextColor());
    setString(pTextField->getString());
    setPlaceHolder(pTextField->getPlaceHolder());
    setPlaceHolderFont(pTextField->getFontName(), pTextField->getFontSize());
    setPlaceHolderColor(pTextField->getPlaceHolderColor());
    return true;
}

void TextField::setContentSize(const Engine::Size& size) {
    Engine::Layout::setContentSize(size);
    // The null checks cover a call made before init has created the two parts.
    if (mpBackground != nullptr) mpBackground->setContentSize(size);
    if (mpEditBox != nullptr) mpEditBox->setContentSize(size);
}

void TextField::editBoxEditingDidBegin(Engine::EditBox* editBox) {
    if (mBeginCallback) mBeginCallback(editBox->getText().c_str());
}

void TextField::editBoxEditingDidEnd(Engine::EditBox* editBox) {
    mString = editBox->getText();
    // Single-line mode turns "ab\ncd" into "abcd" and writes it back, so that the end callback,
    // which reads the box, gets the same text as mString.
    if (mInputMode == INPUT_MODE_SINGLE_LINE) {
        mString.erase(std::remove(mString.begin(), mString.end(), '\n'), mString.end());
        editBox->setText(mString);
    }
    if (mEndCallback) mEndCallback(editBox->getText().c_str());
}

void TextField::editBoxTextChanged(Engine::EditBox*, const std::string&) {}

void TextField::editBoxReturn(Engine::EditBox*) {}

void TextField::setMaxLength(int length) { mpEditBox->setMaxLength(length); }

void TextField::setFont(const std::string& name, int size) { mpEditBox->setFont(name, size); }

void TextField::setFontColor(const Engine::Color4B& color) { mpEditBox->setFontColor(color); }

void TextField::setPlaceHolderFont(const std::string& name, int size) {
    mpEditBox->setPlaceholderFont(name, size);
}

void TextField::setPlaceHolderColor(const Engine::Color4B& color) {
    mpEditBox->setPlaceholderFontColor(color);
}

void TextField::setPlaceHolder(const std::string& text) { mpEditBox->setPlaceHolder(text); }

void TextField::setInputMode(InputMode mode) {
    mInputMode = mode;
    switch (mode) {
        case INPUT_MODE_ANY:
            mpEditBox->setInputMode(Engine::EditBox::InputMode::ANY);
            break;
        case INPUT_MODE_SINGLE_LINE:
            mpEditBox->setInputMode(Engine::EditBox::InputMode::SINGLE_LINE);
            break;
        default:
            // Other values are kept but leave the box's mode as it was.
            break;
    }
}

void TextField::setString(const std::string& text) {
    mpEditBox->setText(text);
    mString = text;
}

}  // namespace Ui
}  // namespace Library
