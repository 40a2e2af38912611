// Drawings between steps: a node moved in a step is drawn the fraction of
// the way from where it stood as the step began; one placed anew, shown or
// added in the step is drawn where it is; the drawing changes nothing.
#include <functional>
#include <vector>

#include "Engine/Render/DrawList.h"
#include "Engine/Scene/Director.h"
#include "Engine/Scene/Node.h"
#include "Support/EngineFixture.h"

using namespace Engine;

namespace {

// A 10 x 10 square at its place, as faded as the node.
class Dot : public Node {
public:
    static Dot* create() {
        Dot* dot = new Dot();
        dot->init();
        dot->setContentSize(Size(10, 10));
        dot->autorelease();
        return dot;
    }
    void draw(DrawList& list, const AffineTransform& transform, uint8_t opacity) override {
        DrawCommand& c = list.add(DrawCommand::Kind::RECT);
        c.color = Color4B(255, 255, 255, opacity);
        DrawList::setQuad(c, transform, Rect(0, 0, 10, 10));
    }
};

struct Drawn {
    Vec2 corner;
    int opacity;
};

class DrawBetweenStepsTest : public EngineFixture {
protected:
    Drawn drawAt(float fraction) {
        DrawList list;
        Director::getInstance()->drawScene(list, fraction);
        for (const DrawCommand& c : list.getCommands()) {
            if (c.kind == DrawCommand::Kind::RECT) return Drawn{c.corners[0], c.color.a};
        }
        return Drawn{Vec2(-1, -1), -1};
    }
};

struct Case {
    const char* name;
    // Done in the step, to the dot at (100, 100) in a parent at (0, 0).
    std::function<void(Node* parent, Dot*& dot)> change;
    Vec2 drawnAtHalf;
    int opacityAtHalf;
};

TEST_F(DrawBetweenStepsTest, NodesAreDrawnBetweenStepsUnlessPlacedAnew) {
    const std::vector<Case> cases = {
        {"moved", [](Node*, Dot*& d) { d->setPosition(200, 140); }, Vec2(150, 120), 255},
        {"moved and scaled up from its corner",
         [](Node*, Dot*& d) {
             d->setPosition(200, 100);
             d->setScale(3.0f);
         },
         Vec2(150, 100), 255},
        {"faded", [](Node*, Dot*& d) { d->setOpacity(55); }, Vec2(100, 100), 155},
        {"placed anew",
         [](Node*, Dot*& d) {
             d->setPosition(200, 140);
             d->placeAnew();
         },
         Vec2(200, 140), 255},
        {"its parent placed anew (a stage's world)",
         [](Node* p, Dot*& d) {
             p->setPosition(-500, 0);
             d->setPosition(900, 100);
             p->placeAnew();
         },
         Vec2(400, 100), 255},
        {"shown again elsewhere (a unit from the pool)",
         [](Node*, Dot*& d) {
             d->setVisible(true);
             d->setPosition(300, 100);
         },
         Vec2(300, 100), 255},
        {"its parent shown again, the dot moved while it was hidden",
         [](Node* p, Dot*& d) {
             p->setVisible(true);
             d->setPosition(300, 100);
         },
         Vec2(300, 100), 255},
        {"added in the step",
         [](Node* p, Dot*& d) {
             d->removeFromParent();
             d = Dot::create();
             d->setPosition(40, 60);
             p->addChild(d);
         },
         Vec2(40, 60), 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* parent = Node::create();
        mpScene->addChild(parent);
        Dot* dot = Dot::create();
        dot->setPosition(100, 100);
        parent->addChild(dot);
        if (std::string(c.name).rfind("shown", 0) == 0) dot->setVisible(false);
        frame();
        if (std::string(c.name).rfind("its parent shown", 0) == 0) parent->setVisible(false);
        frame();  // the step's start remembers the places
        c.change(parent, dot);
        const Vec2 now = dot->getPosition();
        const Drawn half = drawAt(0.5f);
        EXPECT_FLOAT_EQ(half.corner.x, c.drawnAtHalf.x);
        EXPECT_FLOAT_EQ(half.corner.y, c.drawnAtHalf.y);
        EXPECT_EQ(half.opacity, c.opacityAtHalf);
        // The drawing changed nothing: the node is where the step left it,
        // and a drawing of the step itself shows it there.
        EXPECT_EQ(dot->getPosition(), now);
        const Drawn whole = drawAt(1.0f);
        const Vec2 world = parent->getPosition() + now;
        EXPECT_FLOAT_EQ(whole.corner.x, world.x);
        EXPECT_FLOAT_EQ(whole.corner.y, world.y);
        // The next step starts from here: drawn between, it does not move.
        frame();
        const Drawn next = drawAt(0.5f);
        EXPECT_FLOAT_EQ(next.corner.x, world.x);
        parent->removeFromParent();
    }
}

}  // namespace
