// CQbFnc: a formula object evaluated over a CQbVariableSet, with late binding,
// double-precision numbers and text concatenation.
#pragma once

#include "formula/qbvariableset.h"

class KESTRUM_API CQbFnc {
public:
    // Result of calc, calcSz and evaluate.
    enum retSts { ok = 0, noValue = 1, failed = -1 };

    CQbFnc();
    CQbFnc(const CQbFnc& other);
    CQbFnc& operator=(const CQbFnc& other);
    ~CQbFnc();
    void reset();

    // Parses a text (at most 398 bytes) into the tokens, replacing them.
    bool fromSz(HWND window, const char* text);
    // Binds the variables anew against the set and evaluates. A variable that
    // the set lacks is 0 (the empty symbol when its name begins with '$').
    retSts calc(HWND window, const CQbVariableSet& set, double& result);
    retSts calc(HWND window, const CQbVariableSet& set, float& result);
    // Parses the text into the object and evaluates it; "" and "_" have no value.
    retSts calcSz(HWND window, const char* text, const CQbVariableSet& set, double& result);
    retSts calcSz(HWND window, const char* text, const CQbVariableSet& set, float& result);
    // Operands joined by + with a symbol among them give a text of at most 10
    // bytes (isSymbol 1); anything else evaluates as calc.
    retSts evaluate(HWND window, const CQbVariableSet& set, CQbVariableSet::valueType& result, int& isSymbol);
    // Prints the formula; numbers with up to six decimals.
    bool toSz(char* text, int size) const;
    bool toSz(CChBuffer& text) const;
    // Deep copy; empty when memory runs out.
    void copyFrom(const CQbFnc& other);
    bool isEmpty() const;
    static bool isReservedName(const char* name);
    // Switches the message boxes of all formula objects (off at load); a box
    // shows only while the database engine's warning mode is on too. Reports
    // go through qfnc_msg whatever the modes.
    static void setWarningMode(bool on);

protected:
    // Appends one token; 0, or -2 when memory ran out (the formula emptied).
    int addNode(short code, short priority, double value, const char* symbol, const char* name);

private:
    void bind(const CQbVariableSet& set);

    qfnc_type m_f;
};
