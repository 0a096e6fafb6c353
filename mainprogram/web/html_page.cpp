// The HTML writer: page head, paragraphs, page end and the page files.
#include "html_page.h"

#include <windows.h>

#include <vector>

#include "memo/qa_findfile.h"
#include "downloads/qa_netsettings.h"

namespace html_page_detail {

// Shared by html_page_head and html_page_end, which append paths starting with "/", so the host
// carries no trailing slash.
std::wstring g_web_host = L"https://web.tav.invalid";

// The temporary folder with its trailing separator; false when the system
// reports none or the folder is not there.
bool temp_folder(std::string& out)
{
    char path[MAX_PATH + 1] = "";
    const DWORD n = GetTempPathA(sizeof path, path);
    // GetTempPathA returns the needed size when the buffer is too small, so a result above
    // MAX_PATH means that path was not filled in.
    if (n == 0 || n > MAX_PATH)
        return false;
    // GetTempPathA does not check that the folder exists, so its attributes are asked for
    // separately.
    const DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    out = path;
    return true;
}

// Fills out, which must hold HTML_PATH_SIZE characters, from a format that takes the folder first
// and then, if it wants them, the two numbers. A format without %d simply leaves the numbers
// unused. Folder "C:\T\" with group 2 and picture 5 gives "C:\T\Tav_Method_2_5.bmp" for the bitmap
// format.
int form_temp_name(char* out, const char* format, int group, int picture)
{
    out[0] = '\0';
    std::string folder;
    if (!temp_folder(folder))
        return -1;
    const int n = snprintf(out, HTML_PATH_SIZE, format, folder.c_str(), group, picture);
    // snprintf returns the full length it needed, so n >= HTML_PATH_SIZE means the name was cut.
    // It is emptied rather than left pointing at a different file.
    if (n < 0 || n >= HTML_PATH_SIZE) {
        out[0] = '\0';
        return -1;
    }
    return 0;
}

std::wstring ansi_to_wide(const char* text)
{
    if (!text || !*text)
        return std::wstring();
    // With -1 as the length the count includes the terminating null: "abc" gives n = 4, and the
    // final resize trims the string to 3 characters.
    const int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    std::wstring wide(static_cast<size_t>(n > 0 ? n : 1), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, &wide[0], n);
    wide.resize(wcslen(wide.c_str()));
    return wide;
}

std::wstring found_file(const char* name)
{
    char path[300] = "";
    // Only a result of 1 counts as found; callers take the empty string as a sign to leave the
    // link out.
    return qa_findfile(path, name, 0) == 1 ? ansi_to_wide(path) : std::wstring();
}

} // namespace html_page_detail

int html_method_file(char* out)
{
    return html_page_detail::form_temp_name(out, "%sTav_Method.html", 0, 0);
}

int html_bitmap_file(char* out, int group, int picture)
{
    return html_page_detail::form_temp_name(out, "%sTav_Method_%d_%d.bmp", group, picture);
}

int html_data_sheet_file(char* out)
{
    return html_page_detail::form_temp_name(out, "%sTav_product_data_sheet.html", 0, 0);
}

const std::wstring& html_web_host()
{
    // The reference is to the shared string itself, so a later html_set_web_host changes what its
    // holder sees.
    return html_page_detail::g_web_host;
}

void html_set_web_host(const wchar_t* host)
{
    // A null host becomes an empty one, which leaves links such as "/tav/main.css".
    html_page_detail::g_web_host = host ? host : L"";
}

int html_page_head(std::wstring& text)
{
    namespace d = html_page_detail;
    text += L"<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
            L"\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\n";
    text += L"<html xmlns=\"http://www.w3.org/1999/xhtml\">\n";
    text += L"<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n";
    text += L"<META NAME=\"KeyWords\" CONTENT=\"TAV\">\n";
    text += L"<HEAD>\n";
    text += L"<TITLE>Tav method</TITLE>\n";
    int status = 0;
    if (qa_is_net_offline()) {
        // Offline the status counts the missing style sheets: it starts at -2 and each one found
        // adds 1, so both give 0, one gives -1 and none gives -2. Online it stays 0, as the links
        // are written without a check.
        status = -2;
        const std::wstring main = d::found_file("main.css");
        if (!main.empty()) {
            text += L"<LINK REL=\"stylesheet\" TYPE=\"text/css\" HREF=\"" + main + L"\"/>\n";
            ++status;
        }
        const std::wstring print = d::found_file("print.css");
        if (!print.empty()) {
            text += L"<LINK REL=\"stylesheet\" type=\"text/css\" media=\"print\" href=\"" + print + L"\"/>\n";
            ++status;
        }
    } else {
        const std::wstring& host = d::g_web_host;
        text += L"<LINK REL=\"stylesheet\" type=\"text/css\" href=\"" + host + L"/tav/main.css\" />\n";
        text += L"<LINK REL=\"stylesheet\" type=\"text/css\" media=\"print\" href=\"" + host + L"/tav/print.css\" />\n";
    }
    // Defines the classes used by html_image_par and html_error_par inside the page, so they do
    // not depend on the linked style sheets.
    html_style_block(text);
    text += L"</HEAD>\n";
    text += L"<BODY>\n";
    return status;
}

void html_style_block(std::wstring& text)
{
    text += L"<style type=\"text/css\">\n";
    text += L".TavCenteredImage\n";
    text += L"  {text-align:center; margin-top:0px; margin-bottom:0px; padding:0px}\n";
    text += L"</style>\n";
    text += L"<style type=\"text/css\">\n";
    text += L".TavErrorText\n";
    text += L"  {text-align:center; margin-top:100px; margin-bottom:0px; padding:0px; color:red; font-size: 20pt}\n";
    text += L"</style>\n";
}

void html_image_par(std::wstring& text, const char* picturePath)
{
    text += L"<p class=\"TavCenteredImage\">\n";
    text += L"<IMG SRC=\"" + html_page_detail::ansi_to_wide(picturePath) + L"\" width=\"600px\"><BR>\n";
    text += L"</p>\n";
}

void html_error_par(std::wstring& text, const char* message)
{
    // The temporary wide string lives until the call returns, so passing its c_str() is valid. A
    // null message arrives as an empty text.
    html_error_par(text, html_page_detail::ansi_to_wide(message).c_str());
}

void html_error_par(std::wstring& text, const wchar_t* message)
{
    text += L"<p class=\"TavErrorText\">\n";
    text += message ? message : L"";
    text += L"<BR>\n";
    text += L"</p>";
}

void html_page_break(std::wstring& text)
{
    // The break carries its own carriage return for pages assembled in
    // memory; in a page file its line feed gains one more, as text mode would.
    text += L"<p style=\"page-break-after: always\">&nbsp</p>\r\n";
}

void html_page_end(std::wstring& text, int status)
{
    // The status is the one html_page_head returned: the footer logo appears only when no style
    // sheet was missing, and offline only if its file is found too.
    if (status == 0) {
        std::wstring logo;
        if (qa_is_net_offline())
            logo = html_page_detail::found_file("logo_arvela.gif");
        else
            logo = html_page_detail::g_web_host + L"/tav/logo_arvela.gif";
        if (!logo.empty())
            text += L"<div class=\"printfooter\"><img class=\"imgtest\" src=\"" + logo + L"\" border=\"0\"></div>\n";
    }
    text += L"</BODY>\n";
    text += L"</HTML>";
}

HtmlPageFile::~HtmlPageFile()
{
    // The object owns the open file, and closing it flushes what write left buffered.
    // html_create_file constructs it only with a non-null file.
    fclose(file_);
}

void HtmlPageFile::write(const std::wstring& text)
{
    std::wstring lines;
    lines.reserve(text.size() + text.size() / 16);
    for (wchar_t c : text) {
        // The file is open in binary mode, so line ends are expanded here: "a\nb" grows from 3 to
        // 4 characters.
        if (c == L'\n')
            lines += L'\r';
        lines += c;
    }
    if (lines.empty())
        return;
    // The first call only measures the UTF-8 size and the second converts. The explicit length
    // keeps a terminating null out of the file.
    const int n = WideCharToMultiByte(CP_UTF8, 0, lines.data(), static_cast<int>(lines.size()), nullptr, 0,
                                      nullptr, nullptr);
    if (n <= 0)
        return;
    std::vector<char> bytes(static_cast<size_t>(n));
    WideCharToMultiByte(CP_UTF8, 0, lines.data(), static_cast<int>(lines.size()), bytes.data(), n, nullptr, nullptr);
    fwrite(bytes.data(), 1, bytes.size(), file_);
}

html_page html_create_file(const char* path)
{
    FILE* file = path ? fopen(path, "wb") : nullptr;
    if (!file)
        return nullptr;
    // The mark must be the first bytes of the file; it announces the UTF-8 that write produces and
    // the page head declares.
    static const unsigned char kByteOrderMark[] = {0xEF, 0xBB, 0xBF};
    fwrite(kByteOrderMark, 1, sizeof kByteOrderMark, file);
    return html_page(new HtmlPageFile(file));
}

// Creates the file and writes the page head. The caller keeps the status for html_close_page; it
// may pass null for it, and it is left untouched when the file cannot be made.
html_page html_open_page(const char* path, int* status)
{
    html_page page = html_create_file(path);
    if (!page)
        return nullptr;
    std::wstring head;
    const int s = html_page_head(head);
    page->write(head);
    if (status)
        *status = s;
    return page;
}

void html_write_image(HtmlPageFile& page, const char* picturePath)
{
    std::wstring text;
    html_image_par(text, picturePath);
    page.write(text);
}

void html_write_error(HtmlPageFile& page, const char* message)
{
    std::wstring text;
    html_error_par(text, message);
    page.write(text);
}

void html_write_page_break(HtmlPageFile& page)
{
    std::wstring text;
    html_page_break(text);
    page.write(text);
}

void html_close_page(html_page page, int status)
{
    // A null page is accepted, so the result of a failed html_open_page can be passed on
    // unchecked.
    if (!page)
        return;
    std::wstring text;
    html_page_end(text, status);
    page->write(text);
}
