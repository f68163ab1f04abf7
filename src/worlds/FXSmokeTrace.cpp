// The smoke column: births, recycling, fading, growth and drift of its layers.
#include "FXSmokeTrace.h"

#include <GL/gl.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "gltga.h"
#include "timing.h"

namespace {

const int DEFAULT_TEXTURES = 3;
const int DEFAULT_LAYERS = 30;
const double DEFAULT_LIFETIME = 3.0;

int* newTextureList(int slots) {
    return new int[slots]();  // zero: no texture
}

SmokeLayer** newPool(int slots) {
    return new SmokeLayer*[slots]();
}

int atLeastZero(int n) {
    return n < 0 ? 0 : n;
}

// Every fire reads the sprite files for itself; a file that fails is named once.
void reportSprite(const char* reason, const char* filename) {
    static std::vector<std::string> reported;
    for (const std::string& name : reported)
        if (name == filename) return;
    reported.emplace_back(filename);
    std::printf("%s - %s\n", reason, filename);
}

}  // namespace

SmokeLayer::SmokeLayer(Vector3f center, float size, int textureID, float alphaBlend)
    : center(center),
      startTime(0),
      size(size),
      textureId(textureID),
      alphaBlend(alphaBlend),
      blendIn(false) {}

FXSmokeTrace::FXSmokeTrace(Vector3f vCenter)
    : vCenter(vCenter),
      vDrift{0, 0, 0},
      numberOfTextures(DEFAULT_TEXTURES),
      textureIndex(0),
      textureId(newTextureList(DEFAULT_TEXTURES)),
      creationInterval(DEFAULT_LIFETIME / DEFAULT_LAYERS),
      layerCreationTime(0),
      numberOfLayers(DEFAULT_LAYERS),
      numberOfActiveLayers(0),
      sizeOfStartLayer(1.0f),
      expandInterval(0.01f),
      lifeTime(DEFAULT_LIFETIME),
      startAlphaBlend(0),
      colorRGB{1, 1, 1},
      pSmokeLayer(newPool(DEFAULT_LAYERS)),
      clock(tget),
      lastDrawTime(0),
      textureSlots(DEFAULT_TEXTURES),
      layerSlots(DEFAULT_LAYERS) {}

FXSmokeTrace::~FXSmokeTrace() {
    releaseLayers();
    delete[] pSmokeLayer;
    delete[] textureId;
}

void FXSmokeTrace::releaseLayers() {
    for (int k = 0; k < layerSlots; ++k) {
        delete pSmokeLayer[k];
        pSmokeLayer[k] = nullptr;
    }
}

void FXSmokeTrace::setDrift(Vector3f drift) {
    vDrift = drift;
}

void FXSmokeTrace::setColor(float r, float g, float b) {
    colorRGB[0] = r;
    colorRGB[1] = g;
    colorRGB[2] = b;
}

void FXSmokeTrace::setExpand(float expand) {
    expandInterval = expand;
}

void FXSmokeTrace::setSize(float size) {
    sizeOfStartLayer = size;
}

void FXSmokeTrace::setLifeTime(double millis) {
    lifeTime = millis;
}

void FXSmokeTrace::setNumberOfLayers(int layers) {
    numberOfLayers = layers;
    if (layers > 0) creationInterval = lifeTime / layers;
    releaseLayers();
    delete[] pSmokeLayer;
    layerSlots = atLeastZero(layers);
    pSmokeLayer = newPool(layerSlots);
    numberOfActiveLayers = 0;
}

void FXSmokeTrace::setNumberOfTextures(int number) {
    numberOfTextures = number;
    delete[] textureId;
    textureSlots = atLeastZero(number);
    textureId = newTextureList(textureSlots);
}

bool FXSmokeTrace::addTexture(const char* filename) {
    if (numberOfTextures < 1) return false;
    if (textureIndex < 0 || textureIndex >= textureSlots) return false;
    glTga_t image;
    GLuint name = GLuint(image.GenId());
    const int result =
        image.Load(const_cast<char*>(filename), int(name), 0) ? image.Upload(1) : image.LastError();
    if (result == 1) {
        textureId[textureIndex] = int(name);
    } else {
        // Drawn without its picture a sprite is a solid square of the fire's colour; the
        // layers take the sprites that did load instead.
        reportSprite(image.ErrorText(result), filename);
        glDeleteTextures(1, &name);
        textureId[textureIndex] = NO_SPRITE;
    }
    // An upload refused for its size leaves the pixels with the image, which has no
    // destructor.
    image.Reset();
    ++textureIndex;
    return true;
}

int FXSmokeTrace::pickTexture() {
    if (numberOfTextures <= 0) return 0;
    // With every sprite loaded this is rand() % numberOfTextures; a slot whose sprite failed
    // is left out and the others keep equal chances.
    const int listed = numberOfTextures < textureSlots ? numberOfTextures : textureSlots;
    int failed = 0;
    for (int k = 0; k < listed; ++k)
        if (textureId[k] == NO_SPRITE) ++failed;
    const int choices = numberOfTextures - failed;
    if (choices <= 0) return 0;  // no sprite at all: such layers are not drawn
    int pick = std::rand() % choices;
    for (int k = 0;; ++k) {
        if (k < listed && textureId[k] == NO_SPRITE) continue;
        if (pick-- == 0) return k;
    }
}

SmokeLayer* FXSmokeTrace::newLayer(double now) {
    // With no textures the layer keeps slot 0, which drawLayer then finds empty.
    SmokeLayer* layer = new SmokeLayer(vCenter, sizeOfStartLayer, pickTexture(), 0);
    layer->startTime = now;
    layerCreationTime = now;
    return layer;
}

void FXSmokeTrace::draw() {
    // One clock reading per frame, so all layers age alike within it.
    const double now = clock();
    double gap = lastDrawTime > 0 ? now - lastDrawTime : 1 / UPDATES_PER_SECOND;
    if (gap < 0) gap = 0;
    if (gap > LONGEST_GAP) gap = LONGEST_GAP;
    const float updates = float(gap * UPDATES_PER_SECOND);
    lastDrawTime = now;
    const int pool = numberOfLayers < layerSlots ? numberOfLayers : layerSlots;
    if (numberOfActiveLayers < pool && now > layerCreationTime + creationInterval) {
        pSmokeLayer[numberOfActiveLayers] = newLayer(now);
        ++numberOfActiveLayers;
    }
    const int active = numberOfActiveLayers < layerSlots ? numberOfActiveLayers : layerSlots;
    // The smoke is drawn in the selection pass of every click too.
    GLint renderMode = GL_RENDER;
    glGetIntegerv(GL_RENDER_MODE, &renderMode);
    for (int k = 0; k < active; ++k) {
        SmokeLayer*& layer = pSmokeLayer[k];
        drawLayer(layer, renderMode == GL_SELECT);
        // Spent means faded in and out again. A newborn layer also has opacity 0, and it must
        // not be reborn before it is ever seen: at frame times longer than the creation
        // interval that would hold the first slot at birth for ever and starve the rest.
        if (layer->blendIn && layer->alphaBlend <= 0 &&
            now > layerCreationTime + creationInterval) {
            delete layer;
            layer = newLayer(now);
        }
        updateLayer(layer, now, updates);
    }
}

void FXSmokeTrace::bounds(Vector3f& lowest, Vector3f& highest) const {
    lowest = vCenter;
    highest = {vCenter.x + sizeOfStartLayer, vCenter.y + sizeOfStartLayer, vCenter.z};
    const int active = numberOfActiveLayers < layerSlots ? numberOfActiveLayers : layerSlots;
    for (int k = 0; k < active; ++k) {
        const SmokeLayer* layer = pSmokeLayer[k];
        if (layer == nullptr) continue;
        const Vector3f& c = layer->center;
        const float s = layer->size;
        lowest = {std::min(lowest.x, std::min(c.x, c.x + s)),
                  std::min(lowest.y, std::min(c.y, c.y + s)), std::min(lowest.z, c.z)};
        highest = {std::max(highest.x, std::max(c.x, c.x + s)),
                   std::max(highest.y, std::max(c.y, c.y + s)), std::max(highest.z, c.z)};
    }
}

void FXSmokeTrace::drawLayer(SmokeLayer* layer, bool select) {
    const int slot = layer->textureId;
    const bool filled = slot >= 0 && slot < textureSlots && slot < numberOfTextures;
    if (filled && textureId[slot] == NO_SPRITE) return;
    glBindTexture(GL_TEXTURE_2D, filled ? GLuint(textureId[slot]) : 0);
    const Vector3f& c = layer->center;
    const float s = layer->size;
    // Texture coordinate and position of each corner, laid out as GL_T2F_V3F.
    const GLfloat corners[4][5] = {{0, 0, c.x, c.y, c.z},
                                   {0, 1, c.x + s, c.y, c.z},
                                   {1, 1, c.x + s, c.y + s, c.z},
                                   {1, 0, c.x, c.y + s, c.z}};
    if (select) {
        // A vertex array, not glBegin/glEnd: in a selection pass Mesa's software renderers
        // would keep every buffer of glBegin/glEnd vertices the pass touched alive for good
        // (the ring's drawing in the game view says how).
        glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
        glInterleavedArrays(GL_T2F_V3F, 0, corners);
        glDrawArrays(GL_QUADS, 0, 4);
        glPopClientAttrib();
        return;
    }
    // The picture keeps glBegin/glEnd: the driver joins consecutive sprites of one texture into
    // one draw there, and blends a pixel here and there a shade differently from single draws.
    glBegin(GL_QUADS);
    glColor4f(colorRGB[0], colorRGB[1], colorRGB[2], layer->alphaBlend);
    for (const GLfloat* v : corners) {
        glTexCoord2f(v[0], v[1]);
        glVertex3f(v[2], v[3], v[4]);
    }
    glEnd();
}

void FXSmokeTrace::updateLayer(SmokeLayer* layer, double now, float updates) {
    const float age = float(now - layer->startTime);
    const float L = float(lifeTime);
    if (!layer->blendIn) {
        layer->alphaBlend = age / L;
        if (layer->alphaBlend >= 1) {
            layer->alphaBlend = 1;
            layer->blendIn = true;
        }
    }
    // The fade-out is measured from birth, not from the end of the fade-in, so the opacity
    // steps down from almost 1 to 1/3 at age L: part of the fire's flicker.
    if (layer->blendIn) {
        layer->alphaBlend = 1 - age / (1.5f * L);
        if (layer->alphaBlend < 0) layer->alphaBlend = 0;
    }

    // Grows upwards, staying centred on its x position.
    const float grow = expandInterval * updates;
    layer->size += grow;
    layer->center.x -= grow / 2;

    // The drift per update grows with age; sideways it moves on about every second update.
    // The updates a frame stands for are those of the ages since the last frame, whose mean
    // lies that much before the age now: the drift then sums as at 60 frames a second.
    float mean = age - (updates - 1) / float(2 * UPDATES_PER_SECOND);
    if (mean < 0) mean = 0;
    const float f = mean / (L / 4) * updates;
    layer->center.x += -(std::rand() % 2) * vDrift.x * f;
    layer->center.y += vDrift.y * f;
    layer->center.z += -(std::rand() % 2) * vDrift.z * f;
}
