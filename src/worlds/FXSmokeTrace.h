// A column of smoke or flame rising from a fixed point: a pool of translucent textured squares
// (layers) born one after another at the source, each fading in, growing and drifting upwards,
// fading out and then being reborn at the source. Ages are wall-clock, applied once per draw.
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
    // The clock the layers are born and age by: the time of day in seconds (tget). A test
    // that compares two drawings of the same smoke stops it.
    double (*clock)();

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

private:
    // The lengths the lists were really given. The public counts may say otherwise (they can
    // be set to anything, negative included), so every access is checked against these.
    int textureSlots;
    int layerSlots;

    // In a selection pass (select) without colour.
    void drawLayer(SmokeLayer* layer, bool select);
    void updateLayer(SmokeLayer* layer, double now);
    SmokeLayer* newLayer(double now);
    // The texture slot of a new layer.
    int pickTexture();
    void releaseLayers();
};
