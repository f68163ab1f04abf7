// The interface of a world: the scenery drawn around the board, with its own lighting.
#pragma once

class SpielFigur;

class World {
public:
    // mode is the GL render mode of the pass, GL_RENDER or GL_SELECT.
    virtual void draw(unsigned int mode) {}
    virtual void figureDies(SpielFigur* figur) {}
    virtual void animate(float tick) {}
    // Whether the world's picture stays the same from frame to frame while the camera rests.
    virtual bool still() { return true; }
    // A world that moves by itself in part (still() false) may draw in two halves: its
    // scenery, whose picture stays the same while the camera rests, in place of draw; and
    // then, over the finished scene and hidden by it where the scene lies in front, what moves
    // (drawEffects). The two give the picture that draw followed by the scene gives, so the
    // scene can be kept while only the effects are drawn anew. A world without effects draws
    // all of itself as its scenery.
    virtual void drawScenery(unsigned int mode) { draw(mode); }
    virtual void drawEffects() {}
    // A box (lowest and highest corner) around everything the next drawEffects will draw, in
    // the coordinates it draws in; false where that cannot be told.
    virtual bool effectsBounds(float lowest[3], float highest[3]) { return false; }
    virtual const char* name() { return nullptr; }
    // The world becomes current: set up its lighting.
    virtual void init(SpielFigur** toteFiguren) {}
    // The world stops being current: undo what init set.
    virtual void unload() {}
    // The sky picture of the world; each world hides this one with its own.
    const char* skymap() { return nullptr; }
    // Worlds live until the process ends; the registry never deletes one.
    ~World() {}
};
