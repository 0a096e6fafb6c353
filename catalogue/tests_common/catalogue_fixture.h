// Catalogues for the catalogue library's tests: the sample catalogue of
// bin/data, and small catalogues written by a test from its own table text
// with the sample dictionary.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "config/qpcexe_record.h"
#include "parameters/qpcpar.h"
#include "product/qpcp_record.h"
#include "tav_test_support.h"

namespace duvtest {

// Windows paths of the sample catalogue.
std::wstring sampleDictionary();
std::wstring sampleData();
// A wide path in the system code page, as the library takes it.
std::string narrow(const std::wstring& path);

// Writes a data file of the sample dictionary from table text (the format of
// the data writer) into the folder; its path, or empty with the writer's
// message added as a test failure.
std::wstring buildCatalogue(const tavtest::TempDir& folder, const std::string& table);

// Opens a catalogue for the library while it lives and closes it after.
class OpenCatalogue {
public:
    OpenCatalogue(const std::wstring& dictionary, const std::wstring& data);
    ~OpenCatalogue();
    OpenCatalogue(const OpenCatalogue&) = delete;
    OpenCatalogue& operator=(const OpenCatalogue&) = delete;

    short handle() const { return handle_; }

private:
    short handle_;
};

// Tests over the sample catalogue, open for each test.
class SampleCatalogue : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

// Tests over a catalogue of their own: open(table) builds and opens it.
class OwnCatalogue : public ::testing::Test {
protected:
    void TearDown() override;
    // Builds the catalogue from the table and opens it; false on failure.
    bool open(const std::string& table);

    tavtest::TempDir folder;
};

// A product record for one test, released with the object, and its
// parameters, values, linked products and spare parts by index or name.
class ProductRecord {
public:
    ProductRecord() { qpcp_init(&p); }
    ~ProductRecord() { qpcp_release(&p); }
    ProductRecord(const ProductRecord&) = delete;
    ProductRecord& operator=(const ProductRecord&) = delete;

    const qpcpartype& param(int i) const { return static_cast<const qpcpartype*>(p.params.items)[i]; }
    const qpcparvaluetype& value(int i, int k) const
    {
        return static_cast<const qpcparvaluetype*>(param(i).values.items)[k];
    }
    const qpcplinktype& link(int i) const { return static_cast<const qpcplinktype*>(p.links.items)[i]; }
    const qpcpautosparetype& spare(int i) const
    {
        return static_cast<const qpcpautosparetype*>(p.autospareparts.items)[i];
    }
    // The parameter of that name, or null.
    const qpcpartype* param(const char* name) const;
    // The value of that code of the named parameter, or null.
    const qpcparvaluetype* value(const char* name, const char* code) const;
    // The parameter names in list order.
    std::vector<std::string> names() const;

    qpcptype p;
};

// A parameter record for one test, released with the object.
class ParameterRecord {
public:
    ParameterRecord() { qpcpar_init(&par); }
    ~ParameterRecord() { qpcpar_release(&par); }
    ParameterRecord(const ParameterRecord&) = delete;
    ParameterRecord& operator=(const ParameterRecord&) = delete;

    // The value texts in order.
    std::vector<std::string> codes() const;

    qpcpartype par;
};

// An ASCII text as a wide text.
std::wstring wide(const std::string& text);

// A catalogue list of T for one test, made by its init operation and freed
// by its release operation.
template <typename T>
class List {
public:
    List(void (*init)(gwarray*), void (*release)(gwarray*)) : release_(release) { init(&list); }
    ~List() { release_(&list); }
    List(const List&) = delete;
    List& operator=(const List&) = delete;

    const T& at(int i) const { return static_cast<const T*>(list.items)[i]; }
    // The keys of the records, joined by " ".
    std::string keys() const
    {
        std::string out;
        for (int i = 0; i < list.count; ++i)
            out += (i ? " " : "") + std::string(at(i).key);
        return out;
    }

    gwarray list;

private:
    void (*release_)(gwarray*);
};

// A hidden top-level window that owns the messages of a test.
class OwnerWindow {
public:
    OwnerWindow();
    ~OwnerWindow();
    OwnerWindow(const OwnerWindow&) = delete;
    OwnerWindow& operator=(const OwnerWindow&) = delete;

    HWND wnd;
};

// A value of a product made in memory: its condition, its text and its
// English description.
struct ValueSpec {
    std::string condition;
    std::string text;
    std::wstring english;
};

// A parameter of a product made in memory.
struct ParamSpec {
    std::string name;
    char parclass;   // QPC_CLASS_...
    char valuetype;  // QPC_TYPE_SYMBOL or QPC_TYPE_NUMBER
    char separator;  // 0 none
    std::vector<ValueSpec> values;
};

// Fills the record (initialised) with a product of that ID and parameters,
// as the catalogue reader would.
void makeProduct(qpcptype* p, const std::string& id, const std::vector<ParamSpec>& params);

// A configuration for one test, released with the object, and the current
// values and list entries of its parameters by name.
class Configuration {
public:
    Configuration() { qpcexe_init(&c); }
    ~Configuration() { qpcexe_release(&c); }
    Configuration(const Configuration&) = delete;
    Configuration& operator=(const Configuration&) = delete;

    // Sets up a product made in memory; the result of qpcexe_set_product.
    int setUp(const std::string& id, const std::vector<ParamSpec>& params, HWND owner = nullptr);
    // The parameter's index, or -1.
    int index(const char* name) const;
    // The current value as text ("%g" for numbers), "<none>" without value.
    std::string value(const char* name) const;
    // Sets a value from text (numbers read as "%lf"); "" clears it.
    void set(const char* name, const std::string& value);
    // The parameter's selection list.
    const qpcexe_sstype& list(const char* name) const;
    // Its entries' texts, and the text of its selected entry ("" for none).
    std::vector<std::wstring> entries(const char* name) const;
    std::wstring selected(const char* name) const;
    // The code texts joined: base code | ext1 | ext2 | ext3 | short code.
    std::string codes() const;

    qpcexetype c;
};

} // namespace duvtest
