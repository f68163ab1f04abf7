// The background-music component against the real SDL and SDL_mixer, with SDL's dummy audio
// driver standing in for a sound device. Every case runs in a child process: the component
// prints to standard output, ends the process when the device cannot be opened, and starts
// SDL's audio thread, none of which should touch the test runner itself.
#include "audio.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const char TRACK[] = "data/audio/background/ring_waltz.dsd3";
const char LISTED[] = "data/audio/background/ring_waltz.mp3";

const std::string OPENED_DEFAULT =
    "Sound init...\n"
    "Soundrate: 44100 Buffersize:4096\n"
    "Reading Dir data/audio/background\n"
    "done\n";

struct ChildRun {
    int status;       // as reported by waitpid
    std::string out;  // everything the child wrote to standard output
};

// Runs body in a forked child with the given SDL audio driver and its standard output on a
// pipe. The child ends with exit(), which flushes what printf still buffers.
ChildRun runInChild(const char* driver, const std::function<void()>& body) {
    std::fflush(stdout);
    std::fflush(stderr);
    int fds[2];
    if (pipe(fds) != 0) return {-1, "pipe failed"};
    const pid_t pid = fork();
    if (pid < 0) return {-1, "fork failed"};
    if (pid == 0) {
        close(fds[0]);
        dup2(fds[1], STDOUT_FILENO);
        close(fds[1]);
        setenv("SDL_AUDIODRIVER", driver, 1);
        body();
        std::exit(0);
    }
    close(fds[1]);
    std::string out;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n > 0) {
            out.append(buffer, static_cast<size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    close(fds[0]);
    int status = -1;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return {status, out};
}

bool exitedWith(const ChildRun& run, int code) {
    return WIFEXITED(run.status) && WEXITSTATUS(run.status) == code;
}

const char* orNull(const char* text) {
    return text != nullptr ? text : "(null)";
}

void printState(Audio& audio) {
    std::printf("currentSong=%d music=%s playing=%d finished=%d\n", audio.currentSong,
                music != nullptr ? "loaded" : "null", Mix_PlayingMusic(),
                audio.songFinished() ? 1 : 0);
}

TEST(AudioTest, ConstructionOpensTheDeviceAndListsTheOneTrack) {
    const ChildRun run = runInChild("dummy", [] {
        Audio audio;
        std::printf("songs=%d/%d [0]=%s [1]=%s [-1]=%s same=%d\n", audio.songListLength,
                    audio.getNumSongs(), orNull(audio.songList[0]), orNull(audio.getSongTitle(1)),
                    orNull(audio.getSongTitle(-1)),
                    audio.getSongTitle(0) == audio.songList[0] ? 1 : 0);
        std::printf("current=%s\n", orNull(current));
        printState(audio);
        // The directory is only reported: the list is the same one track wherever it points.
        char elsewhere[] = "/nowhere/music";
        audio.readMusicDir(elsewhere);
        std::printf("songs=%d [0]=%s\n", audio.getNumSongs(), orNull(audio.getSongTitle(0)));
    });
    EXPECT_TRUE(exitedWith(run, 0)) << "status " << run.status;
    EXPECT_EQ(run.out, OPENED_DEFAULT + "songs=1/1 [0]=" + LISTED +
                           " [1]=(null) [-1]=(null) same=1\n"
                           "current=(null)\n"
                           "currentSong=-1 music=null playing=0 finished=0\n"
                           "Reading Dir /nowhere/music\n"
                           "songs=1 [0]=" +
                           LISTED + "\n");
}

TEST(AudioTest, DeviceThatCannotOpenEndsTheProcessWithStatusOne) {
    const ChildRun run = runInChild("no-such-driver", [] {
        Audio audio;
        std::printf("still running\n");
    });
    EXPECT_TRUE(exitedWith(run, 1)) << "status " << run.status;
    // The settings are reported before the device is tried.
    EXPECT_EQ(run.out,
              "Sound init...\n"
              "Soundrate: 44100 Buffersize:4096\n"
              "Unable to open audio!\n");
}

TEST(AudioTest, PlaySongLoadsTheFixedTrackWhateverTheIndex) {
    const ChildRun run = runInChild("dummy", [] {
        Audio audio(22050, 1024);
        audio.playSong(5);
        printState(audio);
        std::printf("type=%s\n",
                    music != nullptr && Mix_GetMusicType(music) == MUS_WAV ? "wav" : "other");
        audio.stopSong();
        printState(audio);
    });
    EXPECT_TRUE(exitedWith(run, 0)) << "status " << run.status;
    EXPECT_EQ(run.out, std::string("Sound init...\n"
                                   "Soundrate: 22050 Buffersize:1024\n"
                                   "Reading Dir data/audio/background\n"
                                   "done\n"
                                   "playing ") +
                           TRACK +
                           " (5)\n"
                           "currentSong=5 music=loaded playing=1 finished=0\n"
                           "type=wav\n"
                           // A stopped track has not finished: the hook stays quiet.
                           "currentSong=5 music=null playing=0 finished=0\n");
}

// The hook only marks the track; it stays loaded until the owner releases it.
TEST(AudioTest, PlaybackRunsToTheEndAndTheOwnerReleasesTheTrack) {
    const ChildRun run = runInChild("dummy", [] {
        SDL_AudioSpec wav;
        Uint8* samples = nullptr;
        Uint32 bytes = 0;
        if (SDL_LoadWAV(TRACK, &wav, &samples, &bytes) == nullptr) {
            std::printf("track unreadable: %s\n", SDL_GetError());
            return;
        }
        SDL_FreeWAV(samples);
        const double seconds =
            bytes / static_cast<double>(wav.freq * wav.channels * (wav.format & 0xFF) / 8);

        Audio audio(44100, 1024);
        audio.playSong(0);
        const Uint32 start = SDL_GetTicks();
        while (!audio.songFinished() && SDL_GetTicks() - start < 60000) SDL_Delay(10);
        const double elapsed = (SDL_GetTicks() - start) / 1000.0;
        // The dummy driver consumes sound in real time, less the buffers it takes at once.
        std::printf("played to the end: %s\n",
                    elapsed > seconds - 0.5 ? "yes" : std::to_string(elapsed).c_str());
        printState(audio);
        audio.update();
        printState(audio);
        // Once released, the track can be played again; destruction halts and frees it.
        audio.playSong(1);
        printState(audio);
    });
    EXPECT_TRUE(exitedWith(run, 0)) << "status " << run.status;
    const std::string playing = std::string("playing ") + TRACK;
    EXPECT_EQ(run.out,
              "Sound init...\n"
              "Soundrate: 44100 Buffersize:1024\n"
              "Reading Dir data/audio/background\n"
              "done\n" +
                  playing + " (0)\n" + "done " + playing + "\n" +
                  "played to the end: yes\n"
                  "currentSong=0 music=loaded playing=0 finished=1\n"
                  "currentSong=0 music=null playing=0 finished=0\n" +
                  playing + " (1)\n" + "currentSong=1 music=loaded playing=1 finished=0\n");
}

TEST(AudioTest, MissingTrackPlaysNothingSilently) {
    const ChildRun run = runInChild("dummy", [] {
        char dir[] = "/tmp/quorvel-audio-XXXXXX";
        if (mkdtemp(dir) == nullptr || chdir(dir) != 0) {
            std::printf("no scratch directory\n");
            return;
        }
        {
            Audio audio;
            audio.playSong(0);
            printState(audio);
            SDL_Delay(100);
            audio.update();
            audio.stopSong();
            printState(audio);
        }
        rmdir(dir);
    });
    EXPECT_TRUE(exitedWith(run, 0)) << "status " << run.status;
    EXPECT_EQ(run.out, OPENED_DEFAULT + "playing " + TRACK +
                           " (0)\n"
                           "currentSong=0 music=null playing=0 finished=0\n"
                           "currentSong=0 music=null playing=0 finished=0\n");
}

// The generated tune: readable by SDL's own WAV reader, of a sensible length, audible
// throughout and not clipped.
TEST(AudioTest, GeneratedTrackIsAShortAudibleTune) {
    SDL_AudioSpec wav;
    Uint8* samples = nullptr;
    Uint32 bytes = 0;
    ASSERT_NE(SDL_LoadWAV(TRACK, &wav, &samples, &bytes), nullptr) << SDL_GetError();
    ASSERT_EQ(wav.format, AUDIO_S16LSB);
    const size_t count = bytes / 2;
    const Sint16* pcm = reinterpret_cast<const Sint16*>(samples);
    const size_t frames = count / wav.channels;
    const double seconds = static_cast<double>(frames) / wav.freq;
    EXPECT_GE(seconds, 8.0);
    EXPECT_LE(seconds, 15.0);

    int peak = 0;
    for (size_t n = 0; n < count; ++n) peak = std::max(peak, std::abs(static_cast<int>(pcm[n])));
    EXPECT_GT(peak, 32767 / 4);
    EXPECT_LT(peak, 32767);

    // No stretch of silence before the final fade: every quarter second carries sound.
    const size_t window = static_cast<size_t>(wav.freq / 4) * wav.channels;
    for (size_t from = 0; from + window <= count - 2 * window; from += window) {
        double energy = 0.0;
        for (size_t n = from; n < from + window; ++n) energy += double(pcm[n]) * pcm[n];
        EXPECT_GT(std::sqrt(energy / window), 300.0) << "quiet at " << from / wav.channels;
    }
    SDL_FreeWAV(samples);
}

}  // namespace
