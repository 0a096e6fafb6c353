// A method drawn into pictures and written as a page of the technical
// document.
#pragma once

#include <string>

struct mlib_methodtype;
struct ombr_methoddatatype;

// Draws the method for the block into up to three pictures of picture
// group group (saved as BMP files) and sets text to a whole page of them;
// an error result gives a page of its message. text stays empty for
// in-place methods, without a web window or its device context, when the
// pictures cannot be made (999) and when the method answers 1. The
// method's result (999 when the pictures could not be made, -1 when
// nothing ran).
int docs_method_section(const mlib_methodtype* entry, ombr_methoddatatype* block, int group, std::wstring& text);
