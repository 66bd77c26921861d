// Model files in memory, for the model-file tests and the fuzzer: a model
// with headless windows, the whole file written to a string and read from
// one.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "model/headless.h"
#include "model/modelfile.h"
#include "modeltest.h"

// A model with a recording reporter and headless monitor windows.
struct FileModel {
    FileModel()
    {
        model.set_reporter(&reporter);
        model.set_display_maker(&maker);
    }
    RecordingReporter reporter;
    HeadlessDisplayMaker maker;
    PhysicsModel model;
};

inline std::string model_file_text(PhysicsModel& model, const ModelFileHead& head)
{
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* f = open_memstream(&buffer, &size);
    write_model_file(f, model, head);
    std::fclose(f);
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}

// fmemopen refuses an empty buffer: an empty text is read as one that has
// been read to its end.
inline int read_model_text(PhysicsModel& model, const std::string& text, ModelFileHead* head)
{
    std::string copy = text + '\0';
    std::FILE* f = fmemopen(&copy[0], text.empty() ? 1 : text.size(), "r");
    if (text.empty())
        std::fgetc(f);
    int status = read_model_file(f, model, head);
    std::fclose(f);
    return status;
}
