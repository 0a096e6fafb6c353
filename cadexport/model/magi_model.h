// CMagiModel: the product model that goes with a product to MagiCAD or
// Revit. It names the model after the product, loads the model or its file
// bytes when first asked, turns product parameters into model parameter
// text and answers the geometric questions of the insertion.
#pragma once

#include <windows.h>

#include <oleauto.h>
#include <stdint.h>

#include "base/cadfamily_records.h"
#include "base/wsz.h"
#include "database/velda.h"
#include "gwarray.h"
#include "geometry/kernel/gm_point.h"
#include "model/classes/pyrrin.h"
#include "ombr_methoddata.h"

enum {
    MAGI_MODEL_NAME_SIZE = 81,
    MAGI_PARAM_FIELD_MAX = 19,   // one "name=value" field of a parameter text
    MAGI_PARAM_NAME_MAX = 9,
    MAGI_PARAM_VALUE_MAX = 9,
};

class CMagiModel : public CPyrrin {
public:
    CMagiModel();
    CMagiModel(const char* code, const char* plenumcode, const char* modelname, bool message);
    ~CMagiModel();
    CMagiModel(const CMagiModel&) = delete;
    CMagiModel& operator=(const CMagiModel&) = delete;

    // Drops the model, the file bytes and the hex text.
    void release();
    // Names the model after the product: the given model name cut at its
    // first ".", else "arvela_adevice_" and the code's first three
    // characters, with "_" and the plenum's first three when there is one;
    // upper case. A new name releases what was loaded.
    void setup(const char* code, const char* plenumcode, const char* modelname, bool message);
    void set_name(const char* name);
    void set_hood_capture_name(const char* code);
    void set_hood_supply_name(const char* code);
    const char* name() const { return m_name; }
    bool read_failed() const { return m_readFailed; }

    // The model, read from "<name>.qmd" when first asked; null when it cannot be read.
    qm_handle model();
    // The model with the ";"-separated "name=value" fields set, recalculated.
    qm_handle model_with_params(const char* text);
    // The file bytes, read when first asked; null (with a message when the
    // message flag is on) when the file cannot be read.
    const void* stream(HWND owner);
    int32_t stream_length() const { return m_streamLength; }
    // The file bytes as upper-case hexadecimal text in a new BSTR (the
    // caller frees it), its length in characters in *length; null when the
    // file cannot be read.
    BSTR hex_bstr(HWND owner, int32_t* length);
    // 0 when the model cannot be read; else, with default parameters, the
    // value of parameter "RFA" as an integer, or 1 without that parameter.
    int rfa_mode();

    // Saves a "QMD" record named after the model with the file's bytes as its attachment.
    bool store_qmd(HWND owner, qb_file_handle database);

    // Parameter texts "name=value" joined by ";" in the model's parameter
    // order, into out (size bytes, cut to fit); false when the model cannot
    // be read.
    bool params_from_member_pairs(const cadfamily_pairs* pairs, char* out, int size);
    bool params_from_properties(const qa_propar* pairs, int count, const char* accessories, char* out, int size);
    bool params_from_plenum_properties(const qa_propar* pairs, int count, char* out, int size);
    // Property pairs of one part (appended at out[*outcount], room for
    // outsize pairs): the product's pairs from index first on that the model
    // has as parameters, and "1" for each accessory named like one.
    bool param_pairs_for_part(int first, const qa_propar* pairs, int count, const char* accessories, qa_propar* out,
                              int* outcount, int outsize, bool hood);

    // Connection point 111 of the model with the parameters; point is left
    // as it is when there is none. False when the model cannot be read.
    bool connection_point_111(const char* params, gm_point* point);
    // Connection points 201-219 that exist, appended to points (a gwarray of
    // gm_point), the model turned by half a turn about the vertical axis
    // with the turn flag.
    bool connection_points(const char* params, bool turn, gwarray* points);
    bool bounding_box(const char* params, gm_point* min, gm_point* max);
    // Parameters "CL1" and "CL2"; true only when both exist.
    bool collar_lengths(const char* params, double* first, double* second);

private:
    void rename(const char* name);

    char m_name[MAGI_MODEL_NAME_SIZE];
    void* m_stream;
    int32_t m_streamLength;
    CWsz m_hex;
    bool m_message;
    bool m_readFailed;
};

// The bytes as upper-case hexadecimal digits, high nibble first.
void magi_model_hex(const void* bytes, int32_t length, CWsz& out);
