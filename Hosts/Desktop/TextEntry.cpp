/*
 * Keeps a working copy of the edited text and feeds it from SDL events while an edit box is
 * active. The engine's keyboard handler picks the box and opens or closes the session; in between,
 * each change to the text goes through the box, whose answer becomes the new working copy. The
 * input method's unfinished composition is kept apart and only drawn, so it reaches the box no
 * sooner than SDL delivers it as text input. Without an active box, events and drawing are
 * ignored.
 */
#include "Hosts/Desktop/TextEntry.h"

#include "Engine/Widget/EditBox.h"
#include "Hosts/Desktop/FontLibrary.h"

namespace Hosts {

void TextEntry::install() {
    // SDL2 may begin with text input switched on, so it is stopped until a box asks for it.
    SDL_StopTextInput();
    // The handler keeps a pointer to this object, so uninstall() must run before the object goes
    // away.
    Engine::EditBox::setKeyboardHandler([this](Engine::EditBox* box, bool show) {
        if (show) {
            // A hide request for a box other than the active one is ignored, so it can't close the
            // current session.
            begin(box);
        } else if (box == mpBox) {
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
    // Holds the box through the session even if its scene drops it; end() gives this reference
    // back.
    mpBox->retain();
    mText = box->getText();
    mTextBefore = mText;
    mComposition.clear();
    SDL_StartTextInput();
}

void TextEntry::end() {
    if (mpBox == nullptr) return;
    SDL_StopTextInput();
    // The session is marked closed before the release, which may destroy the box, so mpBox never
    // points to a dead one.
    Engine::EditBox* box = mpBox;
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

bool TextEntry::handleEvent(const SDL_Event& event, float scale, int windowHeight) {
    if (mpBox == nullptr) return false;
    switch (event.type) {
        case SDL_TEXTINPUT:
            mText += event.text.text;
            mComposition.clear();
            update();
            return true;
        case SDL_TEXTEDITING:
            mComposition = event.edit.text;
            return true;
        case SDL_KEYDOWN:
            switch (event.key.keysym.sym) {
                case SDLK_RETURN:
                case SDLK_KP_ENTER:
                    // While a composition is open, Enter belongs to the input method: it is
                    // consumed but doesn't finish the editing.
                    if (mComposition.empty()) mpBox->endEditing(true);
                    return true;
                case SDLK_ESCAPE:
                    // Cancelling leaves the text as it was before editing.
                    mText = mTextBefore;
                    // The old text must be in the box before editing ends, since ending hands over
                    // no text of its own.
                    update();
                    mpBox->endEditing(false);
                    return true;
                case SDLK_BACKSPACE:
                    // During a composition, Backspace edits the input method's own text, so the
                    // committed text stays.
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
            // Not claimed even when it ended the editing, so the caller can still pass the same
            // press to the game.
            return false;
        }
        default:
            return false;
    }
}

// World y grows upwards and window y downwards, so the top edge comes from the upper corner. At
// scale 0.75 in a 720 pixel high window, a box from (100, 510) to (500, 610) gives x 75, y 720 -
// 457 = 263, width 300 and height 75.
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

// For the bytes 61 C3 A9, end starts at 2, moves back over A9 to the lead byte C3 at 1, and the
// result is 61.
std::string TextEntry::dropLastCharacter(const std::string& text) {
    if (text.empty()) return text;
    size_t end = text.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

void TextEntry::draw(SDL_Renderer* renderer, FontLibrary& fonts, float scale, int windowHeight) const {
    if (mpBox == nullptr) return;
    SDL_Rect rect = boxRect(mpBox, scale, windowHeight);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, 255, 255, 255, 240);
    SDL_RenderFillRect(renderer, &rect);
    SDL_SetRenderDrawColor(renderer, 255, 166, 77, 255);
    SDL_RenderDrawRect(renderer, &rect);

    const int pixelSize = static_cast<int>(static_cast<float>(mpBox->getFontSize()) * scale);
    const int padding = static_cast<int>(8 * scale);
    int x = rect.x + padding;
    // Each part starts at x and moves it on by its width, so the order of the calls is the order
    // on screen. A part without a texture takes no room.
    auto drawPart = [&](const std::string& text, SDL_Color color, bool underline) {
        int w = 0, h = 0;
        SDL_Texture* texture = fonts.getText(renderer, text, pixelSize, w, h);
        if (texture == nullptr) return;
        SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
        SDL_Rect target{x, rect.y + (rect.h - h) / 2, w, h};
        SDL_RenderCopy(renderer, texture, nullptr, &target);
        // The texture comes from the font library and isn't destroyed here, so the tint is taken
        // off again.
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        if (underline) {
            SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, 255);
            SDL_RenderDrawLine(renderer, x, target.y + h - 1, x + w, target.y + h - 1);
        }
        x += w;
    };
    drawPart(mText, SDL_Color{40, 40, 40, 255}, false);
    drawPart(mComposition, SDL_Color{30, 90, 200, 255}, true);
    // The caret.
    SDL_SetRenderDrawColor(renderer, 40, 40, 40, 255);
    // Stands after both parts, as x has passed them, and spans the middle three fifths of the box.
    SDL_RenderDrawLine(renderer, x + 1, rect.y + rect.h / 5, x + 1, rect.y + rect.h * 4 / 5);
}

}  // namespace Hosts
