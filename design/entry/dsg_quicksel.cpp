// The quick-selection presets of methods 600 to 699.
#include <cctype>
#include <cstring>

#include "combine/qpca_twodamper.h"
#include "entry/dsg_method.h"
#include "entry/dsg_state.h"
#include "language/qlg_message.h"
#include "language/qlg_texts.h"
#include "product/qpcp_record.h"
#include "services/dsg_dialog_services.h"

namespace dsg_quicksel_detail {

// Copies at most size - 1 characters and then writes the last byte, so the field is terminated
// even when the text is cut: the 8-byte setting field keeps seven characters.
void setText(char* field, std::size_t size, const char* text)
{
    std::strncpy(field, text, size - 1);
    field[size - 1] = '\0';
}

// Writes into slot npairs and then raises the count, so it relies on the cleared preset starting
// at 0. The caller must stay within the three slots; the rows below add two at most.
void addPair(dsg_qselpresettype* p, const char* key, const char* value)
{
    setText(p->pairs[p->npairs].key, sizeof p->pairs[0].key, key);
    setText(p->pairs[p->npairs].value, sizeof p->pairs[0].value, value);
    ++p->npairs;
}

} // namespace dsg_quicksel_detail

int16_t dsg_qsel_preset_fill(int16_t method, const char* code, dsg_qselpresettype* p)
{
    namespace qd = dsg_quicksel_detail;
    // Cleared ahead of the switch, so a number without a row leaves an empty preset. kind is not
    // reset here: only row 30 writes it, and the other rows keep what the record held on entry.
    std::memset(p, 0, sizeof *p);
    dsg_st.flowmode = 0;
    const char* cls = nullptr;
    switch (method - 600) {
    case 0:
        cls = "MEZ";
        p->flag_a = 1;
        qd::setText(p->preset, sizeof p->preset, "J=R4");
        break;
    case 1:
        cls = "MEZ";
        p->flag_a = 1;
        qd::setText(p->preset, sizeof p->preset, "J=R4");
        qd::setText(p->setting, sizeof p->setting, "J=E");
        p->mode = 2;
        break;
    case 2:
        cls = "MEZ";
        qd::setText(p->setting, sizeof p->setting, "M=E");
        p->mode = 2;
        qd::addPair(p, "J", "R4");
        qd::addPair(p, "AT", "N");
        break;
    case 3:
    case 4:
    case 5: {
        static const char* const kSettings[] = {"S=E", "C=R", "S=B"};
        cls = "MEZ";
        p->flag_a = 1;
        // The three case labels hold the index between 0 and 2; method 604 picks entry 1, C=R.
        qd::setText(p->setting, sizeof p->setting, kSettings[method - 603]);
        p->mode = 2;
        break;
    }
    case 6:
        cls = "MEZ";
        p->flag_b = 1;
        qd::setText(p->setting, sizeof p->setting, "M=E");
        p->mode = 2;
        break;
    case 10:
        cls = "WUN";
        p->flag_a = 1;
        dsg_st.flowmode = 1;
        break;
    case 20:
    case 21:
    case 22:
    case 23: {
        // Length presets: the first for products whose parameter C is flagged.
        static const char* const kFlagged[] = {"C=L-13", "C=L-25", "C=L-9"};
        static const char* const kPlain[] = {"C=L-300", "C=L-600", "C=L-200"};
        cls = "NEJ";
        if (method != 620) {
            const int i = method - 621;
            // 622 gives index 1: C=L-25 for a flagged product, else C=L-600. A code that cannot be
            // read from the catalogue counts as not flagged.
            const char* length = dsg_param_c_flag(code) ? kFlagged[i] : kPlain[i];
            qd::setText(p->preset, sizeof p->preset, length);
            qd::setText(p->preset2, sizeof p->preset2, length);
        }
        // The empty value still takes a slot, so npairs ends at 2 for 620 to 623.
        qd::addPair(p, "FD", "");
        qd::addPair(p, "LV", "N");
        break;
    }
    case 30:
        cls = "QEW";
        dsg_st.kind = DSG_KIND_QUICKSEL_320;
        break;
    case 40:
        cls = "QUN";
        p->mode = 1;
        break;
    default:
        return 0;
    }
    // Copies four bytes, so each class literal needs exactly three characters before its zero.
    std::memcpy(dsg_st.tdclass, cls, DSG_CLASS_SIZE);
    return 1;
}

int16_t dsg_quicksel_preset(ombr_methoddatatype* block)
{
    char code[DSG_CODE_SIZE];
    dsg_code_copy(code, block->productcode);
    dsg_qselpresettype preset;
    // The row comes first because the two-damper test below reads the class it sets. On refusal
    // the record's code is still untouched.
    if (!dsg_qsel_preset_fill(block->method, code, &preset)) {
        qlg_gwmsg_info(block->parent, 1981, "Invalid function number");
        return 999;
    }
    std::memcpy(dsg_st.code, code, DSG_CODE_SIZE);
    dsg_st.twodampers = qpca_has_two_dampers(dsg_st.dbh, dsg_st.tdclass, dsg_st.code, dsg_st.params);
    // The record must arrive with kind cleared, or a number other than 630 could end up in this
    // dialog.
    if (dsg_st.kind == DSG_KIND_QUICKSEL_320)
        return qsel_dlg_320(block);
    return qsel_beams_dlg(block, &preset);
}

int16_t dsg_param_c_flag(const char* code)
{
    char buf[DSG_CODE_SIZE];
    dsg_code_copy(buf, code);
    qpcptype product;
    qpcp_init(&product);
    int16_t flagged = 0;
    if (qpcp_read_fullcode(buf, &product, static_cast<short>(qlg_get_language_id())) == 0) {
        for (int32_t i = 0; i < product.params.count; ++i) {
            qpcpartype par;
            if (gwarray_get(&product.params, i, &par) != 0)
                break;
            // Matches c or C, but only as a complete one-character name. The cast is needed
            // because toupper is undefined for negative char values. The first match ends the
            // search.
            if (std::toupper(static_cast<unsigned char>(par.name[0])) == 'C' && par.name[1] == '\0') {
                flagged = par.flag1 == '1';
                break;
            }
        }
    }
    qpcp_release(&product);
    return flagged;
}
