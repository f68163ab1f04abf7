// A column of smoke or flame rising from a fixed point: a pool of translucent textured squares
// (layers) born one after another at the source, each fading in, growing and drifting upwards,
// fading out and then being reborn at the source. Ages, growth and drift go by real seconds,
// applied once per draw.
#pragma once

struct Vector3f {
    float x, y, z;
};

// One sprite of the column.
class SmokeLayer {
public:
    Vector3f center;   // lower-left corner; the square extends in +x and +y
    double startTime;  // birth on the game clock, in seconds; set by the creator
    float size;        // edge length
    int textureId;     // index into the effect's texture list
    float alphaBlend;  // current opacity, 0 to 1
    bool blendIn;      // the fade-in has finished

    SmokeLayer(Vector3f center, float size, int textureID, float alphaBlend);
};

class FXSmokeTrace {
public:
    static constexpr int NO_SPRITE = -1;

    Vector3f vCenter;          // where every new layer starts
    Vector3f vDrift;           // drift speeds; none until setDrift
    int numberOfTextures;      // size of the texture list
    int textureIndex;          // next free slot of the texture list
    int* textureId;            // GL texture names of the sprites; 0 where none was added,
                               // NO_SPRITE where the sprite's file could not be read
    double creationInterval;   // least time in seconds between two births
    double layerCreationTime;  // time of the latest birth
    int numberOfLayers;        // size of the layer pool
    int numberOfActiveLayers;  // layers created so far
    float sizeOfStartLayer;    // edge length of a new layer
    float expandInterval;      // growth of the edge length per update
    double lifeTime;           // fade-in time in seconds; the fade-out ends at 1.5 times it
    float startAlphaBlend;     // not used
    float colorRGB[3];         // sprite colour; white until setColor
    SmokeLayer** pSmokeLayer;  // the layer pool, owned
    // The clock the layers are born and age by: seconds on the clock that never steps (tget).
    // A test that compares two drawings of the same smoke stops it.
    double (*clock)();
    // When draw last ran, on that clock; 0 before the first draw.
    double lastDrawTime;

    // The growth and the drift of a layer are given per update, as they were made: one update
    // a frame at the common display rate of 60 frames a second. They are applied by the time
    // since the last draw at that rate, so the smoke looks the same at any frame rate (paced
    // to the display while the game rests, as fast as the machine draws while the camera is
    // dragged). A longer gap (the world was not drawn for a while) counts as this much.
    static constexpr double UPDATES_PER_SECOND = 60;
    static constexpr double LONGEST_GAP = 0.25;

    explicit FXSmokeTrace(Vector3f vCenter);
    ~FXSmokeTrace();
    FXSmokeTrace(const FXSmokeTrace&) = delete;
    FXSmokeTrace& operator=(const FXSmokeTrace&) = delete;

    void setDrift(Vector3f vDrift);
    void setColor(float r, float g, float b);
    void setExpand(float expand);
    void setSize(float size);
    // In seconds, whatever the name says. The creation interval keeps its value.
    void setLifeTime(double millis);
    // Spreads one lifetime over the pool: the creation interval becomes lifeTime / layers with
    // the lifetime of this moment. Starts an empty pool; meant for before the first draw.
    void setNumberOfLayers(int layers);
    // Starts an empty texture list; the next free slot is left where it was.
    void setNumberOfTextures(int number);
    // Loads a sprite into the next free slot. False, and no texture name taken, when there is
    // no free slot; true otherwise, also when the file could not be read or uploaded: that is
    // said on standard output ("reason - file", once per file), the slot holds NO_SPRITE and
    // layers are born with the other sprites (or, with none, not drawn).
    bool addTexture(const char* filename);
    // Births, draws and ages the layers. The caller has set up blending and texturing.
    void draw();
    // A box around every sprite the next draw can draw: the layers as they stand, and one
    // born at the source.
    void bounds(Vector3f& lowest, Vector3f& highest) const;

private:
    // The lengths the lists were really given. The public counts may say otherwise (they can
    // be set to anything, negative included), so every access is checked against these.
    int textureSlots;
    int layerSlots;

    // In a selection pass (select) without colour.
    void drawLayer(SmokeLayer* layer, bool select);
    // updates: how many of the updates above the time since the last draw stands for.
    void updateLayer(SmokeLayer* layer, double now, float updates);
    SmokeLayer* newLayer(double now);
    // The texture slot of a new layer.
    int pickTexture();
    void releaseLayers();
};
