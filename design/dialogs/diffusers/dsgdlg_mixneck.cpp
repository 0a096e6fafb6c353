// The neck size of a product in its code and parameter text.
#include "dialogs/diffusers/dsgdlg_mixing.h"

#include <cstring>
#include <string>

#include "entry/dsg_state.h"
#include "params/dsg_codes.h"

// Replaces the neck size in the product code and in the matching entry of the '|' separated
// parameter text. Both new strings are built aside and copied back only when both fit, so a -1
// leaves code and params as they were.
int dsgdlg_neck_rewrite(char* code, char* params, const dsgdlg_necktype* neck, const char* value)
{
    if (neck->param_item < 0 || value == nullptr || value[0] == '\0')
        return -1;
    std::string text;
    int item = 0;
    bool replaced = false;
    for (const char* p = params;; ++p) {
        if (*p == '|' || *p == '\0') {
            // Items count from zero: in "S=S|D=100|W=300" item 1 is "D=100", and its old
            // characters are skipped while the separators are copied.
            if (item == neck->param_item) {
                text += neck->name;
                text += '=';
                text += value;
                replaced = true;
            }
            if (*p == '\0')
                break;
            text += *p;
            ++item;
        } else if (item != neck->param_item) {
            text += *p;
        }
    }
    if (!replaced || text.size() + 1 > DSG_PARAMS_SIZE)
        return -1;
    char new_code[DSG_CODE_SIZE];
    std::memcpy(new_code, code, sizeof new_code);
    new_code[DSG_CODE_SIZE - 1] = '\0';
    if (dsg_code_set_part(new_code, neck->code_part, value) != 0)
        return -1;
    std::memcpy(code, new_code, sizeof new_code);
    std::memcpy(params, text.c_str(), text.size() + 1);
    return 0;
}
