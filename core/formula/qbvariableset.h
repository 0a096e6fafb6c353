// CQbVariableSet: a set of named number and symbol variables for CQbFnc, with
// a "NAME=value" text form.
#pragma once

#include "formula/qfncparams.h"

class CChBuffer;
class CWsz;

class KESTRUM_API CQbVariableSet {
public:
    // The 11 value bytes of a variable: a double, or a text of at most 10 bytes.
    union valueType {
        double number;
        char text[11];
    };

    CQbVariableSet();
    CQbVariableSet(const CQbVariableSet& other);
    CQbVariableSet& operator=(const CQbVariableSet& other);
    ~CQbVariableSet();
    void reset();
    // Deep copy; the target stays empty when memory runs out.
    void copyFrom(const CQbVariableSet& other);

    int count() const;
    // Position of the first variable of that name (any case), or -1.
    int indexOf(const char* name) const;
    // The name, or an empty text out of range.
    const char* nameAt(int i) const;
    // Kind 0 number, 1 symbol, or -1.
    int typeAt(int i) const;
    int typeOf(const char* name) const;
    // 0 with kind, flag and value (zeroed without value); -1 out of range.
    int getDataAt(int i, char& kind, bool& set, valueType& value) const;
    int getDataOf(const char* name, char& kind, bool& set, valueType& value) const;
    // 1 value, 0 no value, -1 absent or a symbol; the double is 0 unless 1.
    int getNmb(const char* name, double& value) const;
    int getNmbAt(int i, double& value) const;
    // 1 text copied (at most size - 1 bytes), 0 no value, -1 absent, a number,
    // no buffer or size below 2. The buffer is emptied first.
    int getSmb(const char* name, char* text, int size) const;
    int getSmbAt(int i, char* text, int size) const;
    int getSmb(const char* name, CChBuffer& text) const;
    int getSmbAt(int i, CChBuffer& text) const;
    // The value as text (numbers without decimals): 1 given, 0 no value, -1
    // absent or too small a buffer.
    int getValue(const char* name, char* text, int size) const;
    int getValueAt(int i, char* text, int size) const;
    int getValue(const char* name, CChBuffer& text) const;
    int getValueAt(int i, CChBuffer& text) const;

    // An absent name is appended; an existing variable takes the kind and value.
    void setNmb(const char* name, bool set, double value);
    void setSmb(const char* name, bool set, const char* text);
    void setSmb(const char* name, int value);
    void setSmb(const wchar_t* name, bool set, const wchar_t* text);
    // An existing variable takes the value read from text (a number that does
    // not read loses its value); an empty text removes the value.
    void updateValue(const char* name, const char* text);
    void updateValue(const char* name, int value);
    void updateValue(const wchar_t* name, const wchar_t* text);
    // The variable loses its value and keeps its kind.
    void resetValue(const char* name);
    bool delVariable(const char* name);
    bool delVariableAt(int i);

    // Text form: "NAME=value" items joined by a separator. Numbers are written
    // in full precision, symbols in double quotes, a number without value as
    // "NAME=#" and a symbol without value as "NAME=="; parseFrom reads this
    // back with kinds and values, and reads an unquoted value as a number when
    // it is one, else as a symbol. An item without "=" or without a name ends
    // the reading with false (the variables read so far stay).
    bool parseFrom(const wchar_t* text, wchar_t separator);
    void writeTo(CChBuffer& text, char separator) const;
    void writeTo(CWsz& text, wchar_t separator) const;

protected:
    // Appends a variable; 0, or -2 when memory ran out (the set unchanged).
    int add(const char* name, char kind, bool set, double value, const char* text);

private:
    qfncparam_type* at(int i) const;
    qfncparam_type* find(const char* name) const;

    qfnc_paramstype m_set;
};
