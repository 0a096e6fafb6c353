// Fakes of the design dialogs and views for the design core's tests: they
// record what the core handed them and answer what the test chose.
#pragma once

#include <vector>

#include "entry/dsg_method.h"

namespace dsgtest {

struct FakeServices {
    int16_t qselAnswer = 999;                    // answer of both quick selections
    std::vector<dsg_qselpresettype> beamsPresets; // presets qsel_beams_dlg received
    std::vector<int16_t> beamsMethods;            // block method numbers it saw
    int qsel320Calls = 0;
    int dcModeCalls = 0;
    int16_t maxSpacing = 0;                      // answer of layout_max_spacing
    // The views' pictures: a drawing of the given size, a plain room box.
    bool drawingFails = false;
    int drawingWidth = 150, drawingHeight = 170;
    int roomCalcAnswer = 0;                      // answer of room_devices_calc
    int picturesAnswer = 0;                      // answer of engview_draw_pictures
    int drawingsMade = 0;
    std::vector<int> roomCalcPictures;           // picture index of each room_devices_calc
    // Each room_devices_place: the airflow, the AQ position, the room's main
    // devices and the layout's places it was given.
    struct Placing {
        float airflow, aqpos;
        int mains, places;
        const dsg_layouttype* layout;
    };
    std::vector<Placing> placings;
    int room3dCalls = 0, dimsCalls = 0, personModels = 0, enginePictures = 0, supplyValueCalls = 0;
    int personInits = 0, personResets = 0;
    // Each person_pos_for_layout: the person's placement and the number of
    // places; it answers personAnswer with the position (m) and facing.
    struct PersonLookup {
        int16_t placement;
        int places;
    };
    std::vector<PersonLookup> personLookups;
    int personAnswer = -1;
    double personPosition[3] = {}, personFacing[3] = {};
};

// The fakes' record; a test resets it with fakes() = {}.
FakeServices& fakes();

} // namespace dsgtest
