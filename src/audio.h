// Background music on SDL_mixer: opens the audio device, keeps the track list, plays one
// track and releases it once the mixer reports that it has finished.
#pragma once

#include <SDL_mixer.h>

class Audio {
public:
    char** songList;     // owned array of owned track paths
    int songListLength;  // entries in songList
    int currentSong;     // index given to the last playSong, -1 before the first

    // Opens the device with 16-bit stereo samples; ends the process if it cannot.
    Audio(int audio_rate, int audio_buffers);
    Audio();
    ~Audio();

    void readMusicDir(char* dir);
    void playSong(int i);
    int getNumSongs();
    // The list entry, or null outside the list.
    char* getSongTitle(int i);
    // Halts and releases the current track, if any.
    void stopSong();

    // Releases a track the mixer has reported as finished. The owner calls this from its
    // own thread (each frame, say); playSong, stopSong and the destructor do it as well.
    void update();
    // True from the moment the finished hook has run until the track has been released.
    bool songFinished() const;

private:
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;
    void releaseSong();
};

// The mixer's music-finished hook. It runs on the mixer's audio thread, so it only reports
// and marks the track; the release happens later on the owner's thread.
void musicDone();

// The loaded track (null when none) and the path being played (null before the first
// playSong); shared by the component and its hook.
extern Mix_Music* music;
extern char* current;
