#pragma once

#include <SDL.h>

#include <string>

#include "Engine/Render/DrawList.h"

namespace Engine {
class EditBox;
}

namespace Hosts {

class FontLibrary;

// The desktop's native text entry for the engine's edit box: SDL text input
// while a box is being edited, the typed text and the input method's
// composition drawn over the box, Enter to finish, Escape to cancel.
class TextEntry {
public:
    void install();
    void uninstall();

    bool isEditing() const { return mpBox != nullptr; }
    // True when the event belonged to the entry.
    bool handleEvent(const SDL_Event& event, float scale, int windowHeight);
    // The box and its text as steps over the game's draw list.
    void addTo(Engine::DrawList& list, FontLibrary& fonts, float scale, int windowHeight) const;

    // The box's rectangle in window pixels.
    static SDL_Rect boxRect(const Engine::EditBox* box, float scale, int windowHeight);
    // The text without its last character (UTF-8 aware).
    static std::string dropLastCharacter(const std::string& text);

private:
    void begin(Engine::EditBox* box);
    void end();
    void update();

    Engine::EditBox* mpBox = nullptr;
    std::string mText;
    std::string mComposition;
    std::string mTextBefore;
};

}  // namespace Hosts
