// Resource ids of the design module's test executable.
#pragma once

#define IDD_GWSTATIC_TEST 200
#define IDC_GWSTATIC_A 101
#define IDC_GWSTATIC_B 102
#define IDC_GWSTATIC_C 103
#define IDC_PLAIN_STATIC 104
