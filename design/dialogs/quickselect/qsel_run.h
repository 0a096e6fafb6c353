// A run of the quick selection within a product family: its start and end,
// the product it reads and the preset applied to it.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "config/qpcexe_record.h"
#include "entry/dsg_method.h"
#include "ombr_methoddata.h"

// Starts a run on the block and preset with the design record's class and
// code (kept from the last run of the same family); always 0.
int16_t qsel_state_begin(const ombr_methoddatatype* block, const dsg_qselpresettype* preset);
// Frees the configurations, the result list and the plenum names.
void qsel_state_end(void);
// The next run is taken as the first of the process (everything cleared).
void qsel_state_reset_process(void);
// 1 when the design record's product has an adjustable opening.
int16_t qsel_is_adjustable(void);

// Splits "KEY=VALUE" with at most keymax and valuemax characters (longer
// parts are cut): 1, or 0 for an empty text or a missing part.
int qsel_split_pair(const char* text, char* key, int keymax, char* value, int valuemax);
// Removes values of the first code item named KEY (any case) of the run's
// configuration: with flag 0 those equal to VALUE over n characters (0: the
// value's own length), with flag 1 those that are not.
void qsel_filter_values(const char* text, int n, int flag);
// Adds the list selections the preselection text names; list index 1 when
// the preselection is the extra entry.
void qsel_preselect(const qpcexetype* c, const char* pretext, const char* extratext);
// The one-based position of the default among the values of the code item
// named name (exact); 0 when the default is empty or not found.
int16_t qsel_param_value_index(const qpcptype* product, const char* name, const char* defaultvalue);
// Takes the extra parameters of the run's preset from the search code of
// the product (code items of class E named by it, at most 3).
void qsel_searchcode_params(const qpcexetype* c);
// Reads the run's product and applies the preset (list selections only with
// reset): 0, or -1 when the product cannot be read.
int qsel_load_product(HWND dlg, int reset);
