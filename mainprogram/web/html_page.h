// The HTML writer that every generated page of the program uses: the page
// head with its style sheets, picture and error paragraphs, page breaks, the
// page end with its print footer, and the names of the temporary files the
// pages and their pictures live in.
#pragma once

#include <stdio.h>

#include <memory>
#include <string>

enum { HTML_PATH_SIZE = 600 };

// The temporary file names, formed in the system's temporary folder (with
// its trailing separator): out holds at least HTML_PATH_SIZE characters.
// 0; -1 with out empty when there is no temporary folder (none reported,
// or the folder reported does not exist).
int html_method_file(char* out);
int html_bitmap_file(char* out, int group, int picture);
int html_data_sheet_file(char* out);

// The maker's web host the online style sheets and logo are fetched from
// (no trailing "/").
const std::wstring& html_web_host();
void html_set_web_host(const wchar_t* host);

// Text builders: each appends its part to text. html_page_head returns the
// page style status: 0 when both style sheets are linked (always online),
// -1 when one local sheet is missing, -2 when both are.
int html_page_head(std::wstring& text);
void html_style_block(std::wstring& text);
void html_image_par(std::wstring& text, const char* picturePath);
void html_error_par(std::wstring& text, const char* message);
void html_error_par(std::wstring& text, const wchar_t* message);
void html_page_break(std::wstring& text);
// The print footer only when status is 0 (and, offline, the logo is found).
void html_page_end(std::wstring& text, int status);

// A page file being written: UTF-8 with a byte-order mark, every line feed
// written as carriage return and line feed, whatever the C runtime does with
// text modes.
class HtmlPageFile {
public:
    explicit HtmlPageFile(FILE* file) : file_(file) {}
    ~HtmlPageFile();
    HtmlPageFile(const HtmlPageFile&) = delete;
    HtmlPageFile& operator=(const HtmlPageFile&) = delete;
    void write(const std::wstring& text);

private:
    FILE* file_;
};
using html_page = std::unique_ptr<HtmlPageFile>;

// Creates (or truncates) a page file with its byte-order mark and nothing
// else; null when it cannot be created.
html_page html_create_file(const char* path);
// Creates (or truncates) the page file and writes its head; status gets the
// page style status. Null, with nothing written, when the file cannot be
// created.
html_page html_open_page(const char* path, int* status);
void html_write_image(HtmlPageFile& page, const char* picturePath);
void html_write_error(HtmlPageFile& page, const char* message);
void html_write_page_break(HtmlPageFile& page);
// Writes the page end and closes the file.
void html_close_page(html_page page, int status);
