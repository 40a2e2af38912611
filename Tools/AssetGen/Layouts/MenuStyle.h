#pragma once

#include <string>

#include "AssetGen/Layouts/LayoutBuilder.h"

namespace AssetGen {

// The common look of the menu layouts: backdrop, popup windows, buttons and
// labels, so that every screen reads the same way.
class MenuStyle {
public:
    using Node = LayoutBuilder::Node;

    // The design resolution of every layout; the game sets the same one (a
    // package test holds the two together).
    static constexpr double WIDTH = 1704;
    static constexpr double HEIGHT = 960;

    enum class ButtonSize { LARGE, MEDIUM, SMALL };
    enum class TextTone { DARK, SOFT, LIGHT, ACCENT };

    static std::string common(const std::string& file);
    static std::string menu(const std::string& file);

    // The sky-and-hills backdrop, stretched across the visible width.
    static Node backdrop(const std::string& name);
    // A dark veil over the whole visible area that takes every touch behind a popup.
    static Node shade(const std::string& name);
    // A nine-slice window centred at (x, y).
    static Node window(const std::string& name, const std::string& picture, double x, double y, double w,
                       double h);
    // A labelled button of one of the common colours ("green", "grey", ...), centred at (x, y).
    static Node button(const std::string& name, const std::string& colour, ButtonSize size,
                       const std::string& title, double x, double y);
    // A round icon button ("back", "ranking", ...), centred at (x, y).
    static Node iconButton(const std::string& name, const std::string& icon, double x, double y,
                           double scale);
    // A one-line label anchored at (ax, 0.5): 0 left, 0.5 centre, 1 right.
    static Node label(const std::string& name, const std::string& text, double fontSize, TextTone tone,
                      double x, double y, double ax);
    // A block of centred lines in a box centred at (x, y).
    static Node message(const std::string& name, const std::string& text, double fontSize, TextTone tone,
                        double x, double y, double w, double h);
    // A picture centred at (x, y).
    static Node picture(const std::string& name, const std::string& path, double x, double y, double scale);
    // The ribbon header with its title text as a direct child.
    static Node header(const std::string& name, const std::string& textName, const std::string& title);
};

}  // namespace AssetGen
