/*
 * Feeds the keyboard to the edit box being edited. The handler set by install calls begin and end
 * as a box asks for the keyboard or gives it up; a non-null mpBox means editing is on. In between,
 * handleEvent changes mText, the committed text, and update passes it to the box, while
 * mComposition holds what the input method has not committed yet. addTo draws both over the box.
 */
#include "Hosts/Desktop/TextEntry.h"

#include "Engine/Widget/EditBox.h"
#include "Hosts/Desktop/FontLibrary.h"
#include "Hosts/Desktop/PixelPainter.h"

namespace Hosts {

void TextEntry::install() {
    // SDL can start with text input already on, on a desktop, so it is turned off until a box asks
    // for it. The handler keeps this object's address: it must stay in place until uninstall.
    SDL_StopTextInput();
    Engine::EditBox::setKeyboardHandler([this](Engine::EditBox* box, bool show) {
        if (show) {
            begin(box);
        } else if (box == mpBox) {
            // A hide from a box other than the one being edited is ignored, so it cannot close the
            // entry of another.
            end();
        }
    });
}

void TextEntry::uninstall() {
    Engine::EditBox::setKeyboardHandler(nullptr);
    end();
}

void TextEntry::begin(Engine::EditBox* box) {
    mpBox = box;
    // The reference keeps the box alive while it is edited, even if its scene lets go of it; end
    // gives it back.
    mpBox->retain();
    mText = box->getText();
    mTextBefore = mText;
    mComposition.clear();
    SDL_StartTextInput();
}

void TextEntry::end() {
    if (mpBox == nullptr) return;
    SDL_StopTextInput();
    Engine::EditBox* box = mpBox;
    // Cleared before the release, so that whatever the release sets off already sees no editing
    // going on.
    mpBox = nullptr;
    mComposition.clear();
    box->release();
}

void TextEntry::update() {
    if (mpBox == nullptr) return;
    mpBox->setEditingText(mText);
    // The box cuts the text to its length limit; typing goes on from there.
    mText = mpBox->getText();
}

// While a box is edited, key presses and text are used up here, even keys that do nothing. The
// scale and window height serve the mouse test alone.
bool TextEntry::handleEvent(const SDL_Event& event, float scale, int windowHeight) {
    if (mpBox == nullptr) return false;
    switch (event.type) {
        case SDL_TEXTINPUT:
            mText += event.text.text;
            // Committed text replaces the composition it came from; left in place, it would be
            // drawn twice.
            mComposition.clear();
            update();
            return true;
        case SDL_TEXTEDITING:
            // SDL sends the whole composition each time, so it is replaced, not appended. It stays
            // out of the box until committed.
            mComposition = event.edit.text;
            return true;
        case SDL_KEYDOWN:
            switch (event.key.keysym.sym) {
                case SDLK_RETURN:
                case SDLK_KP_ENTER:
                    // During a composition Enter belongs to the input method, which confirms with
                    // it, so the box stays open.
                    if (mComposition.empty()) mpBox->endEditing(true);
                    return true;
                case SDLK_ESCAPE:
                    // Cancelling leaves the text as it was before editing.
                    mText = mTextBefore;
                    // The old text must be back in the box before editing ends, since update does
                    // nothing once end has cleared mpBox.
                    update();
                    mpBox->endEditing(false);
                    return true;
                case SDLK_BACKSPACE:
                    // With a composition open, Backspace edits that in the input method, and the
                    // committed text must stay whole.
                    if (mComposition.empty()) {
                        mText = dropLastCharacter(mText);
                        update();
                    }
                    return true;
                default:
                    // Other keys belong to the text being typed, not the game.
                    return true;
            }
        case SDL_MOUSEBUTTONDOWN: {
            SDL_Rect rect = boxRect(mpBox, scale, windowHeight);
            SDL_Point point{event.button.x, event.button.y};
            if (!SDL_PointInRect(&point, &rect)) {
                // A touch elsewhere ends editing, as on a phone.
                mpBox->endEditing(false);
            }
            // The click goes on to the game even when it has just ended the editing, so one click
            // can leave the box and press a button.
            return false;
        }
        default:
            return false;
    }
}

// Two opposite corners give the rectangle, which fits a box that is not rotated. With scale 2 and
// a window 800 high, a box from 100 to 140 points up gets y 800 - 280 = 520 and height 80.
SDL_Rect TextEntry::boxRect(const Engine::EditBox* box, float scale, int windowHeight) {
    const Engine::Size& size = box->getContentSize();
    Engine::Vec2 bottomLeft = box->convertToWorldSpace(Engine::Vec2(0.0f, 0.0f));
    Engine::Vec2 topRight = box->convertToWorldSpace(Engine::Vec2(size.width, size.height));
    SDL_Rect rect;
    rect.x = static_cast<int>(bottomLeft.x * scale);
    rect.y = windowHeight - static_cast<int>(topRight.y * scale);
    rect.w = static_cast<int>((topRight.x - bottomLeft.x) * scale);
    rect.h = static_cast<int>((topRight.y - bottomLeft.y) * scale);
    return rect;
}

std::string TextEntry::dropLastCharacter(const std::string& text) {
    // An empty text would make the size minus one wrap round to a huge index.
    if (text.empty()) return text;
    // The loop after this steps back over UTF-8 continuation bytes to the lead byte. For "a" and
    // an e with acute accent, bytes 61 C3 A9, end goes from 2 to 1 and one byte is kept.
    size_t end = text.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

void TextEntry::addTo(Engine::DrawList& list, FontLibrary& fonts, float scale, int windowHeight) const {
    if (mpBox == nullptr) return;
    PixelPainter painter(list, scale, windowHeight);
    SDL_Rect rect = boxRect(mpBox, scale, windowHeight);
    painter.fill(rect, Engine::Color4B(255, 255, 255, 240));
    painter.outline(rect, Engine::Color4B(255, 166, 77, 255));

    const int pixelSize = static_cast<int>(static_cast<float>(mpBox->getFontSize()) * scale);
    const int padding = static_cast<int>(8 * scale);
    int x = rect.x + padding;
    // Draws one piece at x and moves x past it, so the calls must come in reading order and the
    // caret last. A piece that cannot be measured is skipped and takes no room.
    auto addPart = [&](const std::string& text, const Engine::Color4B& color, bool underline) {
        int w = 0, h = 0;
        if (!fonts.measure(text, pixelSize, w, h)) return;
        painter.text(SDL_Rect{x, rect.y, rect.x + rect.w - x, rect.h}, text, pixelSize, color, 0, 1);
        // The underline lies on the last row of text centred in the box: with a box 40 high and
        // text 20 high, 10 + 20 - 1 = 29 rows down.
        if (underline) painter.fill(SDL_Rect{x, rect.y + (rect.h - h) / 2 + h - 1, w, 1}, color);
        x += w;
    };
    addPart(mText, Engine::Color4B(40, 40, 40, 255), false);
    addPart(mComposition, Engine::Color4B(30, 90, 200, 255), true);
    // The caret.
    painter.fill(SDL_Rect{x + 1, rect.y + rect.h / 5, 1, rect.h * 3 / 5}, Engine::Color4B(40, 40, 40, 255));
}

}  // namespace Hosts
