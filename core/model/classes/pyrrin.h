// CPyrrin: one product model owned as an object, the flat model interface as methods that return
// bool; and CPyrrinStreamBuffer, the bytes of a model file in memory.
//
// Every method of an empty object returns false (or the default its comment gives). Texts named
// "8-bit" are in the ANSI code page.
#pragma once

#include <windows.h>

#include "base/kestrum_api.h"
#include "base/wsz.h"
#include "model/classes/qmd_records.h"
#include "model/engine/qm_api.h"

class CByteStream;
class CGmModel;
class CGmPoint;

// The bytes of a model file, owned.
class KESTRUM_API CPyrrinStreamBuffer {
public:
    CPyrrinStreamBuffer();
    CPyrrinStreamBuffer(const CPyrrinStreamBuffer& other);
    CPyrrinStreamBuffer& operator=(const CPyrrinStreamBuffer& other);
    ~CPyrrinStreamBuffer();
    void reset();

    // The whole file through the engine's reader; false (empty) for an empty path or no bytes. An
    // 8-bit path is widened (at most 300 characters).
    bool readFile(HWND owner, const wchar_t* path);
    bool readFile(HWND owner, const char* path);
    // Replaces the bytes; false (empty) for length below 1 or no memory.
    bool copyDataFrom(const void* data, long length);
    long length() const { return m_length; }
    const unsigned char* data() const { return m_data; }

private:
    long m_length;
    unsigned char* m_data;
};

class KESTRUM_API CPyrrin {
public:
    CPyrrin();
    // Copying is refused: the copy is empty, and a box says so in warning mode.
    CPyrrin(const CPyrrin& other);
    // Refused: releases this object's model and leaves it empty (a box in warning mode).
    CPyrrin& operator=(const CPyrrin& other);
    ~CPyrrin();
    // Releases the model.
    void reset();
    qm_handle qmHandle() const { return m_handle; }
    bool isEmpty() const { return m_handle == nullptr; }
    // Takes over a model read elsewhere (null: none), releasing the current one first.
    void adopt(qm_handle handle);

    // --- Reading: each releases the current model first; true when a model came back.
    bool readFile(HWND owner, const char* path, short& error);
    bool readFile(HWND owner, const wchar_t* path, short& error);
    // A buffer below 1 byte gives false without reading.
    bool readStream(HWND owner, const CPyrrinStreamBuffer& bytes, short& error);
    bool readStream(HWND owner, const unsigned char* data, long length, short& error);

    // --- Pictures and calculation
    bool createPic(CGmModel& out);
    bool createPic(CGmModel& out, long firstTexture, long firstBitmap);
    bool update();
    bool setParamDefaults();

    // --- Parameters. Wide names and texts go over as 8-bit text.
    bool setParamValue(const char* name, const char* text);
    bool setParamValue(const wchar_t* name, const wchar_t* text);
    bool setParamValue(const char* name, double value);
    bool setParamValue(const wchar_t* name, double value);
    // Outputs are 0 or empty first; text buffers hold 11 bytes. The CWsz forms are emptied on failure.
    bool getParamValue(const char* name, double& value);
    bool getParamValue(const char* name, char* text);
    bool getParamValue(const wchar_t* name, CWsz& text);
    bool getParamValueAt(int i, double& value);
    bool getParamValueAt(int i, char* text);
    bool getParamValueAt(int i, CWsz& text);
    bool getParamValueRange(const char* name, double& min, double& max, double& step, double& def);
    // name: 11 bytes; description: 41 bytes.
    bool getParamNameAt(int i, char* name);
    bool getParamNameAt(int i, CWsz& name);
    bool getParamDescriptionAt(int i, char* description);
    bool getParamDescriptionAt(int i, CWsz& description);
    // Steps the parameter whose name matches in any case; false when none does.
    bool stepNextParamValue(const char* name);
    bool stepPrevParamValue(const char* name);
    // Items name=value joined by the separator (at most 200 items of 99 characters; an empty item
    // ends the list; names and values of at most 39 characters; items without "=" or name are
    // skipped; refused values are ignored). True whenever there is a model; the wide form takes at
    // most 999 characters and gives false for an empty text.
    bool setParameterValues(const char* text, char separator);
    bool setParameterValues(const wchar_t* text, char separator);
    // The i-th variable marked public: its name, at most 41 characters of its description, its value.
    bool getPublicVariableAt(int i, CWsz& name, CWsz& description, double& value);
    // The same as 8-bit texts: name in 30 bytes, description in 70.
    bool getPublicVariableAt(int i, char* name, char* description, double& value);

    // --- Counts: -1 when empty.
    int nmbOfParams() const;
    int nmbOfPublicVariables() const;
    int nmbOfMaterials() const;
    int nmbOfLightSources() const;
    int nmbOfPenDefinitions() const;
    int nmbOf2dBitmaps() const;

    // --- Model data. Narrow buffers hold 80 bytes; the CWsz forms read at most 199 characters.
    bool getName(char* name);
    bool getName(wchar_t* name, int size);
    bool getName(CWsz& name);
    bool getDescription(char* description);
    bool getDescription(wchar_t* description, int size);
    bool getDescription(CWsz& description);
    // Empty: the point (0, 0, 1) and false.
    bool getDefaultViewPoint(CGmPoint& point) const;
    bool setDefaultViewPoint(const CGmPoint& point);

    // --- Dimension texts. The getters give 1.0 and false when empty or when the value is not above 0.
    bool getDimtextHeight(double& value) const;
    bool getDimtextNominalHeight(double& value) const;
    bool getDimtextArrowLength(double& value) const;
    bool getDimtextArrowNominalLength(double& value) const;
    bool setDimtextNominalHeight(double value);
    bool setDimtextArrowNominalLength(double value);
    bool setDimtextMode(short mode);
    bool setDimtextPen(short pen);
    bool setDimtextColor(unsigned char red, unsigned char green, unsigned char blue);
    bool setConnectionPointPen(short pen);

    // --- Display settings
    // 2 and false when empty or on failure.
    bool getHiddenlineMode(int& mode);
    bool getDetailMode(short& mode, short& submodeA, short& submodeB);
    bool setDetailMode(short mode, short submodeA, short submodeB);
    // 0 when empty.
    unsigned short getSuppportedDetailModes();
    unsigned short viewModes();
    // -1000, -1000, 1000, 1000 before the call.
    bool getPlanLimits(double& x1, double& y1, double& x2, double& y2);
    bool setSolidResolution(short resolution);
    bool setParameterMaxPrintoutDecimalCount(short count);
    bool setRenderedDimtextMaxDecimalCount(short count);

    // --- Lights, pens, materials, bitmaps and tags
    // 0, 0, 0 when empty.
    bool getGlobalAmbientLight(float& red, float& green, float& blue) const;
    bool getLightSourceAt(int i, CQmdLamp& lamp) const;
    // Pens 0 to 14, 95, 97 and 98.
    bool getPenDefinitionAt(int pen, CQmdPen& out) const;
    // The model's own material i.
    bool getMaterialAt(int i, CQmdMaterial& out) const;
    bool setMaterialColor(short id, unsigned char red, unsigned char green, unsigned char blue);
    bool setMaterialShininess(short id, short value);
    bool setMaterialTransparency(short id, short value);
    bool setMaterialMode(short mode);
    // Materials of the model and, recursively, of its loaded sub-models (the array emptied first).
    bool getMaterials(CQmdMaterialArray& out) const;
    // Appends copies of the materials (texture bytes copied) with their texture numbers raised by
    // offset: one below the model's next free texture number (0 when empty).
    bool appendCopyOfMaterials(const CQmdMaterialArray& materials, long& offset);
    // The i-th 2-D bitmap element of the model itself.
    bool get2dBitmapAt(int i, CQmd2dBitmap& out) const;
    // Every 2-D bitmap of the model and its loaded sub-models (the array emptied first).
    bool get2dBitmaps(CQmd2dBitmapArray& out) const;
    // The host tag names (appended to the array).
    bool getTextTags(CQmdTagArray& tags);
    bool updateText(const char* tag, const wchar_t* text);

    // --- Outputs
    // An empty path gives false; an 8-bit path is widened (at most 300 characters).
    bool exportDxf(HWND owner, const char* path, const char* layerName, short resolution, short flags);
    bool exportDxf(HWND owner, const wchar_t* path, const char* layerName, short resolution, short flags);
    // The given picture into the file, or (path null or empty) into the stream.
    bool exportDxfPic(HWND owner, const CGmModel& picture, const wchar_t* path, CByteStream* stream,
                      const wchar_t* layerName, short resolution, short flags);
    bool writeX3d(CByteStream& out, const CGmModel& picture, bool html, int width, int height);
    bool writeX3d(CByteStream& out, bool html, int width, int height);
    bool writeX3d(const wchar_t* folder, const wchar_t* name, bool html, int width, int height);

private:
    qm_handle m_handle;
};
#if !defined(_WIN64)
static_assert(sizeof(CPyrrin) == 4, "one model handle");
#endif
