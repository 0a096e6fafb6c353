// User silencers: silencers a user defines with their own octave-band
// attenuations, held in one process-wide list and kept in the data file
// "TAVQTS.QTS" below the common application-data folder, shared by all users
// of the machine.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <wchar.h>

#include "gwarray.h"
#include "records/qpca_flowdata.h"
#include "tavqtd_api.h"

enum {
    QPSI_ID_CHARS = 20,       // characters of a silencer ID
    QPSI_DAMPERS_CHARS = 300, // characters of the compatible-damper text
    QPSI_MAX_DAMPERS = 40,    // damper ids stored per silencer
    QPSI_DAMPER_ID_SIZE = 50, // bytes of one stored damper id, its zero included
};

// Attributes of a user silencer record (class "PRD").
enum : int16_t {
    QPSI_ATT_LENGTH = 1117,
    QPSI_ATT_SIZE = 1118,
    QPSI_ATT_HEIGHT = 1119,
    QPSI_ATT_DAMPER_WIDTHS = 1120,
    QPSI_ATT_DAMPER_HEIGHTS = 1121,
    QPSI_ATT_ID = 1517,
    QPSI_ATT_ATTENUATION = 1654,
    QPSI_ATT_DAMPERS = 1672,
};

// One user silencer.
struct qpsi_silencertype {
    wchar_t id[QPSI_ID_CHARS + 1];            // silencer ID (stored narrow)
    int16_t size;                             // diameter, or width of a rectangular connection, mm
    int16_t height;                           // mm; 0 for a circular connection
    int16_t length;                           // mm
    float attenuation[QPCA_BANDS];            // insertion loss per octave band, dB (stored in whole dB)
    int16_t widths[2];                        // smallest and largest accepted damper width, mm; 0 none
    int16_t heights[2];                       // smallest and largest accepted damper height, mm; 0 none
    char dampers[QPSI_DAMPERS_CHARS + 1];     // ids of the accepted dampers joined by "|"
};

static_assert(sizeof(wchar_t) == 2, "silencer IDs are UTF-16");
static_assert(offsetof(qpsi_silencertype, size) == 42 && offsetof(qpsi_silencertype, attenuation) == 48,
              "silencer connection and attenuation");
static_assert(offsetof(qpsi_silencertype, widths) == 80 && offsetof(qpsi_silencertype, dampers) == 88,
              "silencer damper limits");
static_assert(sizeof(qpsi_silencertype) == 392, "a user silencer is 392 bytes");

// Empties the list and reads it from the file (created empty when missing),
// opened with the definition file of the technical database. 0, or -1 when
// the file's folder cannot be had or the file cannot be opened (a message
// says which); the list is then empty.
TAVQTD_CAPI int16_t qpsi_read_silencers(const char* ddqpath);
// Writes the list to the file, one record per silencer keyed by its place
// ("000001", ...). The records are written to a new file beside it which then
// replaces the old one, so a failed save keeps the old file. 0, or -1 with a
// message when the folder cannot be had, a silencer's damper list does not
// fit the file, or the file cannot be written.
TAVQTD_CAPI int16_t qpsi_save_silencers(const char* ddqpath);
// The index of the first silencer whose ID equals id without regard to case,
// copied to *out (when given); -1 when there is none.
TAVQTD_CAPI int32_t qpsi_find_silencer(const wchar_t* id, qpsi_silencertype* out);
// The process's list of qpsi_silencertype items, for callers that edit it.
TAVQTD_CAPI gwarray* qpsi_get_silencers_pointer(void);
// Subtracts the attenuation from every band of each point of the flow data's
// first point list, leaving at least 3 dB. The number of points.
TAVQTD_CAPI int16_t qpsi_subtract_user_silencer_attenuations(qpca_flowdatatype* flowdata, const float* attenuation);

// Frees the list (when the library is unloaded).
TAVQTD_INTERNAL void qpsi_release(void);
// Path of the silencer file into path (MAX_PATH bytes): 0, or -1 when its
// folder could not be had. Worked out once per process; later calls give the
// first call's path and outcome.
TAVQTD_INTERNAL int qpsi_file_path(char* path);
// For tests: takes folder instead of the shell's common application-data
// folder (null: the shell's again) and forgets the path worked out before.
TAVQTD_INTERNAL void qpsi_set_common_folder(const char* folder);
