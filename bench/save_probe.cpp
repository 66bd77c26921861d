// The saving half of bench/save-kill.sh: loads one or two model files and
// saves them, in turn, over TARGET through the program's saver, COUNT times
// or until it is killed. Prints nothing unless a save fails (status 1).
//
//   save_probe TARGET MODEL [MODEL2] [--named] [--count N]
//
// --named saves without the file system's unnamed temporary files, as on a
// file system that has none.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "model/headless.h"
#include "model/modelfile.h"
#include "model/phymodel.h"
#include "platform/files.h"
#include "platform/filesave.h"

namespace {

struct LoadedModel {
    HeadlessDisplayMaker maker;
    PhysicsModel model;
    ModelFileHead head = {{150, 50, 350, 390}, {10, 10, 120, 350}};
};

} // namespace

int main(int argc, char** argv)
{
    const char* target = nullptr;
    std::vector<std::unique_ptr<LoadedModel>> models;
    long count = -1;
    for (int k = 1; k < argc; ++k) {
        if (std::strcmp(argv[k], "--named") == 0) {
            file_save_allow_unnamed(0);
        } else if (std::strcmp(argv[k], "--count") == 0 && k + 1 < argc) {
            count = std::atol(argv[++k]);
        } else if (!target) {
            target = argv[k];
        } else {
            models.emplace_back(new LoadedModel);
            LoadedModel& m = *models.back();
            m.model.set_display_maker(&m.maker);
            if (load_model_file(argv[k], m.model, &m.head, file_open_regular) != MODEL_FILE_READ) {
                std::fprintf(stderr, "save_probe: cannot load %s\n", argv[k]);
                return 2;
            }
        }
    }
    if (!target || models.empty()) {
        std::fputs("usage: save_probe TARGET MODEL [MODEL2] [--named] [--count N]\n", stderr);
        return 2;
    }
    set_model_file_saver(file_save);
    for (long n = 0; count < 0 || n < count; ++n) {
        LoadedModel& m = *models[static_cast<size_t>(n) % models.size()];
        ModelSaveStatus status = save_model_file(target, m.model, m.head);
        if (status != MODEL_FILE_SAVED) {
            std::fprintf(stderr, "save_probe: not saved (ModelSaveStatus %d)\n", status);
            return 1;
        }
    }
    return 0;
}
