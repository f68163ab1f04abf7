// Measures loading the whole data set as the program does at start-up: the twelve piece
// models (with their textures), the skyboxes of the four worlds, the board's overlay and
// sphere map, the menu font and the smoke sprites. The caches are process-wide, so each
// run is a fresh child process with its own GL window; prints every run and the median.
// Usage: startup_load_bench [RUNS]   (run from the build directory, under X or Xvfb)
#include <GL/glut.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

#include "bench_stats.h"
#include "gltga.h"
#include "mlkLoad.h"
#include "tgaload.h"

namespace {

char* s(const char* text) {
    return const_cast<char*>(text);
}

struct Times {
    double total, models, skyboxes;
};

Times loadEverything() {
    int argc = 1;
    char* argv[] = {s("bench"), nullptr};
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowSize(640, 480);
    glutCreateWindow("bench");
    glFinish();

    const double start = bench::now();
    const char* pieces[] = {"bauer", "springer", "turm", "laeufer", "dame", "koenig"};
    for (const char* colour : {"white", "black"})
        for (const char* piece : pieces) {
            char path[64];
            std::snprintf(path, sizeof path, "data/%s-%s.txt", piece, colour);
            unsigned int list = 0;
            mlkLoad(list, path);
        }
    const char* faces[] = {
        "data/worlds/default/sky-sky.tga",      "data/worlds/default/sky-sea.tga",
        "data/worlds/default/sky-left.tga",     "data/worlds/default/sky-right.tga",
        "data/worlds/default/sky-front.tga",    "data/worlds/default/sky-back.tga",
        "data/worlds/team/sky-sky.tga",         "data/worlds/team/sky-sea.tga",
        "data/worlds/team/sky-right.tga",       "data/worlds/team/sky-left.tga",
        "data/worlds/team/sky-front.tga",       "data/worlds/team/sky-back.tga",
        "data/worlds/valley/Top01.tga",         "data/worlds/valley/Bottom01.tga",
        "data/worlds/valley/Left01.tga",        "data/worlds/valley/Right01.tga",
        "data/worlds/valley/Front01.tga",       "data/worlds/valley/Back01.tga",
        "data/worlds/livingRoom/sky-sky.tga",   "data/worlds/livingRoom/sky-sea.tga",
        "data/worlds/livingRoom/sky-right.tga", "data/worlds/livingRoom/sky-left.tga",
        "data/worlds/livingRoom/sky-front.tga", "data/worlds/livingRoom/sky-back.tga",
    };
    const double modelsDone = bench::now();
    for (const char* face : faces) tgaLoadAndBind(s(face), tgaFREE_DATA);
    const double skyboxesDone = bench::now();
    tgaLoadAndBind(s("data/2nd_texture.tga"), tgaGREY_ALPHA);
    tgaLoadAndBind(s("data/worlds/default/sky-sky.tga"), tgaGREY_ALPHA);
    image_t font;
    tgaLoad(s("data/ascii-glow.tga"), &font, tgaNO_UPLOAD | tgaGREY_ALPHA);
    tgaFlipImageData(&font);
    // Four fires, each reading the three sprite files into textures of its own.
    for (int fire = 0; fire < 4; ++fire)
        for (const char* sprite :
             {"data/worlds/livingRoom/smoke01.tga", "data/worlds/livingRoom/smoke02.tga",
              "data/worlds/livingRoom/smoke03.tga"}) {
            glTga_t image;
            const int id = image.GenId();
            image.Load(s(sprite), id, 0);
            image.Upload(1);
        }
    glFinish();
    const double end = bench::now();
    tgaFree(&font);
    return {(end - start) * 1000, (modelsDone - start) * 1000, (skyboxesDone - modelsDone) * 1000};
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    std::vector<double> ms, models, skyboxes;
    for (int r = 0; r < runs; ++r) {
        int fds[2];
        if (pipe(fds) != 0) return 1;
        std::fflush(stdout);
        const pid_t child = fork();
        if (child == 0) {
            close(fds[0]);
            // The loaders' own progress lines are not part of the figures.
            if (!freopen("/dev/null", "w", stdout)) _exit(1);
            const Times t = loadEverything();
            if (write(fds[1], &t, sizeof t) != ssize_t(sizeof t)) _exit(1);
            _exit(0);
        }
        close(fds[1]);
        Times t{};
        const bool got = read(fds[0], &t, sizeof t) == ssize_t(sizeof t);
        close(fds[0]);
        int status = 0;
        waitpid(child, &status, 0);
        if (!got || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "run %d failed\n", r + 1);
            return 1;
        }
        std::printf("run %d: %.1f ms (models %.1f, skyboxes %.1f, the rest %.1f)\n", r + 1, t.total,
                    t.models, t.skyboxes, t.total - t.models - t.skyboxes);
        ms.push_back(t.total);
        models.push_back(t.models);
        skyboxes.push_back(t.skyboxes);
    }
    using bench::median;
    std::printf("median of the parts: models %.1f ms, skyboxes %.1f ms\n", median(models),
                median(skyboxes));
    std::sort(ms.begin(), ms.end());
    std::printf("start-up data load: median %.1f ms, min %.1f ms, max %.1f ms over %d runs\n",
                ms[ms.size() / 2], ms.front(), ms.back(), runs);
    return 0;
}
