// The GL renderer against the software one: the same draw list, drawn by
// each into a picture of the same size, must come out the same but for the
// edges of rasterisation and filtering. Needs a GL context (SDL's offscreen
// driver with Mesa's EGL, or an X display): skipped, saying so, without one.
#include <GLES2/gl2.h>
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Base/AutoreleasePool.h"
#include "Engine/Render/DrawList.h"
#include "Engine/Render/Texture.h"
#include "Hosts/Common/GlRenderer.h"
#include "Hosts/Desktop/FontLibrary.h"
#include "Hosts/Desktop/GlFontText.h"
#include "Hosts/Desktop/SdlRenderer.h"

namespace {

// Draws a table of small draw lists with both renderers and compares the results pixel by pixel.
// The suite opens SDL, a hidden window with a GLES 2 context and the fonts once, and shares them
// through statics; if a step it checks fails, the reason is kept and the tests skip. Each list
// goes through drawSoftware and drawGl, which both return RGBA rows from the top, so the same
// index means the same pixel in both. The free helpers build the rectangles and images of the
// lists, turned about their centre when asked.
constexpr int WIDTH = 320;
// The cases lay out their coordinates for this size: 320 by 200 units at scale 1, 160 by 100 at
// scale 2.
constexpr int HEIGHT = 200;

using Pixels = std::vector<unsigned char>;  // RGBA rows from the top

// A file that cannot be opened is not reported here: the stream yields no bytes, and the caller
// checks the result for null.
Engine::Texture* loadPicture(const std::string& name) {
    const std::string path = std::string(BRINDLEMOOR_RESOURCES_DIR) + "/" + name;
    std::ifstream in(path, std::ios::binary);
    // The parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    Engine::Data bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Engine::Texture::createWithPngData(bytes, path);
}

class GlPictureTest : public ::testing::Test {
protected:
    // Runs once before the first test. An early return leaves the later statics null, which
    // TearDownTestSuite checks for.
    static void SetUpTestSuite() {
        // No display needed: SDL's offscreen driver has EGL.
        if (std::getenv("DISPLAY") == nullptr) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        // SDL reads the driver from the environment here, so it has to be set beforehand; the 0
        // given to setenv keeps a driver already chosen.
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            sWhy = std::string("no video: ") + SDL_GetError();
            return;
        }
        TTF_Init();
        // The attributes apply to windows and contexts created afterwards, so they come before
        // both.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        // The window only carries the context; its 64 by 64 size does not matter, as the pictures
        // are drawn into a texture.
        sWindow = SDL_CreateWindow("pictures", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (sWindow != nullptr) sContext = SDL_GL_CreateContext(sWindow);
        // Covers a failed window too, since the context is then never created and stays null.
        if (sContext == nullptr) {
            sWhy = std::string("no GL context: ") + SDL_GetError();
            return;
        }
        SDL_GL_MakeCurrent(sWindow, sContext);
        std::string error;
        sFonts = std::make_unique<Hosts::FontLibrary>();
        if (!sFonts->open(error)) sWhy = "no font: " + error;
    }
    // Undoes the setup in reverse: fonts before SDL_ttf shuts down, the context before its window,
    // SDL last.
    static void TearDownTestSuite() {
        if (sFonts) sFonts->close();
        sFonts.reset();
        if (sContext != nullptr) SDL_GL_DeleteContext(sContext);
        if (sWindow != nullptr) SDL_DestroyWindow(sWindow);
        TTF_Quit();
        SDL_Quit();
    }
    void SetUp() override {
        if (!sWhy.empty()) GTEST_SKIP() << sWhy;
    }

    static Pixels drawSoftware(const Engine::DrawList& list, float scale) {
        // RGBA32 means the bytes R, G, B, A in memory on either endianness, the same layout
        // glReadPixels gives for GL_RGBA.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, WIDTH, HEIGHT, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
        {
            Hosts::SdlRenderer drawer(renderer, *sFonts);
            drawer.render(list, WIDTH, HEIGHT, scale);
            // SDL may batch drawing, so the surface is complete only after the flush.
            SDL_RenderFlush(renderer);
        }
        Pixels out(static_cast<size_t>(WIDTH) * HEIGHT * 4);
        for (int y = 0; y < HEIGHT; ++y) {
            // Surface rows may be padded, so the source steps by pitch while the output rows are
            // packed at 320 * 4 = 1280 bytes.
            const auto* row = static_cast<const unsigned char*>(surface->pixels) + y * surface->pitch;
            std::copy(row, row + WIDTH * 4, out.begin() + y * WIDTH * 4);
        }
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
        return out;
    }

    static Pixels drawGl(const Engine::DrawList& list, float scale) {
        GLuint texture = 0, framebuffer = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, WIDTH, HEIGHT, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glGenFramebuffers(1, &framebuffer);
        // Stays bound through the drawing, because glReadPixels reads from the bound framebuffer.
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        Pixels flipped(static_cast<size_t>(WIDTH) * HEIGHT * 4);
        {
            // Declared before the renderer that uses it, so it is destroyed after it; both go
            // while the context still exists.
            Hosts::GlFontText text(*sFonts);
            Hosts::GlRenderer renderer(text);
            EXPECT_TRUE(renderer.init());
            renderer.render(list, WIDTH, HEIGHT, scale);
            // A row of 1280 bytes is a multiple of GL's default pack alignment of 4, so the rows
            // arrive without padding.
            glReadPixels(0, 0, WIDTH, HEIGHT, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteTextures(1, &texture);
        Pixels out(flipped.size());
        // GL's first row is the bottom one: output row 0 takes row 199, and output row 199 takes
        // row 0.
        for (int y = 0; y < HEIGHT; ++y) {
            std::copy(flipped.begin() + (HEIGHT - 1 - y) * WIDTH * 4,
                      flipped.begin() + (HEIGHT - y) * WIDTH * 4, out.begin() + y * WIDTH * 4);
        }
        return out;
    }

    // Empty means the setup met no failure; any text is the reason SetUp gives for skipping.
    static std::string sWhy;
    static SDL_Window* sWindow;
    static SDL_GLContext sContext;
    static std::unique_ptr<Hosts::FontLibrary> sFonts;
};

std::string GlPictureTest::sWhy;
SDL_Window* GlPictureTest::sWindow = nullptr;
SDL_GLContext GlPictureTest::sContext = nullptr;
std::unique_ptr<Hosts::FontLibrary> GlPictureTest::sFonts;

// About the rectangle's centre, clockwise as the nodes turn.
Engine::AffineTransform turned(const Engine::Rect& r, float degrees) {
    if (degrees == 0.0f) return Engine::AffineTransform::IDENTITY;
    // With y pointing up a positive angle turns anticlockwise, hence the minus sign.
    const float a = -degrees * 3.14159265f / 180.0f;
    const Engine::Vec2 centre(r.getMidX(), r.getMidY());
    // The last two terms keep the centre in place. For the 100 by 100 square at (110, 50) turned
    // by 30 degrees, the centre is (160, 100) and the shift about (-28.6, 93.4), which maps (160,
    // 100) back onto itself.
    return Engine::AffineTransform{std::cos(a),
                                   std::sin(a),
                                   -std::sin(a),
                                   std::cos(a),
                                   centre.x - std::cos(a) * centre.x + std::sin(a) * centre.y,
                                   centre.y - std::sin(a) * centre.x - std::cos(a) * centre.y};
}

void addRect(Engine::DrawList& list, const Engine::Rect& r, const Engine::Color4B& color,
             float degrees = 0.0f) {
    Engine::DrawCommand& c = list.add(Engine::DrawCommand::Kind::RECT);
    c.color = color;
    Engine::DrawList::setQuad(c, turned(r, degrees), r);
}

void addImage(Engine::DrawList& list, const Engine::Texture* texture, const Engine::Rect& r,
              const Engine::Rect& source, const Engine::Color4B& tint, float degrees = 0.0f) {
    Engine::DrawCommand& c = list.add(Engine::DrawCommand::Kind::IMAGE);
    c.texture = texture;
    c.source = source;
    c.color = tint;
    Engine::DrawList::setQuad(c, turned(r, degrees), r);
}

// The scale turns list units into pixels for both renderers. The texture handed to build is the
// popup panel; cases without need of it leave the parameter unnamed.
struct Case {
    const char* name;
    float scale;
    std::function<void(Engine::DrawList&, const Engine::Texture*)> build;
};

TEST_F(GlPictureTest, TheGlRendererDrawsWhatTheSoftwareOneDraws) {
    Engine::Texture* picture = loadPicture("Ui/Image/common/panel_popup.png");
    ASSERT_NE(picture, nullptr);
    // The test keeps its own reference until the release at the end, so the texture does not
    // depend on the autorelease pool while the lists point to it.
    picture->retain();
    // Clear above, opaque rows below, edges between: the renderer cuts such a
    // picture into the part that shows and draws its opaque rows unblended.
    Engine::Texture* land = loadPicture("Ui/Image/gameplay/stage/forest/stage01.png");
    ASSERT_NE(land, nullptr);
    land->retain();
    const float pw = static_cast<float>(picture->getPixelsWide());
    const float ph = static_cast<float>(picture->getPixelsHigh());
    const std::vector<Case> cases = {
        {"solid and faded quads", 1.0f,
         [](Engine::DrawList& l, const Engine::Texture*) {
             addRect(l, Engine::Rect(10, 10, 300, 180), Engine::Color4B(40, 90, 140, 255));
             // The two faded quads overlap from (100, 60) to (160, 110), so blending is also
             // tested over an already blended colour.
             addRect(l, Engine::Rect(40, 30, 120, 80), Engine::Color4B(250, 200, 40, 128));
             addRect(l, Engine::Rect(100, 60, 120, 80), Engine::Color4B(200, 30, 30, 64));
         }},
        {"a turned quad", 1.0f,
         [](Engine::DrawList& l, const Engine::Texture*) {
             addRect(l, Engine::Rect(110, 50, 100, 100), Engine::Color4B(230, 230, 230, 255), 30.0f);
         }},
        {"a picture at its size, tinted and faded", 1.0f,
         [pw, ph](Engine::DrawList& l, const Engine::Texture* t) {
             addImage(l, t, Engine::Rect(0, 0, pw, ph), Engine::Rect(), Engine::Color4B(255, 255, 255, 255));
             // Source and target are both half the picture's size, so this part is drawn unscaled
             // as well.
             addImage(l, t, Engine::Rect(160, 20, pw / 2, ph / 2), Engine::Rect(0, 0, pw / 2, ph / 2),
                      Engine::Color4B(255, 120, 120, 160));
         }},
        {"nine parts of one picture", 1.0f,
         [pw, ph](Engine::DrawList& l, const Engine::Texture* t) {
             const float e = 16.0f;
             // Source rows count down from the picture's top while list coordinates count up from
             // the bottom, so ys rises and outY falls. For i = 0, j = 0 the top left 16 by 16
             // corner lands at (20, 164). The corners keep their size; the middle part is
             // stretched to 248 by 128.
             const float xs[] = {0, e, pw - e, pw}, ys[] = {0, e, ph - e, ph};
             const float out[] = {20, 20 + e, 300 - e, 300}, outY[] = {180, 180 - e, 20 + e, 20};
             for (int i = 0; i < 3; ++i) {
                 for (int j = 0; j < 3; ++j) {
                     addImage(l, t,
                              Engine::Rect(out[i], outY[j + 1], out[i + 1] - out[i], outY[j] - outY[j + 1]),
                              Engine::Rect(xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]),
                              Engine::Color4B(255, 255, 255, 255));
                 }
             }
         }},
        {"a picture with clear and opaque rows, whole and in part, faded", 1.0f,
         [land](Engine::DrawList& l, const Engine::Texture*) {
             const float w = static_cast<float>(land->getPixelsWide());
             const float h = static_cast<float>(land->getPixelsHigh());
             addRect(l, Engine::Rect(0, 0, 320, 200), Engine::Color4B(60, 120, 200, 255));
             // The negative offset hangs the picture over the left and bottom edges, so clipping
             // by the target is covered too.
             addImage(l, land, Engine::Rect(-60, -200, w, h), Engine::Rect(),
                      Engine::Color4B(255, 255, 255, 255));
             // At alpha 150 the picture's opaque rows must still let the background through.
             addImage(l, land, Engine::Rect(180, 20, w / 3, h / 3), Engine::Rect(w / 3, h / 2, w / 3, h / 3),
                      Engine::Color4B(255, 255, 255, 150));
         }},
        {"nested clips at a scale of 2", 2.0f,
         [](Engine::DrawList& l, const Engine::Texture*) {
             // The clips intersect: x 10 to 110, y 10 to 70 with x 40 to 240, y 0 to 40 leaves x
             // 40 to 110, y 10 to 40, or pixels 80 to 220 and 20 to 80 at scale 2.
             l.add(Engine::DrawCommand::Kind::CLIP_PUSH).clip = Engine::Rect(10, 10, 100, 60);
             l.add(Engine::DrawCommand::Kind::CLIP_PUSH).clip = Engine::Rect(40, 0, 200, 40);
             addRect(l, Engine::Rect(0, 0, 160, 100), Engine::Color4B(90, 200, 90, 255));
             l.add(Engine::DrawCommand::Kind::CLIP_POP);
             // Lies above the inner clip, so it shows only if the pop brings back the outer one,
             // which cuts it to x 10 to 110.
             addRect(l, Engine::Rect(0, 50, 160, 10), Engine::Color4B(200, 90, 200, 255));
             l.add(Engine::DrawCommand::Kind::CLIP_POP);
             // Outside both clips, so it shows only once the last pop has lifted clipping
             // altogether.
             addRect(l, Engine::Rect(120, 80, 20, 10), Engine::Color4B(255, 255, 255, 255));
         }},
        {"texts aligned in their boxes", 1.0f,
         [](Engine::DrawList& l, const Engine::Texture*) {
             // One value sets both alignments, giving three boxes at y 10, 70 and 130; the middle
             // one also has CJK characters and a line break.
             for (int align = 0; align < 3; ++align) {
                 Engine::DrawCommand& c = l.add(Engine::DrawCommand::Kind::TEXT);
                 c.text = align == 1 ? "中央 centre\nline" : "Brindlemoor 123";
                 c.fontSize = 22.0f;
                 c.horizontalAlignment = align;
                 c.verticalAlignment = align;
                 c.color = Engine::Color4B(255, 240, 200, 255);
                 Engine::DrawList::setQuad(c, Engine::AffineTransform::IDENTITY,
                                           Engine::Rect(10, 10 + 60.0f * align, 300, 56));
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::DrawList list;
        c.build(list, picture);
        const Pixels soft = drawSoftware(list, c.scale);
        const Pixels gl = drawGl(list, c.scale);
        // Channels apart by more than a filtering step count as different
        // pixels; those may only be edges, a sliver of the picture.
        constexpr int STEP = 24;
        size_t different = 0;
        // Summed over every channel, so it catches a slight shift of the whole picture that stays
        // within STEP at each pixel.
        double total = 0.0;
        for (size_t i = 0; i < soft.size(); i += 4) {
            int worst = 0;
            // Only red, green and blue are compared; alpha is left out.
            for (size_t k = 0; k < 3; ++k) {
                const int d = std::abs(static_cast<int>(soft[i + k]) - static_cast<int>(gl[i + k]));
                worst = std::max(worst, d);
                total += d;
            }
            // A pixel counts once, by its worst channel, and a difference of exactly 24 still
            // passes.
            if (worst > STEP) ++different;
        }
        const size_t pixels = soft.size() / 4;
        // One percent of 64,000 pixels allows 640 to differ; the mean below allows a total under
        // 384,000 over 192,000 channels.
        EXPECT_LE(different, pixels / 100) << different << " of " << pixels << " pixels differ";
        EXPECT_LT(total / (pixels * 3), 2.0) << "mean difference per channel";
        // The case draws something: a blank GL picture would not pass.
        EXPECT_TRUE(
            std::any_of(soft.begin(), soft.end(), [](unsigned char v) { return v != 0 && v != 255; }));
    }
    picture->release();
    land->release();
    // Drops what the pool still holds now, while the GL context and the fonts are still open.
    Engine::AutoreleasePool::getInstance().clear();
}

}  // namespace
