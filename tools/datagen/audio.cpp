// The background music: a short waltz synthesised note by note and written as a 16-bit
// mono PCM WAV file, data/audio/background/ring_waltz.dsd3. The mixer recognises the file
// by its RIFF/WAVE header, not by its extension, which is why the odd extension is fine.
//
// The music component's track list names ring_waltz.mp3 in the same directory, but only as
// the track's title: the component never opens that file. No file is written under that
// name, because a file called .mp3 that does not hold MP3 data would mislead anyone who
// opens it, and the game never needs one.
#include "datagen.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace datagen {

namespace {

const int SAMPLE_RATE = 22050;
const double BEAT = 60.0 / 180.0;  // a brisk waltz: three beats to the second
const double PI = 3.14159265358979323846;

// One struck note: a handful of harmonics, each dying away a little faster than the one
// below it, like a soft mallet on a bar. The short attack and release avoid clicks.
struct Timbre {
    double partials[4];  // amplitude of harmonic 1 to 4
    double decay;        // seconds for the fundamental to fall to 1/e
};

const Timbre MELODY = {{1.0, 0.35, 0.12, 0.05}, 0.9};
const Timbre ACCOMP = {{1.0, 0.2, 0.0, 0.0}, 0.22};
const Timbre BASS = {{1.0, 0.3, 0.1, 0.0}, 0.6};
const Timbre FINAL = {{1.0, 0.25, 0.08, 0.0}, 1.6};

double frequency(int midiNote) {
    return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0);
}

void addNote(std::vector<float>& out, const Timbre& timbre, int midiNote, double startBeat,
             double lengthBeats, double gain) {
    const double attack = 0.008;
    const double release = 0.06;
    const double f = frequency(midiNote);
    const double length = lengthBeats * BEAT;
    const long first = std::lround(startBeat * BEAT * SAMPLE_RATE);
    const long count = std::lround((length + release) * SAMPLE_RATE);
    for (long n = 0; n < count && first + n < static_cast<long>(out.size()); ++n) {
        const double t = static_cast<double>(n) / SAMPLE_RATE;
        double envelope = t < attack ? t / attack : 1.0;
        if (t > length) envelope *= 1.0 - (t - length) / release;
        double value = 0.0;
        for (int k = 0; k < 4; ++k) {
            if (timbre.partials[k] == 0.0) continue;
            const double h = k + 1;
            value += timbre.partials[k] * std::exp(-t * h / timbre.decay) *
                     std::sin(2.0 * PI * f * h * t);
        }
        out[first + n] += static_cast<float>(gain * envelope * value);
    }
}

// Eight bars in C major: C, Am, Dm, G7, C, F, G7, C. Each bar has its bass note on the
// first beat and the chord on the second and third; the last bar holds the tonic.
struct Bar {
    int bass;
    int chord[4];  // 0 ends a three-note chord
    struct {
        int note;
        int beats;
    } tune[3];  // melody notes in order; beats 0 ends the bar early
};

const Bar BARS[8] = {
    {48, {60, 64, 67, 0}, {{76, 2}, {79, 1}, {0, 0}}},    // C:  E5 - G5
    {45, {57, 60, 64, 0}, {{76, 2}, {72, 1}, {0, 0}}},    // Am: E5 - C5
    {50, {62, 65, 69, 0}, {{74, 1}, {77, 1}, {81, 1}}},   // Dm: D5 F5 A5
    {43, {55, 59, 62, 65}, {{79, 2}, {77, 1}, {0, 0}}},   // G7: G5 - F5
    {48, {60, 64, 67, 0}, {{76, 1}, {79, 1}, {84, 1}}},   // C:  E5 G5 C6
    {41, {53, 57, 60, 0}, {{81, 2}, {77, 1}, {0, 0}}},    // F:  A5 - F5
    {43, {55, 59, 62, 65}, {{74, 1}, {77, 1}, {71, 1}}},  // G7: D5 F5 B4
    {36, {60, 64, 67, 0}, {{72, 3}, {0, 0}, {0, 0}}},     // C:  C5, held
};

std::vector<float> composeWaltz() {
    const int bars = sizeof(BARS) / sizeof(BARS[0]);
    const double tail = 0.6;  // the last chord rings on past the bar line
    std::vector<float> out(static_cast<size_t>((bars * 3 * BEAT + tail) * SAMPLE_RATE), 0.0f);
    for (int b = 0; b < bars; ++b) {
        const Bar& bar = BARS[b];
        const double start = b * 3.0;
        const bool last = b == bars - 1;
        if (last) {
            const double ring = 3.0 + tail / BEAT;
            addNote(out, FINAL, bar.bass, start, ring, 0.35);
            addNote(out, FINAL, bar.bass + 12, start, ring, 0.15);
            for (int c = 0; c < 4 && bar.chord[c] != 0; ++c)
                addNote(out, FINAL, bar.chord[c], start, ring, 0.12);
        } else {
            addNote(out, BASS, bar.bass, start, 2.5, 0.35);
            for (int beat = 1; beat <= 2; ++beat)
                for (int c = 0; c < 4 && bar.chord[c] != 0; ++c)
                    addNote(out, ACCOMP, bar.chord[c], start + beat, 0.8, 0.09);
        }
        double at = start;
        for (int m = 0; m < 3 && bar.tune[m].beats != 0; ++m) {
            const double beats = last ? 3.0 + tail / BEAT : bar.tune[m].beats;
            addNote(out, last ? FINAL : MELODY, bar.tune[m].note, at, beats, 0.3);
            at += bar.tune[m].beats;
        }
    }

    // A faint echo gives the dry tones a little room around them.
    const size_t delay = static_cast<size_t>(0.11 * SAMPLE_RATE);
    for (size_t n = delay; n < out.size(); ++n) out[n] += 0.22f * out[n - delay];

    // Peak at 70% of full scale, and fade the last moments to silence.
    float peak = 0.0f;
    for (float v : out) peak = std::fmax(peak, std::fabs(v));
    const float scale = peak > 0.0f ? 0.7f / peak : 0.0f;
    const size_t fade = static_cast<size_t>(0.5 * SAMPLE_RATE);
    for (size_t n = 0; n < out.size(); ++n) {
        out[n] *= scale;
        const size_t left = out.size() - n;
        if (left < fade) out[n] *= static_cast<float>(left) / fade;
    }
    return out;
}

void put16(std::vector<uint8_t>& bytes, uint32_t v) {
    bytes.push_back(v & 0xFF);
    bytes.push_back((v >> 8) & 0xFF);
}

void put32(std::vector<uint8_t>& bytes, uint32_t v) {
    put16(bytes, v & 0xFFFF);
    put16(bytes, v >> 16);
}

void putTag(std::vector<uint8_t>& bytes, const char* tag) {
    bytes.insert(bytes.end(), tag, tag + 4);
}

// A canonical 44-byte RIFF/WAVE header followed by little-endian 16-bit mono samples.
std::vector<uint8_t> encodeWav(const std::vector<float>& samples) {
    const uint32_t dataSize = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> bytes;
    bytes.reserve(44 + dataSize);
    putTag(bytes, "RIFF");
    put32(bytes, 36 + dataSize);
    putTag(bytes, "WAVE");
    putTag(bytes, "fmt ");
    put32(bytes, 16);
    put16(bytes, 1);  // PCM
    put16(bytes, 1);  // mono
    put32(bytes, SAMPLE_RATE);
    put32(bytes, SAMPLE_RATE * 2);  // bytes per second
    put16(bytes, 2);                // bytes per sample frame
    put16(bytes, 16);               // bits per sample
    putTag(bytes, "data");
    put32(bytes, dataSize);
    for (float v : samples) {
        const long s = std::lround(std::fmax(-1.0f, std::fmin(1.0f, v)) * 32767.0);
        put16(bytes, static_cast<uint16_t>(static_cast<int16_t>(s)));
    }
    return bytes;
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        std::fprintf(stderr, "datagen: cannot write %s\n", path.c_str());
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (std::fclose(file) != 0 || !written) {
        std::fprintf(stderr, "datagen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

bool writeAudio(const std::string& dataDir) {
    const std::string dir = dataDir + "/audio/background";
    if (!makeDirs(dir)) return false;
    return writeFile(dir + "/ring_waltz.dsd3", encodeWav(composeWaltz()));
}

}  // namespace datagen
