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
