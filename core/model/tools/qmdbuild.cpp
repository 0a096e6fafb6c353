// qmdbuild: makes a model file from a text description (see qmd_builder.h for the statements).
//
//   qmdbuild DESCRIPTION.txt OUTPUT.qmd
//
// Exits 0 when the file was written; otherwise prints the reason ("DESCRIPTION:LINE: reason" for a
// statement that does not read) and writes nothing.
#include <cstdio>
#include <cwchar>
#include <fstream>
#include <iterator>
#include <string>

#include "qmd_builder.h"

int wmain(int argc, wchar_t** argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: qmdbuild DESCRIPTION.txt OUTPUT.qmd\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        fprintf(stderr, "cannot read %ls\n", argv[1]);
        return 1;
    }
    std::string description((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    qmdtest::QmdBuilder builder;
    std::string message;
    if (!builder.parse(description, &message)) {
        fprintf(stderr, "%ls:%s\n", argv[1], message.c_str());
        return 1;
    }
    qmdtest::Bytes bytes = builder.build();
    if (bytes.empty()) {
        fprintf(stderr, "the database refused a record\n");
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        // No half-written model stays behind.
        _wremove(argv[2]);
        fprintf(stderr, "cannot write %ls\n", argv[2]);
        return 1;
    }
    return 0;
}
