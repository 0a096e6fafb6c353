// Design data between an order row's parameter text and the method call
// block: the design text, "|" and the drawing text, each whole.
#include "psel_rowdata.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "designdata/qa_designdata.h"
#include "grp_glue.h"
#include "gwdate.h"
#include "ord_row.h"
#include "room/qa_default_room.h"

namespace psel_rowdata_detail {

// True when the text holds a panel group key "PNB" with a value.
bool has_panel_group(const char* text)
{
    // A key counts only at the start of the text or right after "|", and only with something
    // behind the equals sign. "A=1|PNB=7" gives true, while "XPNB=7" and "PNB=|A=1" do not.
    // Stepping on by 4 skips the key just tested, so the search ends.
    for (const char* p = text; (p = std::strstr(p, "PNB=")) != nullptr; p += 4)
        if ((p == text || p[-1] == '|') && p[4] != '\0' && p[4] != '|')
            return true;
    return false;
}

} // namespace psel_rowdata_detail

int psel_method_data_to_row(const ombr_methoddatatype* block, ord_rowtype* row)
{
    std::string design(PSEL_DESIGN_TEXT_SIZE, '\0');
    std::string drawing(PSEL_DESIGN_TEXT_SIZE, '\0');
    qa_drawingdata copy;
    // The writer works on a copy, so the caller's const block is not touched.
    std::memcpy(&copy, &block->drawing, sizeof copy);
    qa_varbuf_write_drawingdata(&copy, &drawing[0], PSEL_DESIGN_TEXT_SIZE);
    // A failed design text is dropped whole, and the drawing text is still stored on its own.
    if (qa_varbuf_write_designdata(block, &design[0], PSEL_DESIGN_TEXT_SIZE) != 0)
        design[0] = '\0';
    // Both strings are cut at their first zero character; otherwise the padding would stand
    // between the design text and the "|".
    design.resize(std::strlen(design.c_str()));
    drawing.resize(std::strlen(drawing.c_str()));
    std::string text = design;
    if (!design.empty() && !drawing.empty())
        text += "|";
    text += drawing;
    if (text.empty())
        return 0;
    ord_row_set_partext(row, text.c_str());
    return 1;
}

int psel_method_data_read_text(const ord_rowtype* row, ombr_methoddatatype* block)
{
    if (!row->partext || !row->partext[0])
        return 0;
    qa_drawingdata drawing;
    qa_varbuf_read_drawingdata(&drawing, row->code[0], row->partext);
    std::memcpy(&block->drawing, &drawing, sizeof drawing);
    return qa_varbuf_read_designdata(block, row->partext);
}

int psel_method_data_from_row(const ord_rowtype* row, ombr_methoddatatype* block, int32_t posIndex, int32_t rowIndex)
{
    const char* text = row->partext ? row->partext : "";
    // With either index negative, even a panel group's row is read as a single product from its
    // own text.
    if (posIndex >= 0 && rowIndex >= 0 && psel_rowdata_detail::has_panel_group(text))
        return grp_panel_group_to_block(block, posIndex, rowIndex);
    std::snprintf(block->productcode, sizeof block->productcode, "%s", row->code[0]);
    // Only the room is replaced by the default here; drawing data already read from the text stay
    // in the block.
    if (!psel_method_data_read_text(row, block)) {
        dsg_roomdatatype room;
        qa_get_default_room(&room);
        std::memcpy(&block->room, &room, sizeof room);
    }
    return 0;
}

void psel_model_cache_set(qa_drawingdata* drawing, const char* productcode)
{
    if (!drawing->ppr[0] || std::strcmp(drawing->ppr, productcode) != 0)
        std::snprintf(drawing->ppr, sizeof drawing->ppr, "%s", productcode);
    // Year 0 marks an unset date; a date already there is kept.
    if (drawing->pda.year == 0)
        gwdate_today(&drawing->pda);
}
