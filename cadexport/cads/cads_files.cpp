/*
 * Keeps the set of CADS text files open between calls and writes them as tab-separated lines.
 * Opening creates them all and writes their header lines; rows are then appended to a file chosen
 * by its index, and closing ends the set. The open handles are one shared table, so only one
 * export folder can be in use at a time. It is all or nothing: if one file cannot be created, none
 * stays open.
 */
#include "cads/cads_files.h"

#include <cstdio>

namespace cads_files_detail {

// The position in the table is the file index used by callers, and the column order must match the
// order of the fields they pass.
struct FileSpec {
    const char* name;
    std::vector<const char*> columns;
};

// The header texts as bytes of Windows-1252 (\xe4 is a-umlaut), whatever
// the encoding of this source.
const FileSpec kFiles[CADS_FILE_COUNT] = {
    {"Paatelaite1.txt", {"Valmistaja", "Tyyppi", "Suunta", "Tulo/poisto", "Heittopituus", "Otsikko"}},
    {"Paatelaite2.txt",
     {"Valmistaja", "Tyyppi", "Koko", "Liit\xe4nt\xe4koko", "Lvinumero1", "Lvinumero2", "Kuvassa", "Symbolityyppi",
      "Symboli", "Karvomin", "Karvomid", "Karvomax", "Dbmin20", "Dbmin25", "Dbmin30", "Dbmin35", "Dbmid20",
      "Dbmid25", "Dbmid30", "Dbmid35", "Dbmax20", "Dbmax25", "Dbmax30", "Dbmax35", "Vaimennus", "Vihje"}},
    {"Palopelti1.txt", {"Valmistaja", "Tyyppi", "Malli", "Otsikko", "Kuvassa"}},
    {"Palopelti2.txt",
     {"Valmistaja", "Tyyppi", "Liit\xe4nt\xe4koko", "Lvinumero1", "Symbolityyppi", "Symboli", "Karvo", "Vihje"}},
    {"Saatolaite1.txt", {"Valmistaja", "Tyyppi", "SP_MP", "Otsikko"}},
    {"Saatolaite2.txt",
     {"Valmistaja", "Tyyppi", "Liit\xe4nt\xe4koko", "Lvinumero1", "Symbolityyppi", "Symboli", "Karvomin", "Karvomid",
      "Karvomax", "Dbmin30", "Dbmin40", "Dbmin50", "Dbmin60", "Dbmid30", "Dbmid40", "Dbmid50", "Dbmid60", "Dbmax30",
      "Dbmax40", "Dbmax50", "Dbmax60", "Korjaus Kokt", "Vihje"}},
};

// Returns a reference so that opening and closing can set the entry; null means not open.
FILE*& file(int i)
{
    static FILE* files[CADS_FILE_COUNT] = {};
    return files[i];
}

} // namespace cads_files_detail

int cads_files_open(const char* folder)
{
    namespace fd = cads_files_detail;
    // Ends an earlier set first, whose handles would otherwise be overwritten and lost.
    cads_files_close();
    bool all = true;
    for (int i = 0; i < CADS_FILE_COUNT && all; ++i) {
        const std::string path = std::string(folder ? folder : "") + "\\" + fd::kFiles[i].name;
        // Mode "wt" empties a file left from an earlier export.
        fd::file(i) = std::fopen(path.c_str(), "wt");
        all = fd::file(i) != nullptr;
    }
    if (!all) {
        cads_files_close();
        return -1;
    }
    for (int i = 0; i < CADS_FILE_COUNT; ++i) {
        const auto& columns = fd::kFiles[i].columns;
        // The header has no tab after its last column, whereas data rows end every field with one.
        for (size_t c = 0; c < columns.size(); ++c)
            std::fprintf(fd::file(i), c + 1 < columns.size() ? "%s\t" : "%s\n", columns[c]);
    }
    return 0;
}

// Entries are reset to null, so closing twice, or after a partly failed opening, does no harm.
void cads_files_close(void)
{
    for (int i = 0; i < CADS_FILE_COUNT; ++i) {
        if (cads_files_detail::file(i))
            std::fclose(cads_files_detail::file(i));
        cads_files_detail::file(i) = nullptr;
    }
}

void cads_files_row(int file, const std::vector<std::string>& fields)
{
    // A row for an unknown or closed file is dropped without an error.
    if (file < 0 || file >= CADS_FILE_COUNT || !cads_files_detail::file(file))
        return;
    FILE* f = cads_files_detail::file(file);
    // Each field is copied, so cleaning it leaves the caller's text unchanged. The number of
    // fields is not compared with the header.
    for (std::string field : fields) {
        // A tab or line end inside a text would shift every later column.
        for (char& c : field)
            if (static_cast<unsigned char>(c) < 32)
                c = ' ';
        std::fprintf(f, "%s\t", field.c_str());
    }
    std::fputs("\n", f);
}
