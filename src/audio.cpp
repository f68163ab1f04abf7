// Background music on SDL_mixer: opens the audio device, keeps the track list, plays one
// track and releases it once the mixer reports that it has finished.
#include "audio.h"

#include <SDL.h>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

Mix_Music* music = nullptr;
char* current = nullptr;

namespace {

// The listed track is the MP3 name; what is actually loaded is the file of the same base
// name with the .dsd3 extension, which the mixer recognises by its content.
char musicDir[] = "data/audio/background";
const char listedTrack[] = "data/audio/background/ring_waltz.mp3";
char playedTrack[] = "data/audio/background/ring_waltz.dsd3";

// Set by the finished hook on the audio thread, cleared by the owner once it has released
// the track.
std::atomic<bool> finished{false};

char* copyOf(const char* text) {
    const size_t size = std::strlen(text) + 1;
    char* copy = new char[size];
    std::memcpy(copy, text, size);
    return copy;
}

void freeList(char** list, int length) {
    for (int k = 0; k < length; ++k) delete[] list[k];
    delete[] list;
}

}  // namespace

void musicDone() {
    // No mixer call may be made here: the mixer holds its audio lock while it calls us.
    std::printf("done playing %s\n", current);
    finished.store(true);
}

Audio::Audio(int audio_rate, int audio_buffers)
    : songList(nullptr), songListLength(0), currentSong(-1) {
    std::printf("Sound init...\n");
    const Uint16 audio_format = AUDIO_S16LSB;
    const int audio_channels = 2;
    std::printf("Soundrate: %d Buffersize:%d\n", audio_rate, audio_buffers);

    SDL_Init(SDL_INIT_AUDIO);
    if (Mix_OpenAudio(audio_rate, audio_format, audio_channels, audio_buffers) != 0) {
        std::printf("Unable to open audio!\n");
        std::exit(1);
    }
    readMusicDir(musicDir);
    music = nullptr;
    std::printf("done\n");
}

Audio::Audio() : Audio(44100, 4096) {}

Audio::~Audio() {
    // The track must go before the device: closing the mixer would halt it but not free it.
    releaseSong();
    freeList(songList, songListLength);
    Mix_CloseAudio();
    SDL_Quit();
}

void Audio::readMusicDir(char* dir) {
    std::printf("Reading Dir %s\n", dir);
    // There is one track, whatever the directory holds; the directory is not listed.
    freeList(songList, songListLength);
    songList = new char*[1];
    songList[0] = copyOf(listedTrack);
    songListLength = 1;
}

void Audio::playSong(int i) {
    releaseSong();
    currentSong = i;
    current = playedTrack;
    std::printf("playing %s (%d)\n", current, i);
    music = Mix_LoadMUS(current);
    // Installed before playing, so that even a very short track cannot end unnoticed.
    Mix_HookMusicFinished(musicDone);
    // Without a track the mixer refuses to play; that is silence, not an error.
    Mix_PlayMusic(music, 0);
}

int Audio::getNumSongs() {
    return songListLength;
}

char* Audio::getSongTitle(int i) {
    if (i < 0 || i >= songListLength) return nullptr;
    return songList[i];
}

void Audio::stopSong() {
    releaseSong();
}

void Audio::update() {
    if (finished.load()) releaseSong();
}

bool Audio::songFinished() const {
    return finished.load();
}

void Audio::releaseSong() {
    if (music != nullptr) {
        Mix_HaltMusic();
        Mix_FreeMusic(music);
        music = nullptr;
    }
    // Cleared only after the halt: a hook that ran just before it belongs to the track
    // released here, and once halted the mixer calls no hook for it.
    finished.store(false);
}
