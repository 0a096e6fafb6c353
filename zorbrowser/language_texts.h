// The texts the control shows a user, by the program's language text
// numbers: in the program's language when the program has its language
// texts in the process (TavApi.dll), else in English.
#pragma once

#include <string>

namespace zorbrowser_texts {

enum TextNumber {
    kSimplifiedNote = 1960,  // above a page shown within the bounds
    kShellAsks = 1961,       // the question before another program opens a link: its first line
    kShellConfirm = 1962,    // and its last
    kTransferLoading = 1963, // the box of a slow transfer: above the address
    kTransferReceived = 1964,
    kTransferCancel = 1965,
    kCannotShow = 1966,      // the error page's heading
    kNotFound = 1967,        // a page the program asked for and did not find
    kNamedNotFound = 1968,   // the same, naming the page in place of %s
};

// The language text, or the English one when there is none.
std::wstring text(TextNumber number, const wchar_t* english);

} // namespace zorbrowser_texts
