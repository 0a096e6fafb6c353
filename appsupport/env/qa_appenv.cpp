/*
 * Keeps the process-wide settings in one static structure and serves them through plain C
 * functions. The structure is built on the first call of qa_env, so code that runs while the
 * library loads finds it ready. Text goes in through one copying helper, which cuts it to the
 * field; the text getters give pointers into the structure, so a later qa_init_paths changes the
 * text behind a pointer the host has kept.
 */
#include "qa_appenv.h"

#include <cstring>

#include "units/qa_units.h"

namespace qa_appenv_detail {

qa_appenv make_initial_env()
{
    qa_appenv env{};
    qa_env_copy_text(env.branch, QA_BRANCH_SIZE, "Tav");
    env.unitsystem = QA_UNITS_NORDIC;
    return env;
}

} // namespace qa_appenv_detail

qa_appenv& qa_env()
{
    static qa_appenv env = qa_appenv_detail::make_initial_env();
    return env;
}

// strnlen looks at no more than size - 1 characters, so the zero has room: 400 characters for a
// field of 80 give length 79 and the zero at field[79]. What follows the zero keeps its old bytes.
void qa_env_copy_text(char* field, int32_t size, const char* text)
{
    if (!field || size <= 0)
        return;
    const size_t length = text ? strnlen(text, static_cast<size_t>(size - 1)) : 0;
    if (length)
        std::memcpy(field, text, length);
    field[length] = '\0';
}

void qa_init_paths(const char* title, const char* programFolder, const char* dataFolder, const char* offlineFolder,
                   const char* iniFile)
{
    qa_appenv& env = qa_env();
    qa_env_copy_text(env.title, QA_TITLE_SIZE, title);
    qa_env_copy_text(env.programfolder, QA_PATH_SIZE, programFolder);
    qa_env_copy_text(env.datafolder, QA_PATH_SIZE, dataFolder);
    qa_env_copy_text(env.offlinefolder, QA_PATH_SIZE, offlineFolder);
    qa_env_copy_text(env.inifile, QA_PATH_SIZE, iniFile);
    unit_startup();
}

void qa_getinifilename(char* out)
{
    qa_env_copy_text(out, QA_PATH_SIZE, qa_env().inifile);
}

void qa_ini_modified(void)
{
    unit_startup();
}

uint16_t qa_set_adminmode(uint16_t flag)
{
    qa_env().adminmode = flag;
    return flag;
}

uint16_t qa_get_adminmode(void)
{
    return qa_env().adminmode;
}

void qa_set_offline(uint16_t flag)
{
    qa_env().offline = flag;
}

uint16_t qa_get_offline(void)
{
    return qa_env().offline;
}

const char* qa_get_apptitle(void)
{
    return qa_env().title;
}

const char* qa_get_programfolder(void)
{
    return qa_env().programfolder;
}

const char* qa_get_datafolder(void)
{
    return qa_env().datafolder;
}

const char* qa_get_offlinefolder(void)
{
    return qa_env().offlinefolder;
}

const char* qa_get_tav_branch_name(void)
{
    return qa_env().branch;
}
