// The K-Conf setting of the application's ini file.
#include <windows.h>

#include <cstdio>

#include "entry/dsg_entry.h"
#include "env/qa_appenv.h"

float dsg_read_kconf(void)
{
    char ini[QA_PATH_SIZE];
    qa_getinifilename(ini);
    // An empty name would make the platform read its own ini file.
    if (ini[0] == '\0')
        return -1.0f;
    char text[10];
    GetPrivateProfileStringA("SETTINGS", "K-Conf", "", text, sizeof text, ini);
    float value;
    if (text[0] == '\0' || std::sscanf(text, "%f", &value) != 1)
        return -1.0f;
    return value;
}
