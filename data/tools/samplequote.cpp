// samplequote: writes the sample quotation with the program's own quotation
// writer.
//
//   samplequote PROGRAM_FOLDER SOURCE.TAV OUTPUT.TAV
//
// The source is the quotation as qbdatabuild makes it from its text table.
// It is read by the program's quotation reader (with the dictionary
// TAVTAV.DDQ of the program folder), every product row's code is checked
// against the sample catalogue of the folder's data folder as the program
// checks an opened file, and the document is saved as File > Save saves it,
// with the prices the table gives (an opened file's prices are worked out
// anew from cleared list prices, which would leave none). Exits 0 when the output was written;
// otherwise prints the reason (each illegal row named) and exits 1.
#include <windows.h>

#include <stdio.h>

#include <memory>
#include <string>

#include "app_settings.h"
#include "database/velda_access.h"
#include "env/qa_appenv.h"
#include "gwarray.h"
#include "ord_document.h"
#include "ord_file.h"
#include "psel_catalog.h"

namespace {

// The document for the run, released at the end.
class Document {
public:
    Document() : doc_(std::make_unique<ord_documenttype>()) { ord_init(doc_.get()); }
    ~Document() { ord_release(doc_.get()); }
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;
    ord_documenttype* get() { return doc_.get(); }

private:
    std::unique_ptr<ord_documenttype> doc_;
};

// The source read by the program's reader: true when every record read.
bool readSource(const char* source, ord_documenttype* doc)
{
    char ddq[MAX_PATH];
    if (ord_template_path(ddq, sizeof ddq) != 0)
        return false;
    const qb_file_handle db = qbopendatabase(ddq, source, 0);
    if (db < 0)
        return false;
    ord_clear(doc);
    const bool ok = qbcheckindex(db, nullptr, 0) == 0 && ord_read_records(nullptr, doc, db) == 0;
    qbclosedatabase(db);
    return ok && doc->positions.count > 0;
}

// Prints the rows whose codes the catalogue does not accept: true when
// there are none.
bool codesAccepted(ord_documenttype* doc)
{
    gwszarray lines;
    gwptrarray_init(&lines);
    const bool checked = ord_check_codes_lines(doc, &lines) == 0;
    if (!checked)
        fprintf(stderr, "samplequote: the sample catalogue cannot be read\n");
    for (int32_t i = 0; i < lines.count; ++i) {
        char line[400] = "";
        gwszarray_get(&lines, i, line, sizeof line);
        fprintf(stderr, "samplequote: %s\n", line);
    }
    const bool ok = checked && lines.count == 0;
    gwszarray_release(&lines);
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        fprintf(stderr, "usage: samplequote PROGRAM_FOLDER SOURCE.TAV OUTPUT.TAV\n");
        return 2;
    }
    app_settingstype& s = app_settings();
    app_copy_text(s.programfolder, sizeof s.programfolder, argv[1]);
    const std::string data = std::string(argv[1]) + "\\data";
    app_copy_text(s.datafolder, sizeof s.datafolder, data.c_str());
    qa_init_paths("samplequote", s.programfolder, s.datafolder, s.datafolder, "");
    if (psel_catalog_open() != 0) {
        fprintf(stderr, "samplequote: the sample catalogue of %s cannot be opened\n", data.c_str());
        return 1;
    }
    Document doc;
    bool ok = readSource(argv[2], doc.get());
    if (!ok)
        fprintf(stderr, "samplequote: %s cannot be read as a quotation\n", argv[2]);
    ok = ok && codesAccepted(doc.get());
    if (ok) {
        ok = ord_save(nullptr, doc.get(), argv[3]) == 0;
        if (!ok)
            fprintf(stderr, "samplequote: %s cannot be written\n", argv[3]);
    }
    psel_catalog_close();
    return ok ? 0 : 1;
}
