// A run of the quick selection within a product family: its start and end,
// the product it reads and the preset applied to it.
#pragma once

#include <windows.h>

#include <stdint.h>

#include "config/qpcexe_record.h"
#include "entry/dsg_method.h"
#include "ombr_methoddata.h"
#include "records/qpca_flowdata.h"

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

// Validates a configuration with the catalogue: 0 when no code item (and,
// with a preset, no extra parameter) was changed, the configuration then
// holding the checked values; -1 otherwise.
int qsel_check_active_params(HWND dlg, qpcexetype* c, const dsg_qselpresettype* preset);
// Sets parameter a of the configuration from value b of its value list: 0;
// -1 without product or a out of range; -2 b out of range.
int qsel_param_set_value(HWND dlg, qpcexetype* c, int a, int b);
// Writes the configuration's values into the working block's parameter
// table and rebuilds the parameter text (size bytes).
void qsel_write_params(const qpcexetype* c, char* text, int32_t size);
// One candidate: validated, its flow data found and evaluated.
void qsel_try_config(HWND dlg, const qpcexetype* c, const qpcexetype* plenum);
// Evaluates a candidate on its flow data: 1 appended to the results, 0
// skipped (airflow outside the flow data), -1 no match.
int qsel_evaluate(const qpcexetype* c, const qpcexetype* plenum, const qpca_flowdatatype* fd);
// The recursion over the code-item lists from list index: -1 when the user
// aborted, else 0.
int qsel_enum_code_items(HWND dlg, qpcexetype* c, qpcexetype* plenum, int list);
// Dispatches one waiting message: 1 when it was a left-button release on
// the button, else 0.
int qsel_abort_clicked(HWND dlg, int button);
// Reads the criterion check boxes of the dialog into the state.
void qsel_read_criteria_checks(HWND dlg);
// The Search command: 0, or the id of the field whose value is out of its
// range (nothing searched).
int qsel_search(HWND dlg);
// Fills the code-item lists 101-104 and their group boxes 31-34 for the
// run's configuration and selects the kept selections again.
void qsel_fill_code_item_lists(HWND dlg);
// Rebuilds the selections of list 0-3 from its list box; selections beyond
// the tenth are undone in the list box.
void qsel_list_selection_changed(HWND dlg, int list);
// Copies result row into the working block: 0, or -1 when there is no such
// result.
int qsel_take_result(int32_t row);
