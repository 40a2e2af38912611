/*
 * Shows a line of text over one of up to three backgrounds and hands the typing itself to a
 * keyboard handler supplied by the host. A tap leads to beginEditing, the host then reports
 * changes through setEditingText, and endEditing closes the session; the delegate hears of each
 * stage. One static pointer records the box being edited, so starting on a second box ends the
 * first. Delegate and handler calls may run arbitrary code, so the box retains itself around the
 * start, the end and the tap.
 */
#include "Engine/Widget/EditBox.h"

#include "Engine/Render/DrawList.h"
#include "Engine/Widget/Scale9Sprite.h"

namespace Engine {

EditBox* EditBox::spEditing = nullptr;

namespace {
// One handler serves all boxes. It is a static inside a function, so it is constructed on first
// use, whatever the order in which other statics are set up.
EditBox::KeyboardHandler& keyboardHandler() {
    static EditBox::KeyboardHandler handler;
    return handler;
}
}  // namespace

EditBox* EditBox::create(const Size& size, Scale9Sprite* normal, Scale9Sprite* pressed,
                         Scale9Sprite* disabled) {
    EditBox* box = new EditBox();
    if (box->initWithSizeAndBackground(size, normal, pressed, disabled)) {
        box->autorelease();
        return box;
    }
    delete box;
    return nullptr;
}

bool EditBox::initWithSizeAndBackground(const Size& size, Scale9Sprite* normal, Scale9Sprite* pressed,
                                        Scale9Sprite* disabled) {
    if (!Widget::init()) return false;
    // The backgrounds are children, so the box owns them through the tree.
    mpNormal = normal != nullptr ? normal : Scale9Sprite::create();
    // Pressed and disabled may be null, but a normal background must exist, as the other states
    // fall back to it.
    if (mpNormal == nullptr) return false;
    mpPressed = pressed;
    mpDisabled = disabled;
    for (Scale9Sprite* background : {mpNormal, mpPressed, mpDisabled}) {
        // A background that already has a parent is not added again. This also covers one sprite
        // passed for two states: the second time round it already belongs to this box.
        if (background == nullptr || background->getParent() != nullptr) continue;
        background->setAnchorPoint(Vec2::ZERO);
        background->setPosition(Vec2::ZERO);
        Widget::addChild(background, -1, "");
    }
    // Comes after the backgrounds are stored, because setContentSize passes the size on to them.
    setContentSize(size);
    setTouchEnabled(true);
    // Hides all but the background of the current state; until then up to three could be visible
    // together.
    onPressStateChanged();
    return true;
}

// Clears the pointer so that a later beginEditing on another box does not call into a destroyed
// one.
EditBox::~EditBox() {
    if (spEditing == this) spEditing = nullptr;
}

void EditBox::setText(const std::string& text) {
    // A limit of 0 or less means no limit. The delegate is not told of this change, unlike one
    // made through setEditingText.
    mText = mMaxLength > 0 ? cutToLength(text, mMaxLength) : text;
}

void EditBox::setFont(const std::string& name, int size) {
    mFontName = name;
    mFontSize = size;
}

void EditBox::setPlaceholderFont(const std::string& name, int size) {
    mPlaceholderFontName = name;
    mPlaceholderFontSize = size;
}

void EditBox::setMaxLength(int length) {
    mMaxLength = length;
    if (mMaxLength > 0) mText = cutToLength(mText, mMaxLength);
}

// Counts characters of UTF-8 text, not bytes: a byte of the form 10xxxxxx continues a character
// and is not counted. With "aéb" and a length of 2, the count reaches 2 at "é", its second byte is
// passed over, and the cut falls before "b", giving "aé".
std::string EditBox::cutToLength(const std::string& text, int length) {
    int count = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (count == length) return text.substr(0, i);
            ++count;
        }
    }
    return text;
}

void EditBox::setKeyboardHandler(const KeyboardHandler& handler) { keyboardHandler() = handler; }

void EditBox::beginEditing() {
    if (mIsEditing) return;
    // One box at a time, as with a phone keyboard.
    if (spEditing != nullptr && spEditing != this) spEditing->endEditing(false);
    // Set before the callbacks, so a beginEditing called from inside one returns at once.
    mIsEditing = true;
    spEditing = this;
    retain();
    if (mpDelegate != nullptr) mpDelegate->editBoxEditingDidBegin(this);
    // Tested again because the delegate may have ended the editing; the keyboard must then stay
    // closed.
    if (mIsEditing && keyboardHandler()) keyboardHandler()(this, true);
    release();
}

void EditBox::setEditingText(const std::string& text) {
    if (!mIsEditing) return;
    std::string cut = mMaxLength > 0 ? cutToLength(text, mMaxLength) : text;
    // Compared after the cut: with a limit of 3 and "abc" in the box, typing "abcd" changes
    // nothing and the delegate is not called.
    if (cut == mText) return;
    mText = cut;
    if (mpDelegate != nullptr) mpDelegate->editBoxTextChanged(this, mText);
}

void EditBox::endEditing(bool returnPressed) {
    if (!mIsEditing) return;
    // Cleared first, so an endEditing made from a callback does nothing. The keyboard is closed
    // next, then the delegate hears of the return key, if it was pressed, and last of the end.
    mIsEditing = false;
    if (spEditing == this) spEditing = nullptr;
    retain();
    if (keyboardHandler()) keyboardHandler()(this, false);
    if (mpDelegate != nullptr && returnPressed) mpDelegate->editBoxReturn(this);
    // The delegate is tested again because editBoxReturn may have removed it.
    if (mpDelegate != nullptr) mpDelegate->editBoxEditingDidEnd(this);
    release();
}

void EditBox::setContentSize(const Size& size) {
    Widget::setContentSize(size);
    for (Scale9Sprite* background : {mpNormal, mpPressed, mpDisabled}) {
        if (background != nullptr) background->setContentSize(size);
    }
}

void EditBox::onTouchEnded(Touch* touch) {
    // Read before the base handler runs, so the decision rests on the state at the moment of
    // release, whatever that handler changes.
    bool tapped = mIsHighlighted && !mIsTouchTakenOver;
    // The tap's callback may remove the box: no editing of a box off the
    // screen, nor of one already destroyed.
    retain();
    Widget::onTouchEnded(touch);
    if (tapped && isRunning()) beginEditing();
    release();
}

void EditBox::onExit() {
    // A box that leaves the screen cannot be typed into.
    endEditing(false);
    Widget::onExit();
}

void EditBox::setBackgroundVisible(Scale9Sprite* shown) {
    for (Scale9Sprite* background : {mpNormal, mpPressed, mpDisabled}) {
        if (background != nullptr) background->setVisible(background == shown);
    }
}

// A state without its own background falls back: disabled to pressed if highlighted, otherwise to
// normal.
void EditBox::onPressStateChanged() {
    if (!mIsEnabled && mpDisabled != nullptr) {
        setBackgroundVisible(mpDisabled);
    } else if (mIsHighlighted && mpPressed != nullptr) {
        setBackgroundVisible(mpPressed);
    } else {
        setBackgroundVisible(mpNormal);
    }
}

void EditBox::draw(DrawList& list, const AffineTransform& transform, uint8_t opacity) {
    // While editing the host's entry shows the text.
    if (mIsEditing) return;
    const bool placeholder = mText.empty();
    const std::string& text = placeholder ? mPlaceHolder : mText;
    if (text.empty()) return;
    DrawCommand& command = list.add(DrawCommand::Kind::TEXT);
    DrawList::setQuad(command, transform, Rect(Vec2::ZERO, mContentSize));
    if (!placeholder && mInputFlag == InputFlag::PASSWORD) {
        int count = 0;
        // Counts characters as cutToLength does, so a letter of two bytes shows one star and not
        // two.
        for (unsigned char c : mText) count += (c & 0xC0) != 0x80 ? 1 : 0;
        command.text.assign(static_cast<size_t>(count), '*');
    } else {
        command.text = text;
    }
    command.fontName = placeholder ? mPlaceholderFontName : mFontName;
    command.fontSize = static_cast<float>(placeholder ? mPlaceholderFontSize : mFontSize);
    command.horizontalAlignment = 0;
    command.verticalAlignment = 1;
    const Color4B& color = placeholder ? mPlaceholderFontColor : mFontColor;
    // The text's own alpha is scaled by the opacity: 128 with an opacity of 128 gives 16384 / 255
    // = 64. The product is computed as int, so it does not overflow before the division.
    command.color = Color4B(color.r, color.g, color.b, static_cast<uint8_t>(color.a * opacity / 255));
}

}  // namespace Engine
